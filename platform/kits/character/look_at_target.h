#pragma once
#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

/// The farmer's look-at: while enabled and given a target, the body turns to face it (through
/// its CharacterController when there is one) and the head, a child named "Head" unless set,
/// turns towards it within its limits. Disabling it lets the controller face its motion again and
/// puts the head back as it was.
class LookAtTarget : public Component {
public:
    /// The head object; the child named "Head" (searched below the object) unless set.
    Ref<Object> head;
    /// Furthest the head turns from the body's heading, degrees.
    float maxHeadYaw = 70.0f;
    float maxHeadPitch = 40.0f;
    /// Degrees/s the head turns.
    float headTurnSpeed = 360.0f;

    /// A fixed point to look at.
    void setTarget(Vec3 point);
    /// An object to look at, followed as it moves.
    void setTarget(Object* target);
    void clearTarget();
    bool hasTarget() const;
    /// The point looked at now, if any.
    std::optional<Vec3> targetPoint() const;

    void onDisable() override;
    void lateUpdate() override;

private:
    std::optional<Vec3> m_point;
    Ref<Object> m_target;
    Quat m_headRest{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_headRestKnown = false;
    bool m_headSought = false;
};

} // namespace engine
