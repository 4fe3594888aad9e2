#include "world/parts/navmesh_path_draw.h"

#include <string>

#include "platform/core/world.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/visual/line_renderer.h"
#include "platform/visual/resources.h"

void NavmeshPathDraw::awake() {
    engine::LineRenderer* line = getComponent<engine::LineRenderer>();
    if (line == nullptr) {
        world().log().error("NavmeshPathDraw on \"" + object().path() +
                            "\" has no line renderer to draw with");
        return;
    }
    lr = engine::Ref<engine::LineRenderer>(line);
    line->setUseWorldSpace(true);
    if (line->sharedMaterial() == nullptr)
        line->setSharedMaterial(engine::loadMaterial(world(), kPathMaterial));
}

void NavmeshPathDraw::start() {
    // The first drawing waits for the first frame: while the scene is still being built its
    // ground is not all there, and a route query would build the navigation mesh without it.
    Draw();
}

void NavmeshPathDraw::update() {
    if (!recalculatePath || stopped)
        return;
    time += Component::time().deltaTime();
    if (time + static_cast<float>(engine::kTimeTolerance) >= recalculationTime) {
        Draw();
        time = 0.0f;
    }
}

engine::Vec3 NavmeshPathDraw::OnGround(engine::Vec3 point) {
    engine::RaycastHit hit;
    if (world().service<engine::PhysicsWorld>().raycast(point, -engine::axis::up, hit,
                                                        engine::PhysicsWorld::kInfinity, groundLayers))
        point.y = hit.object->transform().position().y;
    return point;
}

void NavmeshPathDraw::LayOnGround(engine::Vec3& corner) {
    // From a little above, so a corner the mesh put under a bump still finds the bump's top;
    // only the ground the mesh was built on counts (not a crate or the farmer beside the route).
    constexpr float kProbe = 1.0f;
    const engine::Vec3 from = corner + engine::axis::up * kProbe;
    for (const engine::RaycastHit& hit : world().service<engine::PhysicsWorld>().raycastAll(
             from, -engine::axis::up, 2.0f * kProbe, groundLayers))
        if (hit.collider != nullptr && hit.collider->navigationWalkable()) {
            corner.y = hit.point.y + groundClearance;
            return;
        }
}

void NavmeshPathDraw::Draw() {
    const engine::Object* target = destination.get();
    if (target == nullptr)
        return;
    stopped = false;
    const engine::Vec3 end = OnGround(target->transform().position());
    const engine::Vec3 start = OnGround(transform().position());
    if (!world().service<engine::NavigationWorld>().calculatePath(start, end, path))
        path.clear();
    for (engine::Vec3& corner : path)
        LayOnGround(corner);
    if (engine::LineRenderer* line = lr.get())
        line->setPositions(path);
}

void NavmeshPathDraw::Stop() {
    stopped = true;
    path.clear();
    if (engine::LineRenderer* line = lr.get())
        line->setPositionCount(0);
}

void registerPathMaterial(engine::World& world) {
    auto& resources = world.service<engine::Resources>();
    if (resources.has<engine::Material>(NavmeshPathDraw::kPathMaterial))
        return;
    engine::Material material("path_mat", engine::Color{1.0f, 0.85f, 0.2f, 0.9f}, "Unlit/PathStrip");
    // The strip's shader fades it out within this many world units of the camera.
    material.setFloat("_FadeDistance", 4.0f);
    material.setVector("_PlayerPosition", engine::Vec4(0.0f));
    resources.addMaterial(std::string(NavmeshPathDraw::kPathMaterial), std::move(material));
}
