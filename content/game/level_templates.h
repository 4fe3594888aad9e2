#pragma once
// A map's level templates, "Level (1)" ... "Level (n)", built from its layout. Object paths below
// a level's root (which carries the LevelManager):
//   SpawnPoint                 where the player starts, facing its heading
//   WorkSite                   the route's destination, a minimap item and the beacon (Beacon)
//   Talks/Talk <k>             a conversation's trigger volume (DialogueTrigger), from 1; a
//                              cut-scene conversation holds its shot (Shot, DialogueCinematic)
//   Cinematic                  the opening cut scene (LevelCinematic), in levels that have one
//   World                      the level's own field work (level_work.h)
#include <cstddef>
#include <memory>
#include <string>

#include "content/game/map_layout.h"
#include "platform/core/template.h"

namespace content {

/// "Level (" n ")".
std::string levelTemplateName(int number);

/// The template of level `index` (from 0) of `map`, which it keeps.
engine::Template makeLevelTemplate(std::shared_ptr<const MapLayout> map, std::size_t index);

/// Seconds the opening cut scene lasts.
inline constexpr float kCutsceneSeconds = 5.0f;
/// Seconds from a conversation's end event to the level end.
inline constexpr float kTalkLevelEndDelay = 3.0f;

} // namespace content
