/*
 * Moves a camera with a drone, either trailing behind and above it or sitting at its nose.
 * pickDrone() finds the drone and switches views, zoomStep() turns keys and pinches into the
 * follow distance, and viewStep() places the camera from both. The steps use the fixed time step,
 * so they are meant to run once per physics step. A cleared m_placed makes the next follow step
 * jump into place instead of gliding.
 */
#include "platform/kits/drone/drone_camera_script.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/kits/drone/drone_movement.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {
// Radius kept clear around the camera in the follow view.
constexpr float kClearance = 0.2f;
// Further than this from where it should be (a teleport), the camera jumps there.
constexpr float kJump = 30.0f;
} // namespace

DroneCameraScript::DroneCameraScript(Object& camera) : m_camera(&camera) {}

void DroneCameraScript::setUp(DroneMovement* drone) {
    if (drone != nullptr)
        m_drone = Ref<DroneMovement>(drone);
    m_zoom = std::clamp(m_zoom, minZoom, maxZoom);
    m_placed = false;
    // Comes before viewStep(), which does nothing until a drone is known.
    pickDrone();
    viewStep();
}

void DroneCameraScript::viewStep() {
    Object* camera = m_camera.get();
    const DroneMovement* drone = m_drone.get();
    if (camera == nullptr || drone == nullptr)
        return;
    const Transform& t = drone->transform();
    const Vec3 f = t.forward();
    // Only the heading is kept, so the camera stays level when the drone tilts. A forward of (1,
    // 0, 0) gives 90 degrees.
    const float yaw = std::atan2(f.x, f.z) * kRad2Deg;
    const Quat heading = quatAngleAxis(yaw, axis::up);
    if (m_view == DroneView::FirstPerson) {
        // At the nose, level with the horizon, looking where the drone heads.
        camera->transform().setPositionAndRotation(t.transformPoint(firstPersonOffset), heading);
        m_placed = false; // the follow view starts again from its own place
        return;
    }
    const Vec3 target = t.position();
    // At zoom 10 and a followHeight of 0.4 the camera wants to be 10 units behind and 4 above, so
    // its real distance is a little more than the zoom.
    Vec3 wanted = target - (heading * axis::forward) * m_zoom + axis::up * (m_zoom * followHeight);
    Vec3 toCamera = wanted - target;
    const float reach = glm::length(toCamera);
    if (reach > 1e-4f) {
        RaycastHit hit;
        // The cast starts at the drone itself, so without this its own body could block the view.
        const QueryFilter filter{.ignoreBody = drone->getComponent<Rigidbody>()};
        if (camera->world().service<PhysicsWorld>().sphereCast(target, kClearance, toCamera / reach, hit,
                                                               reach, filter))
            wanted = target + toCamera / reach * hit.distance;
    }
    Vec3 position = camera->transform().position();
    const float dt = camera->world().time().fixedDeltaTime();
    if (!m_placed || glm::length(position - wanted) > kJump) {
        position = wanted;
        m_placed = true;
    } else {
        // Closes a share of the gap that depends on elapsed time: sharpness 5 with a step of 0.02
        // covers about 9.5 percent. A negative sharpness counts as 0 and leaves the camera where
        // it is.
        position += (wanted - position) * (1.0f - std::exp(-std::max(0.0f, followSharpness) * dt));
    }
    // Aims from the eased position, not the wanted one, so the drone stays centred while the
    // camera lags behind.
    camera->transform().setPositionAndRotation(position, quatLookRotation(target - position, axis::up));
}

void DroneCameraScript::zoomStep() {
    Object* camera = m_camera.get();
    if (camera == nullptr)
        return;
    World& world = camera->world();
    const Input& input = world.input();
    const float dt = world.time().fixedDeltaTime();
    float zoom = m_zoom;
    if (input.getKey(Key::Plus))
        zoom -= zoomSpeed * dt;
    if (input.getKey(Key::Minus))
        zoom += zoomSpeed * dt;
    // Two fingers on the open screen (not on the controls) pinch the zoom: apart zooms in.
    const UiSystem* ui = world.findService<UiSystem>();
    const Touch* a = nullptr;
    const Touch* b = nullptr;
    for (const Touch& t : input.touches()) {
        // Judged by where the touch began, so a finger that slides onto a control goes on pinching
        // and one that started on a control never does.
        if (t.ended() || (ui != nullptr && ui->raycast(t.startPosition) != nullptr))
            continue;
        (a == nullptr ? a : b) = &t;
        if (b != nullptr)
            break;
    }
    if (a != nullptr && b != nullptr) {
        const float spread = glm::length(a->position - b->position);
        // The first step of a pinch only records the spread. After that, going from 200 to 250
        // pixels shortens the distance by 50 times pinchZoomPerPixel.
        if (m_pinching)
            zoom -= (spread - m_pinchDistance) * pinchZoomPerPixel;
        m_pinchDistance = spread;
        m_pinching = true;
    } else {
        m_pinching = false;
    }
    setZoom(zoom);
}

bool DroneCameraScript::pickDrone() {
    Object* camera = m_camera.get();
    if (camera == nullptr)
        return false;
    if (!m_drone) {
        if (DroneMovement* found = camera->world().findObjectOfType<DroneMovement>()) {
            m_drone = Ref<DroneMovement>(found);
            m_placed = false;
        }
    }
    if (camera->world().input().getKeyDown(Key::V))
        m_view = m_view == DroneView::Follow ? DroneView::FirstPerson : DroneView::Follow;
    return m_drone.valid();
}

DroneMovement* DroneCameraScript::drone() const {
    return m_drone.get();
}

void DroneCameraScript::setZoom(float distance) {
    // A NaN or infinite distance leaves the zoom as it was. The limits are put in order first
    // because std::clamp needs the lower one first.
    if (std::isfinite(distance))
        m_zoom = std::clamp(distance, std::min(minZoom, maxZoom), std::max(minZoom, maxZoom));
}

} // namespace engine
