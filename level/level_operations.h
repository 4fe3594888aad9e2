#pragma once

/// Registers the level's operations by name ("HudMenuManager.StartLevel",
/// "GameOverMenuManager.OnClick_Next", ...) for wired buttons, event lists, animation events
/// and scripted runs. Operations that take objects or enumerations are called by code, not
/// wired. Calling it again is harmless.
void registerLevelOperations();
