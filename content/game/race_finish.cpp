/*
 * Counts lap notifications while enabled and completes the level when the count reaches `laps`.
 */
#include "content/game/race_finish.h"

#include "level/level_manager.h"
#include "world/track_manager.h"

void RaceFinish::onEnable() {
    listener = TrackManager::onTrackManagerFinished.add(*this, &RaceFinish::LapDone);
}

void RaceFinish::onDisable() {
    TrackManager::onTrackManagerFinished.remove(listener);
    listener = {};
}

void RaceFinish::LapDone() {
    // An exact match, so later laps do not complete it again.
    if (++done != laps)
        return;
    if (LevelManager* l = level.get())
        l->LevelComplete(3.0f);
}
