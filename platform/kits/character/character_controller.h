#pragma once
// The farmer's controller: a kinematic capsule of our own that walks and runs over the ground,
// falls, steps up small ledges, stops at slopes steeper than its limit and slides along walls.
#include <optional>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/kits/common/reposition_watch.h"

namespace engine {

class Rigidbody;
class Transform;

/// Sits on the farmer's root, beside a kinematic Rigidbody (and a capsule collider of the same
/// size for triggers). The object's origin is at the capsule's feet. Moves once per physics
/// step by sweeping its capsule through the physics world.
///
/// Input: with playerInput on (the default) it reads, every frame, the Move joystick (or its
/// keys: WASD and arrows) and LeftShift to run (a stick pushed fully also runs); with it off,
/// only what setMove gave. Directions are taken relative to the view's heading (the main
/// camera unless set), so "up" walks away from the camera. E (the action button's key) raises
/// onAction.
///
/// Moving the object's transform is a teleport: the capsule starts again from there, at rest.
/// An Animator below the object (the model's) gets the float "Speed" (units/s along the
/// ground), the bool "Grounded" and the trigger "Action".
class CharacterController : public Component {
public:
    // Sizes, world units; changes take effect on the next physics step.
    float radius = 0.3f;
    float height = 1.8f;
    /// Highest ledge walked up without jumping (the skin width more, exactly).
    float stepHeight = 0.35f;
    /// Steepest ground walked on, degrees from level; steeper ground is a wall.
    float slopeLimit = 45.0f;
    /// Gap kept between the capsule and what it touches.
    float skinWidth = 0.02f;

    // Motion.
    float walkSpeed = 2.0f; ///< units/s
    float runSpeed = 5.0f;  ///< units/s
    /// How quickly the speed follows the input, units/s².
    float acceleration = 25.0f;
    /// Degrees/s the body turns towards where it moves.
    float turnSpeed = 720.0f;
    /// Multiplies the physics world's gravity.
    float gravityScale = 1.0f;
    /// Fastest fall, units/s.
    float maxFallSpeed = 40.0f;

    /// Raised when the action key (E) goes down while the controller is enabled.
    Event<> onAction;

    /// The move for the coming steps: x sideways, y forward (each -1..1, longer vectors are
    /// cut to length 1) relative to the view; `run` picks the run speed. With playerInput on,
    /// the player's controls replace it every frame.
    void setMove(Vec2 input, bool run);
    Vec2 move() const { return m_move; }
    bool running() const { return m_run; }
    bool playerInput() const { return m_playerInput; }
    void setPlayerInput(bool on);

    /// The view whose heading the input follows; null: the main camera (world axes without one).
    void setView(Transform* view);
    /// While set, the body turns to face this direction (flattened) instead of its motion.
    void setFacing(std::optional<Vec3> direction);

    /// Units/s, as moved on the last physics step.
    Vec3 velocity() const { return m_velocity; }
    /// Stands on ground no steeper than the slope limit.
    bool isGrounded() const { return m_grounded; }
    /// The ground's normal under the feet (up when in the air).
    Vec3 groundNormal() const { return m_groundNormal; }

    void awake() override;
    void onEnable() override;
    void update() override;
    void fixedUpdate() override;

private:
    struct Capsule;
    Capsule capsuleAt(Vec3 feet) const;
    bool walkable(Vec3 normal) const;
    Vec3 heading(Vec3& right);
    Vec3 slide(Vec3 feet, Vec3 motion, bool walls);
    Vec3 depenetrate(Vec3 feet);
    // One move from `feet`: up by the step, along the ground, down to the ground; `grounded`
    // says whether it ends on ground it can stand on.
    Vec3 moveOnce(Vec3 feet, Vec3 horizontal, float fall, float stepUp, float snap, bool& grounded,
                  Vec3& normal);

    Vec2 m_move{0.0f};
    bool m_run = false;
    bool m_playerInput = true;
    Ref<Object> m_view;
    bool m_viewSet = false;
    std::optional<Vec3> m_facing;
    Vec3 m_velocity{0.0f};
    float m_verticalSpeed = 0.0f;
    bool m_grounded = false;
    double m_nextViewSearch = 0.0;
    Ref<Object> m_animator;
    Vec3 m_groundNormal{0.0f, 1.0f, 0.0f};
    RepositionWatch m_watch;
};

} // namespace engine
