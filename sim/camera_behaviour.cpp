#include "sim/camera_behaviour.h"

#include <cmath>

void cameraBehaviour::update() {
    const engine::Input& in = world().input();
    const float dt = time().deltaTime();
    if (in.getKey(LE))
        angle -= turningSpeed * dt;
    if (in.getKey(RI))
        angle += turningSpeed * dt;
    if (in.getKey(UP))
        radius -= zoomSpeed * dt;
    if (in.getKey(DW))
        radius += zoomSpeed * dt;
    engine::Object* f = followThis.get();
    if (f == nullptr)
        return;
    const engine::Vec3 p = f->transform().position();
    transform().setPosition(
        {p.x + std::cos(angle) * radius, p.y + radius * 0.5f, p.z + std::sin(angle) * radius});
    transform().lookAt(p);
}
