#pragma once
// The game's drone (apart from the simulated quadcopter of sim/): a rigid body flown on two
// sticks by forces and torques, that holds its height whenever the climb stick is let go.
#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/kits/common/reposition_watch.h"
#include "platform/physics/collider.h"

namespace engine {

class Rigidbody;

/// Sits on the drone's root beside its dynamic Rigidbody (gravity on). Runs in the physics step.
///
/// Sticks: left x turns (yaw), left y climbs or descends; right x flies sideways, right y
/// forwards, both in the drone's heading. With playerInput on (the default) they come every
/// frame from the Lift joystick (left) and the Move joystick (right), or their keys (J/L, K/I;
/// A/D, S/W and arrows); with it off, from setSticks. Released sticks hold the height and slow
/// the drone to a hover where it is: an idle drone hovers. The body leans into its motion and
/// rights itself after a knock. Leaving the map's bounds brings it back to its last place
/// inside them, hovering; moving its transform is a teleport that leaves it hovering at rest
/// there.
class DroneMovement : public Component {
public:
    float maxSpeed = 8.0f;      ///< units/s forwards and sideways at full stick
    float maxClimbSpeed = 4.0f; ///< units/s up or down
    float maxYawSpeed = 90.0f;  ///< degrees/s
    float maxTilt = 20.0f;      ///< degrees the body leans into its motion
    /// How quickly the velocity follows the sticks, 1/s.
    float responsiveness = 3.0f;
    /// Lowest and highest height held, world units (a ceiling a level sets keeps it below).
    float minHeight = -1000.0f;
    float maxHeight = 1000.0f;
    /// Where the drone may be; empty: the scene's MapBounds, if any.
    std::optional<Bounds> mapBounds;

    void setSticks(Vec2 left, Vec2 right);
    Vec2 leftStick() const { return m_left; }
    Vec2 rightStick() const { return m_right; }
    bool playerInput() const { return m_playerInput; }
    void setPlayerInput(bool on);

    /// The height held while the climb stick is released.
    float holdHeight() const { return m_holdHeight; }
    /// No stick is pushed.
    bool idle() const;

    void onEnable() override;
    void update() override;
    void fixedUpdate() override;

private:
    void hoverAt(Vec3 position, float yawDegrees);
    Vec2 m_left{0.0f};
    Vec2 m_right{0.0f};
    bool m_playerInput = true;
    float m_holdHeight = 0.0f;
    bool m_holding = false;
    float m_yaw = 0.0f; // degrees, the heading flown
    RepositionWatch m_watch;
    bool m_hasSafePose = false;
    bool m_boundsSought = false;
    std::optional<Bounds> m_sceneBounds;
    Vec3 m_safePosition{0.0f};
    float m_safeYaw = 0.0f;
};

} // namespace engine
