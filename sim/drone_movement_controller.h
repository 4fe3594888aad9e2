#pragma once
// The autopilot of the simulated quadcopter. Once per physics step it turns the route
// follower's set-points (chase point, route point, look point) into four rotor powers through
// a cascade of PID loops fed by the noisy sensors: per horizontal axis a position loop gives a
// wanted pitch or roll, the altitude loop adds collective power, and the pitch, roll and yaw
// loops add differential power. The heading turns by the rotors' net reaction torque.
//
// Rotor layout: (helixV1, helixO1) is the front pair, (helixV2, helixO2) the rear pair,
// (V1, O2) and (V2, O1) the side pairs. The heading (rear pair to front pair) lies 45 degrees
// to the left of the body's own forward axis; the accelerometer and the debug lines turn by
// those 45 degrees.
#include <optional>
#include <string>

#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "sim/accelerometer.h"
#include "sim/barometer.h"
#include "sim/flight_log.h"
#include "sim/gps.h"
#include "sim/gyro.h"
#include "sim/line_drawer.h"
#include "sim/magnetometer.h"
#include "sim/pid.h"
#include "sim/rotor.h"

class droneMovementController : public engine::Component {
public:
    void start() override;
    void fixedUpdate() override;
    void update() override;

    /// Installs six new loop controllers at once (between steps; rotor commands stay).
    void setKs(PID yPID, PID zPID, PID xPID, PID pitchPID, PID rollPID, PID yawPID);
    /// Sets the seven loop constants and switches every loop from the defaults to them.
    void setConsts(float vVel, float vAcc, float aVel, float aAcc, float yVel, float orVel, float orAcc);
    /// The nearest point of the route (world).
    void setRoutePos(engine::Vec3 v) { routePosition = v; }
    /// The point to face (world).
    void setLookingPoint(engine::Vec3 v) { lookingAtPoint = v; }
    /// True: hold the route point while facing the target; false: chase the target.
    void followTarget(bool b) { stayOnFixedPoint = b; }

    engine::Vec3 getRoutePos() const { return routePosition; }
    engine::Vec3 getLookingPoint() const { return lookingAtPoint; }
    /// True once gains came from a gain vector (setConsts): the loops use the instance constants.
    bool isTesting() const { return testing; }
    /// The seven loop constants in the order of setConsts, as the loops use them now.
    std::array<float, 7> currentConsts() const;
    /// The controller is past its start delay and runs its loops.
    bool isFlying() const { return startAfter <= 0.0f; }
    /// The drone has climbed off the ground since the controller started: attitude now has
    /// priority over collective thrust when the commands leave their range.
    bool isAirborne() const { return m_airborne; }

    // Mixing: add `intensity` to the four commands with the signs of each loop.
    void modifyAllRotorsRotation(float intensity);
    void modifyPitchRotorsRotation(float intensity);
    void modifyRollRotorsRotation(float intensity);
    void modifyPairsRotorsRotation(float intensity);

    /// The physics step at which a loop output is added to the rotor commands unscaled, seconds.
    static constexpr float kReferenceStep = 0.02f;
    /// Largest tilt set-point (pitch and roll, sine of the tilt).
    static constexpr float kMaxTilt = 0.4f;

    /// Brings the four commands into 0..1, as every control step does after the loops have
    /// added to them. Once airborne, when one is out of range, attitude (pitch and roll, then
    /// yaw) keeps priority over collective thrust; before, each rotor is cut on its own. NaN
    /// commands become 0.
    void limitCommands();
    /// 0 for NaN, 1 above 1, 0 at or below 0, else num.
    static float keepOnRange01(float num);
    static float denormalize(float pow, float lBound, float uBound);
    /// 0..1 -> 0.2..3.0.
    static float denormalizePower(float pow);
    static float denormalizeTorque(float pow);
    /// Reaction torque term of one rotor: +- (power * 2.8 + 0.2) * 10, against the rotor's spin
    /// (positive, a clockwise turn seen from above, for a counterclockwise rotor).
    static float torqueGeneratedBy(const rotor& r);
    /// Turns the body (kinematically) by amount * step degrees about its up axis.
    void applyTorque(float amount);

    // The loop steps (each reads its sensors, noisy, and advances its PID by one step).
    void yStabilization(float targetAltitude);
    /// Returns the wanted pitch.
    float zStabilization(float targetZ);
    /// Returns the wanted roll.
    float xStabilization(float targetX);
    void pitchStabilization(float idealPitch);
    void rollStabilization(float idealRoll);
    /// Returns the remaining heading error (half-turns, the short way round).
    float yawStabilization(float idealYaw);
    /// a - b for two headings in half-turns, the short way round: in -1..1.
    static float headingDifference(float a, float b);

