#pragma once

class PlayerSpanwer;

/// Registers the field world's operations by name ("TaskToDo.DeductActionTry",
/// "TrackManager.PassedThroughThisPoint", ...) for scene-wired event lists, buttons and
/// scripted runs, with the level's. Calling it again is harmless.
void registerWorldOperations();

/// The spawner's after-spawn calls: once the player exists, the first trigger action hands
/// itself to the spawner's path hook and the first checkpoint gets NavmeshPath().
void addPlayerSpawnCalls(PlayerSpanwer& spawner);
