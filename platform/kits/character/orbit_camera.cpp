/*
 * Orbits a camera round a target: each late update finds what to follow, lets one held drag change
 * yaw and pitch, then places the camera behind the pivot, closer when a wall is in the way. The
 * distance last shown is carried between frames, so the camera returns gradually once the wall is
 * gone.
 */
#include "platform/kits/character/orbit_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/kits/character/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {
// Pulled in at once by a wall, the camera eases back out at this speed (units/s).
constexpr float kEaseOut = 4.0f;
constexpr int kNoTouch = -1000;

bool contactOf(const Input& input, int id, Touch& out) {
    // The pointer counts only while no finger is down, so a touch ends a pointer drag.
    if (id == kPointerTouchId)
        return input.touchCount() == 0 && input.pointerAsTouch(out);
    if (const Touch* t = input.findTouch(id)) {
        out = *t;
        return true;
    }
    return false;
}
} // namespace

void OrbitCamera::setSensitivity(float sensitivity) {
    if (std::isnan(sensitivity)) {
        world().log().error("Orbit camera on \"" + object().path() + "\": sensitivity NaN refused");
        return;
    }
    m_sensitivity = clamp01(sensitivity);
}

float OrbitCamera::dragDegreesPerPixel() const {
    // Sensitivity 0 still turns at a tenth of the maximum; 0.5 gives 0.55 of it.
    return maxDragDegreesPerPixel * lerp(0.1f, 1.0f, m_sensitivity);
}

void OrbitCamera::snap() {
    if (const Object* t = target.get())
        yaw = t->transform().eulerAngles().y;
    // Starting from the full distance leaves place() nothing to ease out, while a wall still
    // shortens it at once.
    m_shownDistance = distance;
    place();
}

Object* OrbitCamera::followed() {
    if (!target && world().time().time() >= m_nextSearch) {
        m_nextSearch = world().time().time() + 0.5;
        if (CharacterController* c = world().findObjectOfType<CharacterController>())
            target = Ref<Object>(&c->object());
    }
    return target.get();
}

void OrbitCamera::drag() {
    const Input& input = world().input();
    Touch touch;
    // contactOf also fills touch, whose delta turns the camera below.
    if (m_dragTouch != kNoTouch && (!contactOf(input, m_dragTouch, touch) || touch.ended()))
        m_dragTouch = kNoTouch;
    if (m_dragTouch == kNoTouch) {
        // A drag starts on the open screen, not on a control.
        const UiSystem* ui = world().findService<UiSystem>();
        // Only a touch that begins in the open counts: one that slides off a control never starts
        // a drag.
        auto open = [&](const Touch& t) {
            return t.phase == TouchPhase::Began && (ui == nullptr || ui->raycast(t.position) == nullptr);
        };
        for (const Touch& t : input.touches())
            if (m_dragTouch == kNoTouch && open(t))
                m_dragTouch = t.id;
        if (m_dragTouch == kNoTouch && input.touchCount() == 0 && input.pointerAsTouch(touch) && open(touch))
            m_dragTouch = kPointerTouchId;
        return;
    }
    const float dpp = dragDegreesPerPixel();
    yaw += touch.delta.x * dpp;
    pitch -= touch.delta.y * dpp;
}

void OrbitCamera::place() {
    const Object* t = target.get();
    if (t == nullptr)
        return;
    // The clamped pitch is stored, so a drag past the limit builds up no excess to undo before the
    // camera turns back.
    pitch = std::clamp(pitch, minPitch, maxPitch);
    yaw = std::fmod(yaw, 360.0f);
    // Round the target as drawn this frame (between its physics steps), or the camera judders.
    const Vec3 pivot = t->transform().renderPosition() + axis::up * pivotHeight;
    const Quat rotation = quatFromEuler(pitch, yaw, 0.0f);
    const Vec3 back = -(rotation * axis::forward);
    const float wanted = std::max(distance, minDistance);
    float reach = wanted;
    RaycastHit hit;
    const QueryFilter filter{.ignoreBody = t->getComponent<Rigidbody>()};
    // Leaves out the target's own body, which would otherwise block the view from the pivot.
    if (world().service<PhysicsWorld>().sphereCast(pivot, collisionRadius, back, hit, wanted, filter))
        reach = std::max(minDistance, hit.distance);
    const float dt = world().time().unscaledDeltaTime();
    // With 2 shown, 5 free and 0.02 s passed, the camera eases to 2.08; with only 1 free it goes
    // there at once.
    m_shownDistance = reach < m_shownDistance ? reach : std::min(reach, m_shownDistance + kEaseOut * dt);
    transform().setPositionAndRotation(pivot + back * m_shownDistance, rotation);
}

void OrbitCamera::lateUpdate() {
    if (followed() == nullptr)
        return;
    drag();
    place();
}

} // namespace engine
