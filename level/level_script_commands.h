#pragma once
// The level's commands for scripted runs (farm --headless --script FILE), beside the menus':
//   steer-to PATH SECONDS        drives the spawned player (@player) by a player's own inputs
//                                along the navigation mesh's route to the object at PATH; fails
//                                within SECONDS of game time, or once it makes no headway, with
//                                where it stuck
//   expect-distance PATH PATH MIN MAX
//                                the distance between two objects' positions lies in [MIN, MAX]
//   expect-field Owner.member... VALUE
//                                also reads the level's members: HudMenuManager, PlayerSpanwer,
//                                GameplayMenuManager, LevelManager, GameOverMenuManager, ... (the
//                                first of that type in the scene; HudMenuManager is its instance),
//                                following references ("HudMenuManager.gameplayMenu.harvesterState");
//                                objects read as their path or none, enumerations as member names.
// In a PATH, "@player" is the spawned player ("@player/MinimapCamera" a child of it).

namespace engine {
class ScriptRunner;
}

void addLevelScriptCommands(engine::ScriptRunner& runner);
