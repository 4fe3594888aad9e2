#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class BallJoint;
class CarController;
class RaycastVehicle;

/// A trailer: a body on its own free-rolling wheels, hitched to a vehicle by a ball joint whose
/// swing is limited (it neither jack-knifes nor breaks loose). A trailer placed below a
/// vehicle's object hitches to that vehicle when it starts (and leaves the vehicle's hierarchy
/// so that each body moves on its own; it is removed with the vehicle). Sits beside a dynamic
/// Rigidbody; its wheels brake with the vehicle's and hold it while the vehicle is parked.
class Trailer : public Component {
public:
    /// The load shown on the trailer: hidden at start, shown by game code when it is filled.
    Ref<Object> CropObject;
    /// The hitch on the drawbar, in the trailer's own frame.
    Vec3 hitchPoint{0.0f, 0.5f, 2.2f};
    /// Furthest the trailer swings from straight behind, degrees: sideways, up and down, and
    /// about its length.
    float maxYaw = 75.0f;
    float maxPitch = 25.0f;
    float maxRoll = 20.0f;
    float wheelRadius = 0.45f;
    /// Wheel centres at rest, in the trailer's own frame.
    Vec3 leftWheel{-1.0f, 0.45f, 0.0f};
    Vec3 rightWheel{1.0f, 0.45f, 0.0f};
    /// The wheels' models (optional), turned as the wheels roll.
    Ref<Object> leftWheelVisual;
    Ref<Object> rightWheelVisual;

    /// Hitches to `vehicle` where the trailer stands now (the trailer is moved so that the two
    /// hitch points meet). Unhitches first from any other.
    void hitch(CarController& vehicle);
    void unhitch();
    CarController* vehicle() const { return m_vehicle.get(); }
    /// The joint holds (both bodies simulate, joined).
    bool hitched() const;
    /// Degrees the trailer's heading is turned from its vehicle's, about the vertical (positive
    /// clockwise seen from above); 0 when not hitched.
    float hitchAngle() const;
    /// Distance between the two hitch points now, units (a joint that holds keeps it near 0).
    float hitchGap() const;

    Trailer();
    ~Trailer() override;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void lateUpdate() override;

private:
    friend class CarController;
    /// Puts the trailer at rest straight behind a vehicle standing at this pose.
    void followTo(Vec3 vehiclePosition, Quat vehicleRotation);
    void makeWheels();
    Ref<CarController> m_vehicle;
    Quat m_restTurn{1.0f, 0.0f, 0.0f, 0.0f}; // the trailer's turn relative to the vehicle when hitched
    std::unique_ptr<BallJoint> m_joint;
    std::unique_ptr<RaycastVehicle> m_wheels;
};

} // namespace engine
