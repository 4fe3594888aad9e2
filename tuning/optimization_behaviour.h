#pragma once
// The base of one experiment drone of a tuner: its gains, its life (age against a life time),
// its leash to the route, and the bookkeeping of its score (how far its route point moved,
// and how far it kept from it). It sits on the drone's root next to the flight controller and
// the route tracker, and as a gain source it installs the drone's gains itself.
#include <optional>
#include <span>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "sim/gain_source.h"
#include "sim/pid.h"

class OptimizationManager;
class droneMovementController;
class WaypointProgressTracker;

class OptimizationBehaviour : public GainSource {
public:
    virtual float fitness() = 0;
    /// The drone's gain vector.
    virtual std::vector<float> getKeys() = 0;
    /// Gives the drone the gains `ks` and its own copy of the circuit `waypoint`.
    virtual void setKeys(std::span<const float> ks, const engine::Template& waypoint) = 0;
    /// Gives the drone its first gains and its own copy of the circuit `waypoint`.
    virtual void setInitialKs(const engine::Template& waypoint) = 0;

    /// id = idNr, then idNr + 1.
    void setID();
    int getID() const { return id; }
    /// With `b`, switches off the drone's child "Body" and the mesh drawing of its children at
    /// positions 1, 0, 4 and 3 (the rotors).
    void hideBody(bool b);
    /// Seconds lived.
    float getAge() const { return age; }
    void setLifeTime(float lt) { lifeTime = lt; }
    void setFather(OptimizationManager* om);
    /// Older than its life time.
    bool isOldDead() const { return age > lifeTime; }
    /// Farther than maxDistance from its route point, or below height 1.
    bool hasToBeKilled() const;
    /// The start of the drone's life: a new id, the body hidden or not, the life time, the
    /// controller found, and the first route point.
    void startOperations(float lifeTime, bool hidebody, engine::Vec3 routePos);
    /// Once per frame with the current route point: ages the drone and adds the frame's
    /// route progress and distance from the route to the score.
    void updateOperations(engine::Vec3 routePos);
    /// Installs the gain vector `myVals` (at least 24 values) into the drone's controller and
    /// gives the route tracker a copy of `waypointCircuit` made at the drone's position +
    /// (2, 6, 2). A short vector is refused with an error in the log and installs nothing.
    void writeKeysOnDMC(std::span<const float> myVals, const engine::Template& waypointCircuit);

    // The controllers built from the drone's gain vector (copies of those installed).
    std::optional<PID> yawPID;
    std::optional<PID> rollPID;
    std::optional<PID> pitchPID;
    std::optional<PID> yPID;
    std::optional<PID> zPID;
    std::optional<PID> xPID;
    int id = 0;
    /// The next drone number; grows over the whole run.
    inline static int idNr = 1;
    /// Seconds.
    float age = 0.0f;
    /// Seconds allowed.
    float lifeTime = 0.0f;
    /// The leash to the route point, world units.
    float maxDistance = 10.0f;
    engine::Ref<OptimizationManager> father;
    engine::Ref<droneMovementController> dmc;
    engine::Ref<WaypointProgressTracker> wpt;
    /// The drone's own copy of the circuit.
    engine::Ref<engine::Object> spawnedWaypoint;
    engine::Vec3 lastroutePosition{0.0f};
    engine::Vec3 routePosition{0.0f};
    /// Route length travelled: the sum of the route point's moves, world units.
    float distanceMade = 0.0f;
    /// The per-frame sum of the drone's distance from its route point (not weighted by time).
    float accumulatedDistanceFromRoutePosition = 0.0f;

protected:
    /// Finds the controller and the route tracker on the drone (once); false, with an error in
    /// the log, when one is missing.
    bool findDrone();
    /// The route tracker's current route point (the drone's position when it has none).
    engine::Vec3 currentRoutePosition();
    /// Removes the circuit copy and the drone (at the end of the frame).
    void removeDrone();

private:
    bool m_reportedMissing = false;
};
