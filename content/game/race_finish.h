#pragma once
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

class LevelManager;

// A race level's end: a completed lap of the track wins the level 3 s later. The track's lap
// notification is shared by every track, so the level listens only while it is there.
class RaceFinish : public engine::Component {
public:
    engine::Ref<LevelManager> level;
    /// Laps to drive before the level ends.
    int laps = 1;

    void onEnable() override;
    void onDisable() override;
    void LapDone();

    int Laps() const { return done; }

private:
    engine::ListenerId listener;
    int done = 0;
};
