#pragma once
// Small vehicle scenes built in code: flat ground, a tractor on four ray-cast wheels, a trailer.
#include <string>

#include "platform/core/world.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/kits/vehicle/trailer.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace kitstest {

using namespace engine;

/// A static box.
inline Object& staticBox(World& world, const std::string& name, Vec3 centre, Vec3 size,
                         Vec3 euler = Vec3{0.0f}) {
    Object& o = world.createObject(name);
    o.transform().setPosition(centre);
    o.transform().setEulerAngles(euler);
    o.addComponent<BoxCollider>().setSize(size);
    return o;
}

/// Ground whose top is at height 0, `half` units each way.
inline Object& flatGround(World& world, float half = 500.0f) {
    Object& g = staticBox(world, "Ground", {0, -0.5f, 0}, {2 * half, 1, 2 * half});
    g.getComponent<BoxCollider>()->setNavigationWalkable(true);
    return g;
}

/// A 1500 kg tractor with its wheels' bottoms at its origin, facing +z; wheel models as
/// children. Player input off.
inline CarController& tractor(World& world, Vec3 at = Vec3{0.0f}, float yawDegrees = 0.0f) {
    Object& o = world.createObject("Tractor");
    o.setTag("Player");
    o.transform().setPosition(at);
    o.transform().setEulerAngles({0, yawDegrees, 0});
    auto& rb = o.addComponent<Rigidbody>();
    rb.setMass(1500.0f);
    auto& hull = o.addComponent<BoxCollider>();
    hull.setCenter({0, 1.0f, 0});
    hull.setSize({1.8f, 0.9f, 4.0f});
    auto& car = o.addComponent<CarController>();
    car.setPlayerInput(false);
    int i = 0;
    for (Vec3 p : {Vec3{-0.85f, 0.45f, 1.4f}, Vec3{0.85f, 0.45f, 1.4f}, Vec3{-0.85f, 0.45f, -1.4f},
                   Vec3{0.85f, 0.45f, -1.4f}}) {
        Object& wheel = world.createObject("Wheel" + std::to_string(i++), &o);
        wheel.transform().setLocalPosition(p);
        const bool front = p.z > 0.0f;
        car.addWheel({.visual = Ref<Object>(&wheel),
                      .position = p,
                      .radius = 0.45f,
                      .steered = front,
                      .driven = !front,
                      .handbrake = !front});
    }
    return car;
}

/// A 600 kg two-wheeled trailer standing behind `car` (not hitched yet).
inline Trailer& trailerBehind(World& world, CarController& car) {
    Object& o = world.createObject("Trailer");
    const Vec3 hitch = car.transform().transformPoint(car.hitchPoint);
    o.transform().setRotation(car.transform().rotation());
    auto& rb = o.addComponent<Rigidbody>();
    rb.setMass(600.0f);
    auto& bed = o.addComponent<BoxCollider>();
    bed.setCenter({0, 1.0f, 0});
    bed.setSize({2.0f, 0.8f, 3.0f});
    auto& drawbar = world.createObject("Drawbar", &o).addComponent<BoxCollider>();
    drawbar.setCenter({0, 0.6f, 1.9f});
    drawbar.setSize({0.2f, 0.15f, 0.8f});
    auto& t = o.addComponent<Trailer>();
    Object& load = world.createObject("Load", &o);
    t.CropObject = Ref<Object>(&load);
    o.transform().setPosition(hitch - o.transform().rotation() * t.hitchPoint);
    return t;
}

/// Heading in degrees, clockwise from +z seen from above.
inline float headingOf(const Transform& t) {
    const Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
}

} // namespace kitstest
