#pragma once
// The meta-game's sounds and music through the long-lived audio manager; each call is skipped
// while none exists, so every scene also runs without it.

/// The button-click sound.
void PlayButtonClick();
