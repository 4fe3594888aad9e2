#pragma once
// A small level scene for the level's tests, built the way the level scenes are: a HUD with
// every panel, a spawner with a farmer, the five vehicles and two rigs, a loader with the five
// crop fields, a walkable ground with its navigation mesh, and level templates made from
// specs. The record, audio manager and analytics reporter are made once and kept across
// scenes, as the splash makes them.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "state/enums.h"
#include "state/player_data.h"

namespace engine {
class Object;
class World;
} // namespace engine

namespace leveltest {

inline const std::string kLevelScene = "Farm Level";
inline const std::string kMenuScene = "Menu";
inline const std::string kLevelMusic = "level music";
inline const std::string kMenuMusic = "menu music";
inline const std::string kClick = "click";
inline const std::string kTyping = "typing";

/// One level template.
struct LevelSpec {
    LevelType levelType = LevelType::ThirdPerson;
    VehicleType vehicleType = VehicleType::Tractor;
    Cinematics cinematics = Cinematics::No;
    FieldType fieldType = FieldType::Wheat;
    bool hasTrailor = false;
    engine::Vec3 spawn{0.0f, 0.0f, -10.0f};
    /// Adds the level's own objects below its root (dialogue triggers, goals, ...).
    std::function<void(engine::Object& root)> extra = {};
};

/// Two maps of three levels; map 0 open with its first level, map 1 locked.
DefaultPlayerDataValues testDefaults();

/// The clips, the record's controller (reading or first writing the save file), the audio
/// manager and the analytics reporter, all kept across scenes.
void createLongLived(engine::World& world);

/// Registers kLevelScene (built with `levels` as its templates "Level (1)" ...) and kMenuScene.
/// `farmers` farmer templates are offered.
void registerScenes(engine::World& world, const std::vector<LevelSpec>* levels, int farmers = 2);

} // namespace leveltest
