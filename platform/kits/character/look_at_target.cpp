/*
 * Turns a body and its head towards a fixed point or an object; setting one kind drops the other.
 * The target is resolved afresh on each late update, so a moving object is followed. The
 * CharacterController turns the body when there is one, otherwise it is turned here, and the head
 * follows within limits measured from the body.
 */
#include "platform/kits/character/look_at_target.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/kits/character/character_controller.h"

namespace engine {

namespace {

Object* findDescendant(Object& root, std::string_view name) {
    // Depth first: a match deep under an earlier child wins over a later direct child, and the
    // root itself is not tested.
    for (Transform* child : root.transform().children()) {
        if (child->object().name() == name)
            return &child->object();
        if (Object* found = findDescendant(child->object(), name))
            return found;
    }
    return nullptr;
}

} // namespace

void LookAtTarget::setTarget(Vec3 point) {
    // The earlier target stays in force. A NaN would pass through atan2 and clamp into the
    // rotations.
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
        world().log().error("Look-at on \"" + object().path() +
                            "\": a target point that is not finite is refused");
        return;
    }
    m_point = point;
    m_target.reset();
}

void LookAtTarget::setTarget(Object* target) {
    m_target = target != nullptr ? Ref<Object>(target) : Ref<Object>();
    m_point.reset();
}

void LookAtTarget::clearTarget() {
    m_point.reset();
    m_target.reset();
    if (auto* c = getComponent<CharacterController>())
        c->setFacing(std::nullopt);
}

bool LookAtTarget::hasTarget() const {
    return targetPoint().has_value();
}

std::optional<Vec3> LookAtTarget::targetPoint() const {
    if (const Object* t = m_target.get())
        return t->transform().position();
    return m_point;
}

void LookAtTarget::onDisable() {
    if (auto* c = getComponent<CharacterController>())
        c->setFacing(std::nullopt);
    if (Object* h = head.get(); h != nullptr && m_headRestKnown)
        h->transform().setLocalRotation(m_headRest);
}

void LookAtTarget::lateUpdate() {
    // Sought once only, so a model without a head does not cost a walk of the hierarchy every
    // frame.
    if (!head && !m_headSought) {
        m_headSought = true;
        if (Object* h = findDescendant(object(), "Head"))
            head = Ref<Object>(h);
    }
    // Recorded before the first turn below, as onDisable puts this rotation back.
    if (Object* h = head.get(); h != nullptr && !m_headRestKnown) {
        m_headRest = h->transform().localRotation();
        m_headRestKnown = true;
    }
    const std::optional<Vec3> point = targetPoint();
    auto* controller = getComponent<CharacterController>();
    if (!point) {
        if (controller != nullptr)
            controller->setFacing(std::nullopt);
        return;
    }
    const float dt = world().time().deltaTime();
    const Vec3 toTarget = *point - transform().position();
    if (controller != nullptr) {
        controller->setFacing(toTarget);
    } else if (Vec3 f{toTarget.x, 0.0f, toTarget.z}; glm::length(f) > 1e-4f) {
        const float current = transform().eulerAngles().y;
        const float goal = std::atan2(f.x, f.z) * kRad2Deg;
        const float next =
            current + std::clamp(deltaAngle(current, goal), -headTurnSpeed * dt, headTurnSpeed * dt);
        transform().setRotation(quatAngleAxis(next, axis::up));
    }
    Object* h = head.get();
    if (h == nullptr)
        return;
    // The head turns within its limits from the body's heading.
    const Quat body = transform().rotation();
    // Seen from the head but in the body's frame, so the limits do not shift as the head turns.
    const Vec3 local = glm::inverse(body) * (*point - h->transform().position());
    const float horizontal = std::sqrt(local.x * local.x + local.z * local.z);
    // A target straight to the right gives 90 degrees, cut to 70 by the default limit.
    const float yaw = std::clamp(std::atan2(local.x, local.z) * kRad2Deg, -maxHeadYaw, maxHeadYaw);
    const float pitch = std::clamp(-std::atan2(local.y, horizontal) * kRad2Deg, -maxHeadPitch, maxHeadPitch);
    const Quat goal = body * quatFromEuler(pitch, yaw, 0.0f);
    const Quat now = h->transform().rotation();
    const float angle = quatAngle(now, goal);
    // Share of the remaining angle to cover: at 360 degrees/s, 0.02 s and 90 degrees left, 7.2 /
    // 90 = 0.08. Tiny angles skip the division.
    const float t = angle > 1e-3f ? std::min(1.0f, headTurnSpeed * dt / angle) : 1.0f;
    h->transform().setRotation(glm::slerp(now, goal, t));
}

} // namespace engine
