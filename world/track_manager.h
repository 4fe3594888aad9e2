#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/template.h"
#include "world/track_manager_status.h"

namespace engine {
class Text;
class Transform;
} // namespace engine

// A ring of checkpoint gates (the track's children, in order), passed one after another. One
// gate is live at a time (its detector on, lit in the active colour), the one after it lit in
// the next colour, passed ones in the inactive colour. Passing gate 0 starts the lap timer,
// passing the last gate completes the lap.
//
// A gate carries the children "Detector" (the pass detector, a trigger volume), "NeonPipes"
// (a mesh whose first material takes "_Color" and "_EmissionColor"), "lights" (children with
// lights) and optionally "sound" (an audio source).
class TrackManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> waypointArray;
    engine::Color inactiveWaypointColor{0.3f, 0.3f, 0.3f, 1.0f};
    engine::Color nextWaypointColor{1.0f, 0.8f, 0.1f, 1.0f};
    engine::Color activeWaypointColor{0.1f, 1.0f, 0.3f, 1.0f};
    /// Range given to every gate light by LightRangeUpdate().
    float lightRange = 10.0f;
    /// Volume given to every gate sound by WaypointSoundLevel().
    float waypointSound = 0.2f;
    /// Seconds: the best completed lap (999 until one is).
    float bestLapTime = 999.0f;
    /// Seconds: the running or last lap.
    float lapTime = 0.0f;
    engine::Ref<engine::Text> bestLapTime_UI;
    engine::Ref<engine::Text> lapTime_UI;
    /// New gates made by CreateWaypoint().
    engine::Template waypointPrefab;
    /// Raised at every completed lap.
    static inline TrackManagerStatus onTrackManagerFinished;

    /// A track without gates deactivates itself.
    void awake() override;
    void start() override;

    /// The live gate is passed (whichever detector reports).
    void PassedThroughThisPoint(engine::Transform& _waypoint);
    /// As above, for wiring by name.
    void PassedThroughThisPoint();
    void ActivateNextWayPoint();
    void ActivateSecondNextWayPoint();
    void DeactivateCurrentWayPoint();
    void LapTimerMethod();
    void FindWayPoints();
    void DisableTriggers();
    void LightRangeUpdate();
    void WaypointSoundLevel();
    /// A new gate from waypointPrefab as the track's last child, at the track's origin.
    engine::Object* CreateWaypoint();
    engine::Routine TrackLapTime();

    int WaypointCounter() const { return waypointCounter; }
    bool LapRunning() const { return isRoutineRunning(myMethod); }
    /// The best lap is kept in the preferences under this key.
    std::string BestLapKey() const;

    /// Seconds with two decimals and " sec": "12.34 sec".
    static std::string FormatLapTime(float seconds);

private:
    engine::Object* Gate(int index) const;
    engine::Object* GatePart(int index, std::string_view part);
    void Colour(int index, engine::Color color);
    void SetDetector(int index, bool live);

    int waypointCounter = 0;
    engine::RoutineId myMethod;
};
