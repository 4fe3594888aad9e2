#pragma once
#include <string>

namespace engine {
class World;
}

/// Registers every scene of the game with the world's scene registry.
void registerGameScenes(engine::World& world);

/// The scene the game starts on.
inline const std::string kLaunchScene = "Splash";
