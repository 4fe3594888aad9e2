#pragma once
// The live progress record as the level's screens reach it: through the progress-record
// controller, which a level scene may lack (then nothing is read, changed or saved).
struct PlayerData;

/// The live record, or null without a controller.
PlayerData* LiveRecord();
/// Writes the live record; false (with nothing written) without a controller.
bool SaveRecord();
