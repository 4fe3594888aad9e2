#pragma once

/// Registers the operations of the audio manager and the analytics reporter by name
/// ("AudioManager.Play_ClickButtonSound"), for scene-wired event lists and scripted runs.
/// Content calls it once before building scenes; calling it again is harmless.
void registerMetaOperations();
