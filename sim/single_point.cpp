/*
 * Keeps a single position that serves as the whole route, so route queries ignore the distance
 * they are given. Keys and homing both end in setReferencePoint, which keeps the stored position
 * and the transform equal. Turning only changes the angle; the transform follows when
 * getLookingAtPoint is called, and the arrow keys move along the axes it left.
 */
#include "sim/single_point.h"

#include <cmath>

void singlePoint::awake() {
    // Gives route queries made before start the placed position instead of the origin.
    referencePoint = transform().position();
}

void singlePoint::start() {
    setReferencePoint(transform().position());
}

engine::Vec3 singlePoint::GetRoutePosition(float /*progressDistance*/) {
    return referencePoint;
}

Waypoint::RoutePoint singlePoint::GetRoutePoint(float /*v*/) {
    return {referencePoint, engine::Vec3(0.0f)};
}

std::vector<engine::Vec3> singlePoint::pointsBetween(engine::Vec3 /*a*/, engine::Vec3 /*b*/, int /*n*/) {
    return {};
}

void singlePoint::pointsBetween(engine::Vec3 /*a*/, engine::Vec3 /*b*/, int /*n*/,
                                std::vector<engine::Vec3>& out) {
    // A reused buffer must not keep the points of an earlier call.
    out.clear();
}

void singlePoint::setReferencePoint(engine::Vec3 pt) {
    referencePoint = pt;
    transform().setPosition(pt);
}

void singlePoint::moveSinglePoint(engine::Vec3 v) {
    const engine::Vec3 p = transform().position() + v * pointMovingStep * time().deltaTime();
    setReferencePoint(p);
}

void singlePoint::rotate(int verse) {
    // Only the sign counts, so a verse of 5 turns no faster than 1.
    const float s = verse == 0 ? 0.0f : (verse > 0 ? 1.0f : -1.0f);
    angle += rotationVelocity * s * time().deltaTime();
}

engine::Vec3 singlePoint::getLookingAtPoint() {
    const engine::Vec3 p = transform().position();
    // Angle 0 looks along +x and a quarter turn along +z. The height is the point's own, so the
    // view stays level.
    const engine::Vec3 look{p.x + std::cos(angle) * distance, p.y, p.z + std::sin(angle) * distance};
    if (engine::Object* v = viewPoint.get())
        v->transform().setPosition(look);
    transform().lookAt(look);
    return look;
}

void singlePoint::update() {
    if (!acceptCommands)
        return;
    const engine::Input& in = world().input();
    const engine::Transform& t = transform();
    // Each later group replaces the move: vertical over sideways over forward.
    engine::Vec3 v(0.0f);
    if (in.getKey(engine::Key::UpArrow))
        v = t.forward();
    else if (in.getKey(engine::Key::DownArrow))
        v = -t.forward();
    if (in.getKey(engine::Key::RightArrow))
        v = t.right();
    else if (in.getKey(engine::Key::LeftArrow))
        v = -t.right();
    if (in.getKey(engine::Key::W))
        v = engine::axis::up;
    else if (in.getKey(engine::Key::S))
        v = -engine::axis::up;

    if (in.getKey(engine::Key::A))
        rotate(1);
    else if (in.getKey(engine::Key::D))
        rotate(-1);

    // Turning leaves v at zero, so homing goes on while only A or D is held.
    if (v != engine::Vec3(0.0f)) {
        moveSinglePoint(v);
    } else if (engine::Object* h = home.get(); h != nullptr && moveBackToHomeDuringIdle) {
        // Homing runs at a quarter of the key speed, 1.25 units per second with the default step.
        setReferencePoint(engine::moveTowards(transform().position(), h->transform().position(),
                                              pointMovingStep * 0.25f * time().deltaTime()));
    }
}
