#pragma once
#include <string>

namespace engine {
class World;
}

/// Registers the game's assets and every scene of the game with the world's scene registry,
/// and the game's named operations with the operation registry.
void registerGameScenes(engine::World& world);

/// The scene the game starts on.
inline const std::string kLaunchScene = "Splash";
/// The main-menu scene.
inline const std::string kMenuScene = "Menu";
