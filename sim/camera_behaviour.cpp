/*
 * Each frame the held keys change angle and radius, then the camera is placed on a circle around
 * the followed object and turned to face it.
 */
#include "sim/camera_behaviour.h"

#include <cmath>

void cameraBehaviour::update() {
    const engine::Input& in = world().input();
    const float dt = time().deltaTime();
    auto held = [&](engine::Key key, engine::Key alternative) {
        return in.getKey(key) || in.getKey(alternative);
    };
    if (held(LE, LEalt))
        angle -= turningSpeed * dt;
    if (held(RI, RIalt))
        angle += turningSpeed * dt;
    if (held(UP, UPalt))
        radius -= zoomSpeed * dt;
    if (held(DW, DWalt))
        radius += zoomSpeed * dt;
    engine::Object* f = followThis.get();
    if (f == nullptr)
        return;
    const engine::Vec3 p = f->transform().position();
    // The height follows the zoom: radius 10 at angle 0 gives 10 along x and 5 up.
    transform().setPosition(
        {p.x + std::cos(angle) * radius, p.y + radius * 0.5f, p.z + std::sin(angle) * radius});
    transform().lookAt(p);
}
