#pragma once
// The menus' sounds go through the long-lived audio manager when there is one; every scene
// also runs without it, so each call is skipped while none exists.
#include <memory>

namespace engine {
struct AudioClip;
}

/// The button-click sound.
void PlayClickSound();
/// Restarts the menu music from the beginning.
void PlayMenuMusic();
/// Restarts the level music from the beginning.
void PlayLevelMusic();
/// Plays `clip` once on the manager's sound-effect source, over whatever it plays.
void PlaySoundOnce(const std::shared_ptr<const engine::AudioClip>& clip);