    engine::Ref<Gyro> gyro;
    engine::Ref<Accelerometer> acc;
    engine::Ref<Barometer> bar;
    engine::Ref<GPS> gps;
    engine::Ref<Magnetometer> mag;
    engine::Ref<rotor> helixV1;
    engine::Ref<rotor> helixV2;
    engine::Ref<rotor> helixO1;
    engine::Ref<rotor> helixO2;
    // Empty until gains are installed (the defaults at start, or a gain source's).
    std::optional<PID> yawPID;
    std::optional<PID> rollPID;
    std::optional<PID> pitchPID;
    std::optional<PID> yPID;
    std::optional<PID> zPID;
    std::optional<PID> xPID;
    float idealPitch = 0.0f;
    float idealRoll = 0.0f;
    /// Half-turns.
    float idealYaw = 0.0f;
    /// Heading-relative horizontal offsets and an absolute height, world units.
    float targetX = 0.0f;
    float targetY = 10.0f;
    float targetZ = 0.0f;
    /// The chase point that the route follower places.
    engine::Ref<engine::Object> target;
    bool stayOnFixedPoint = false;
    /// Normalised power commands, 0 to 1; every loop adds to them, step after step, and the
    /// step ends by bringing them back into range (attitude before collective thrust).
    float pV1 = 0.0f;
    float pV2 = 0.0f;
    float pO1 = 0.0f;
    float pO2 = 0.0f;
    engine::Ref<lineDrawer> linedrawer;
    int ticket1 = 0;
    int ticket2 = 0;
    int ticket3 = 0;
    int ticket4 = 0;

    /// The flight log: a row per control step while recordFlight is set.
    flightLog dS;
    bool recordFlight = false;
    /// Below the desktop folder, without ".csv"; '\' or '/' join folder parts.
    std::string flightLogName = "flightLog";
    /// When set, the next frame writes the flight log and clears it.
    bool save = false;

private:
    /// The horizontal loop of one axis (x or z): position error, speed and acceleration along it.
    float axisStabilization(float target, float acceleration, float velocity, PID& pid);
    /// What a loop adds to the rotor commands in one step of the current length. The commands
    /// integrate the loop outputs step after step, so without this a shorter physics step would
    /// raise every loop's gain (the default gains were tuned at kReferenceStep). Steps longer
    /// than kReferenceStep add as much as one of kReferenceStep: the attitude loops feed back
    /// the rotors' effect within one step, and a larger addition per step takes them past
    /// their stability limit.
    float perStep(float u) const;
    /// The largest tilt set-point for the last measured height error: kMaxTilt near the
    /// target height, less and less as the drone is farther above or below it, so that a
    /// drone short of thrust climbs (or stops sinking) before it flies on.
    float tiltBound() const;
    float k(float instance, float fallback) const { return testing ? instance : fallback; }
    bool readyToFly();

    engine::Vec3 routePosition{0.0f};
    engine::Vec3 lookingAtPoint{0.0f};
    bool testing = false;
    float constVertVel = 0.0f;
    float constVertAcc = 0.0f;
    float constAxisVel = 0.0f;
    float constAxisAcc = 0.0f;
    float constYawVel = 0.0f;
    float constHorizVel = 0.0f;
    float constHorizAcc = 0.0f;
    /// Seconds to wait before the first control step.
    float startAfter = 0.1f;
    /// Height above its start, world units, at which the drone counts as airborne and attitude
    /// takes priority in the mix.
    static constexpr float kTakeOffHeight = 0.5f;
    std::optional<float> m_startHeight;
    bool m_airborne = false;
    /// |target height - measured height| of the last altitude step; large until the first.
    float m_altitudeError = 1e9f;
    bool m_reportedNotReady = false;
    bool m_reportedLogFull = false;
};

/// The flight controller's four rotors, for a sensor on the same object that measures attitude
/// from the rotors' positions. False, with an error naming the sensor, when the controller or a
/// rotor is missing; the sensor then disables itself.
bool takeControllerRotors(engine::Component& sensor, const char* sensorName, engine::Ref<rotor>& v1,
                          engine::Ref<rotor>& v2, engine::Ref<rotor>& o1, engine::Ref<rotor>& o2);
