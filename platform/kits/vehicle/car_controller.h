#pragma once
// The vehicles' controller: a rigid body on ray-cast wheels with an engine, brakes and steering.
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/kits/common/reposition_watch.h"
#include "platform/physics/collider.h"

namespace engine {

class RaycastVehicle;
class Rigidbody;
class Trailer;
class VehicleButtons;

/// One wheel of a vehicle template.
struct CarWheel {
    /// The wheel's model, turned and spun to show the wheel; it carries no collider.
    Ref<Object> visual;
    /// Where the wheel's centre is at rest, in the vehicle's own frame (units, unscaled).
    Vec3 position{0.0f};
    float radius = 0.45f;
    bool steered = false;
    bool driven = false;
    /// Held by the handbrake (and the parking brake with the engine stopped).
    bool handbrake = false;
};

/// What drives the vehicle on one step: throttle -1..1 (negative drives backwards), brake 0..1,
/// steer -1..1 (positive turns right), handbrake on or off. The driving buttons and the keys give
/// pedals instead (see pedalsToInput): throttle 0..1 is the gas pedal and brake 0..1 the brake
/// pedal, which brakes while the vehicle rolls forwards and reverses once it has stopped.
struct DrivingInput {
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    bool handbrake = false;
};

/// Sits on a vehicle template's root beside its (dynamic) Rigidbody and colliders; its wheels
/// are rays. Runs in the physics step.
///
/// Input: with playerInput on (the default) it takes, every frame, the driving buttons that
/// drive it (a VehicleButtons; none while they are hidden or disabled) or, when none do, the
/// keys: W/UpArrow throttle, S/DownArrow brake and then reverse, A/D and the arrows steer,
/// Space the handbrake. With it off, what setInputs (or the setters) gave.
///
/// The engine starts running; stopped, it gives no drive and the parking brake holds the
/// vehicle still. Moving the object's transform is a teleport: the vehicle is put there at rest
/// with its wheels on the ground below (and its trailer behind it).
class CarController : public Component {
public:
    /// Top speed forwards, km/h (the kit's speed unit). Game code lowers it (a harvester in a
    /// field drives at 5); above it the engine gives nothing and the brakes bring it down.
    float maxSpeed = 40.0f;
    /// Top speed backwards, km/h.
    float maxReverseSpeed = 12.0f;
    /// Drive force of the engine at full throttle, newtons (shared by the driven wheels).
    float motorForce = 6000.0f;
    /// Force of the brakes at a full press, newtons (shared by all wheels).
    float brakeForce = 9000.0f;
    /// Steering angle of the steered wheels at full lock, degrees.
    float steerAngle = 32.0f;
    /// Degrees/s the steering turns towards its input.
    float steerSpeed = 120.0f;

    // Suspension and grip, shared by the wheels.
    float suspensionRestLength = 0.3f; ///< units of travel above the wheel's rest position
    float suspensionTravel = 0.25f;    ///< units it may compress or extend from rest
    float suspensionStiffness =
        35.0f; ///< per unit of mass: the springs carry the vehicle with a sag of g / (wheels x this)
    float suspensionDamping = 4.0f; ///< per unit of mass
    float grip = 1.6f;              ///< friction of the tyres
    /// How much a cornering tyre leans the body (0: not at all, 1: fully).
    float rollInfluence = 0.1f;

    /// Resistance to motion: rolling (fraction of the weight) and air (newtons per (m/s)²).
    float rollingResistance = 0.015f;
    float airDrag = 0.6f;

    /// Where a trailer hitches, in the vehicle's own frame.
    Vec3 hitchPoint{0.0f, 0.5f, -2.5f};

    /// Seconds on its side or roof before it is set back on its wheels.
    float uprightDelay = 3.0f;
    /// Where the vehicle may be; empty: the scene's MapBounds, if any.
    std::optional<Bounds> mapBounds;

    std::vector<CarWheel> wheels;
    /// Adds a wheel; it joins the vehicle at the next physics step. The suspension and grip
    /// settings are taken when a wheel joins.
    void addWheel(const CarWheel& wheel) { wheels.push_back(wheel); }

    void startEngine();
    void stopEngine();
    bool engineRunning() const { return m_engineRunning; }

    void setInputs(const DrivingInput& input);
    void setThrottle(float throttle);
    void setSteer(float steer);
    void setBrake(float brake);
    void setHandbrake(bool on);
    /// What setInputs gave.
    const DrivingInput& inputs() const { return m_input; }
    /// What drove the vehicle on the last physics step (the player's input when it drives).
    const DrivingInput& appliedInput() const { return m_applied; }
    bool playerInput() const { return m_playerInput; }
    void setPlayerInput(bool on);

    /// Signed speed along the vehicle's forward axis, km/h (negative backwards).
    float speedKmh() const;
    /// The attached trailer, or null.
    Trailer* trailer() const;
    /// Wheels touching the ground now.
    int wheelsOnGround() const;
    /// The driving buttons that drive this vehicle now, if any.
    VehicleButtons* buttons() const;

    /// Puts the vehicle upright where it stands, at rest on its wheels.
    void setUpright();
    /// Puts the vehicle at rest on its wheels on the ground below `position` (searched from a
    /// little above it), turned to `rotation`; its trailer follows behind.
    void placeOnGround(Vec3 position, Quat rotation);

    /// The input the pedals give at the vehicle's speed now.
    DrivingInput pedalsToInput(const DrivingInput& pedals) const;
    /// The runaway from the map's bounds and tip-overs, for tests: seconds on its side now.
    float tippedSeconds() const { return m_tippedSeconds; }

    CarController();
    ~CarController() override;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;

private:
    friend class Trailer;
    friend class VehicleButtons;
    Rigidbody* body() const;
    DrivingInput playerDriving();
    void drive(const DrivingInput& input, float dt);
    void watchUpright(float dt);
    void watchBounds();
    void settle();
    void addMissingWheels();
    float sag() const;
    DrivingInput m_input;
    DrivingInput m_applied;
    bool m_playerInput = true;
    bool m_engineRunning = true;
    Ref<Trailer> m_trailer;
    Ref<VehicleButtons> m_buttons;
    double m_nextButtonsSearch = 0.0;
    bool m_ownsTrailer = false;
    std::unique_ptr<RaycastVehicle> m_vehicle;
    std::optional<Bounds> m_sceneBounds;
    bool m_boundsSought = false;
    RepositionWatch m_watch;
    float m_steer = 0.0f; // degrees now
    float m_tippedSeconds = 0.0f;
    bool m_hasGroundPose = false;
    Vec3 m_groundPosition{0.0f};
    Quat m_groundRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace engine
