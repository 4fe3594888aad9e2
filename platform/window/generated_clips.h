#pragma once
// Sounds made by code, for content that ships no sound files: short interface clicks and two
// music loops. Deterministic: the same samples on every run.
#include <memory>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace engine {

inline constexpr std::string_view kClickClip = "click";
inline constexpr std::string_view kTickClip = "tick";
inline constexpr std::string_view kTypingClip = "typing";
inline constexpr std::string_view kMenuMusicClip = "menu_music";
inline constexpr std::string_view kLevelMusicClip = "level_music";

/// Sample rate of the generated clips (mono).
inline constexpr int kGeneratedClipRate = 44100;

/// The generated clip of that name (one of the names above), or null for another name. The
/// music loops end where they begin, so looping them has no seam.
std::shared_ptr<const AudioClip> generateClip(std::string_view name);

/// Adds every generated clip whose name `clips` does not hold yet: a clip given by content
/// (from a file) always wins.
void addGeneratedClips(AudioClips& clips);

} // namespace engine
