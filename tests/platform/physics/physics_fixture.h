#pragma once
// Small scenes for the physics tests: a quiet world, shape builders and a component that
// records the physics hooks it receives as "label.hook(other)".
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace physicstest {

using namespace engine;

using Calls = std::vector<std::string>;

class Recorder : public Component {
public:
    Recorder(Calls& calls, std::string label) : m_calls(&calls), m_label(std::move(label)) {}

    void onTriggerEnter(Collider& other) override { record("triggerEnter", other, onEnter); }
    void onTriggerStay(Collider& other) override { record("triggerStay", other, nullptr); }
    void onTriggerExit(Collider& other) override { record("triggerExit", other, nullptr); }
    void onCollisionEnter(const Collision& c) override {
        lastCollision = c;
        enterCollision = c;
        record("collisionEnter", *c.collider, nullptr);
    }
    void onCollisionStay(const Collision& c) override {
        lastCollision = c;
        record("collisionStay", *c.collider, nullptr);
    }
    void onCollisionExit(const Collision& c) override {
        lastCollision = c;
        record("collisionExit", *c.collider, nullptr);
    }

    std::function<void(Collider&)> onEnter;
    Collision lastCollision;
    Collision enterCollision;

private:
    void record(const char* hook, Collider& other, const std::function<void(Collider&)>& then) {
        m_calls->push_back(m_label + "." + hook + "(" + other.object().name() + ")");
        if (then)
            then(other);
    }
    Calls* m_calls;
    std::string m_label;
};

/// Runs a callback in every fixedUpdate, before the physics step.
class EachStep : public Component {
public:
    explicit EachStep(std::function<void()> f) : m_f(std::move(f)) {}
    void fixedUpdate() override { m_f(); }

private:
    std::function<void()> m_f;
};

inline WorldSettings quietSettings() {
    WorldSettings s;
    s.folders = AppFolders::under("/nonexistent-physics-test-root");
    s.logEcho = false;
    s.logCapture = true;
    return s;
}

/// The calls that contain `part`, in order.
inline Calls having(const Calls& calls, const std::string& part) {
    Calls out;
    for (const auto& c : calls)
        if (c.find(part) != std::string::npos)
            out.push_back(c);
    return out;
}

/// A world with its physics and helpers to fill it.
struct Scene {
    Calls calls; // outlives the world, whose removal may still report to it
    World world{quietSettings()};
    PhysicsWorld& physics = world.service<PhysicsWorld>();

    Object& box(const std::string& name, Vec3 position, Vec3 size, Object* parent = nullptr) {
        Object& o = world.createObject(name, parent);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    Object& sphere(const std::string& name, Vec3 position, float radius, Object* parent = nullptr) {
        Object& o = world.createObject(name, parent);
        o.transform().setPosition(position);
        o.addComponent<SphereCollider>().setRadius(radius);
        return o;
    }
    Rigidbody& body(Object& o, bool gravity = true) {
        auto& rb = o.addComponent<Rigidbody>();
        rb.setUseGravity(gravity);
        return rb;
    }
    Recorder& record(Object& o, const std::string& label) { return o.addComponent<Recorder>(calls, label); }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            world.step(0.02f);
    }
    /// A static ground box whose top face is at height 0.
    Object& ground(float half = 10.0f) {
        return box("ground", Vec3{0.0f, -0.5f, 0.0f}, Vec3{2 * half, 1.0f, 2 * half});
    }
};

struct PhysicsScene : Scene, ::testing::Test {};

} // namespace physicstest
