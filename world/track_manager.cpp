/*
 * Runs a lap around the track's child gates, with waypointCounter as the one state that says which
 * gate is live. start() collects the gates, switches their detectors off, lights gate 0 and loads
 * the stored best lap. From then on each reported pass goes through PassedThroughThisPoint(),
 * which retires the live gate, advances the counter, lets LapTimerMethod() judge the new value,
 * and lights the next gates. The lap time itself is counted by the routine TrackLapTime(), which
 * LapTimerMethod() starts and stops. The array is filled by FindWayPoints() alone, so the methods
 * that work on gates need it to have run first.
 */
#include "world/track_manager.h"

#include <cmath>
#include <cstdio>

#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "platform/visual/light.h"
#include "platform/visual/material.h"
#include "platform/visual/renderer.h"

namespace {

constexpr std::string_view kDetector = "Detector";
constexpr std::string_view kNeonPipes = "NeonPipes";
constexpr std::string_view kLights = "lights";
constexpr std::string_view kSound = "sound";

} // namespace

// 64 characters hold even the largest float, which needs 39 digits, a sign, the point and two
// decimals. 12.5 gives "12.50 sec".
std::string TrackManager::FormatLapTime(float seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(seconds));
    return std::string(text) + " sec";
}

void TrackManager::awake() {
    if (transform().childCount() == 0)
        object().setActive(false);
}

// Scene name and object path together keep the records of several tracks apart. Renaming the scene
// or moving the track in the hierarchy changes the key, so the earlier record is no longer found.
std::string TrackManager::BestLapKey() const {
    return "BestLap " + world().scenes().activeSceneName() + "/" + object().path();
}

void TrackManager::start() {
    FindWayPoints();
    // Needs the array from FindWayPoints(). A detector left on elsewhere in the ring would count
    // as a pass of the live gate, because the reporting gate is not checked.
    DisableTriggers();
    waypointCounter = 0;
    ActivateNextWayPoint();
    engine::Preferences& prefs = world().preferences();
    if (const std::string key = BestLapKey(); prefs.hasKey(key)) {
        const float kept = prefs.getFloat(key, bestLapTime);
        // A stored value counts only if it is a finite, positive time better than the field's own:
        // against 999, a stored 45.5 is taken and 1200 is ignored.
        if (std::isfinite(kept) && kept > 0.0f && kept < bestLapTime) {
            bestLapTime = kept;
            if (engine::Text* best = bestLapTime_UI.get())
                best->setText(FormatLapTime(bestLapTime));
        }
    }
}

void TrackManager::FindWayPoints() {
    waypointArray.clear();
    for (engine::Transform* gate : transform().children())
        waypointArray.emplace_back(&gate->object());
}

// Null for an index outside the array and also for a reference that no longer yields an object, so
// callers test one result for both cases.
engine::Object* TrackManager::Gate(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= waypointArray.size())
        return nullptr;
    return waypointArray[static_cast<std::size_t>(index)].get();
}

// A missing part is logged and returned as null, and the caller then skips that part alone: a gate
// without "lights" still gets its pipes coloured.
engine::Object* TrackManager::GatePart(int index, std::string_view part) {
    engine::Object* gate = Gate(index);
    engine::Object* found = gate != nullptr ? gate->findChild(part) : nullptr;
    if (found == nullptr && part != kSound)
        world().log().error("TrackManager on \"" + object().path() + "\": gate " + std::to_string(index) +
                            (gate != nullptr ? " \"" + gate->path() + "\"" : std::string()) + " has no \"" +
                            std::string(part) + "\"");
    return found;
}

void TrackManager::SetDetector(int index, bool live) {
    if (engine::Object* detector = GatePart(index, kDetector))
        detector->setActive(live);
}

void TrackManager::Colour(int index, engine::Color color) {
    if (engine::Object* pipes = GatePart(index, kNeonPipes))
        if (auto* renderer = pipes->getComponent<engine::Renderer>()) {
            engine::Material& material = *renderer->material();
            material.setColor("_Color", color);
            material.setColor("_EmissionColor", color);
        }
    if (engine::Object* lights = GatePart(index, kLights))
        for (engine::Transform* child : lights->transform().children())
            if (auto* light = child->object().getComponent<engine::Light>())
                light->setColor(color);
}

void TrackManager::DisableTriggers() {
    // Goes by index because SetDetector() reports a gate without a detector by its number.
    for (int i = 0; i < static_cast<int>(waypointArray.size()); ++i)
        SetDetector(i, false);
}

void TrackManager::ActivateNextWayPoint() {
    SetDetector(waypointCounter, true);
    Colour(waypointCounter, activeWaypointColor);
    ActivateSecondNextWayPoint();
}

void TrackManager::ActivateSecondNextWayPoint() {
    const int count = static_cast<int>(waypointArray.size());
    if (count == 0)
        return;
    // The ring closes here: with 4 gates and gate 3 live, the next one is gate 0.
    const int next = waypointCounter + 1 < count ? waypointCounter + 1 : 0;
    // With a single gate the gate after the live one is itself: it stays live.
    if (next == waypointCounter)
        return;
    SetDetector(next, false);
    Colour(next, nextWaypointColor);
}

void TrackManager::DeactivateCurrentWayPoint() {
    SetDetector(waypointCounter, false);
    Colour(waypointCounter, inactiveWaypointColor);
}

// The argument is ignored: whichever gate reports, the live one is taken as passed.
void TrackManager::PassedThroughThisPoint(engine::Transform& /*_waypoint*/) {
    PassedThroughThisPoint();
}

void TrackManager::PassedThroughThisPoint() {
    if (waypointArray.empty())
        return;
    // Comes before the counter moves, since it acts on the gate the counter points at. With two
    // gates, the gate just greyed here is recoloured as the next one by ActivateNextWayPoint()
    // below.
    DeactivateCurrentWayPoint();
    waypointCounter += 1;
    if (waypointCounter >= static_cast<int>(waypointArray.size()))
        waypointCounter = 0;
    LapTimerMethod();
    ActivateNextWayPoint();
}

// Judges the counter after it has advanced. With 3 gates, passing gate 0 makes it 1 and starts the
// timer, passing gate 1 makes it 2 and does nothing, and passing gate 2 wraps it to 0 and
// completes the lap.
void TrackManager::LapTimerMethod() {
    if (waypointCounter == 1) {
        // A routine still running from before would add to lapTime alongside the new one, and the
        // lap would count double.
        stopRoutine(myMethod);
        myMethod = startRoutine(TrackLapTime());
        return;
    }
    if (waypointCounter != 0)
        return;
    // Raised before the comparison below, while bestLapTime still holds the earlier record.
    if (!onTrackManagerFinished.empty())
        onTrackManagerFinished.raise();
    stopRoutine(myMethod);
    myMethod = {};
    // An equal time is no new record and leaves the preferences untouched.
    if (lapTime < bestLapTime) {
        bestLapTime = lapTime;
        if (engine::Text* best = bestLapTime_UI.get())
            best->setText(FormatLapTime(lapTime));
        world().preferences().setFloat(BestLapKey(), bestLapTime);
    }
}

// Has no end of its own and runs until LapTimerMethod() stops it; lapTime then keeps the finished
// lap until the next start resets it.
engine::Routine TrackManager::TrackLapTime() {
    lapTime = 0.0f;
    while (true) {
        co_await engine::endOfFrame();
        lapTime += time().deltaTime();
        if (engine::Text* lap = lapTime_UI.get())
            lap->setText(FormatLapTime(lapTime));
    }
}

// Looks the parts up directly instead of through GatePart(), so a gate without lights is passed
// over without a log entry.
void TrackManager::LightRangeUpdate() {
    for (const engine::Ref<engine::Object>& gate : waypointArray)
        if (engine::Object* g = gate.get())
            if (engine::Object* lights = g->findChild(kLights))
                for (engine::Transform* child : lights->transform().children())
                    if (auto* light = child->object().getComponent<engine::Light>())
                        light->setRange(lightRange);
}

void TrackManager::WaypointSoundLevel() {
    for (const engine::Ref<engine::Object>& gate : waypointArray)
        if (engine::Object* g = gate.get())
            if (engine::Object* sound = g->findChild(kSound))
                if (auto* source = sound->getComponent<engine::AudioSource>())
                    source->setVolume(waypointSound);
}

// The new gate is not yet in waypointArray; FindWayPoints() has to run again before it takes part
// in the lap.
engine::Object* TrackManager::CreateWaypoint() {
    if (waypointPrefab.empty()) {
        world().log().error("TrackManager on \"" + object().path() + "\" has no gate template");
        return nullptr;
    }
    engine::Object& gate = waypointPrefab.instantiate(world(), &object());
    // Clears whatever placement the template carries, relative to the track it now hangs under.
    gate.transform().setLocalRotation(engine::quatIdentity());
    gate.transform().setLocalScale(engine::Vec3(1.0f));
    gate.transform().setLocalPosition(engine::Vec3(0.0f));
    return &gate;
}
