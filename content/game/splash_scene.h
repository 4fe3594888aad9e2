#pragma once

namespace engine {
class World;
}
class AudioManager;

namespace content {

/// How long the splash shows before the main menu starts loading, seconds.
inline constexpr float kSplashDelaySeconds = 1.0f;

/// The game's audio manager with its clips and sources, as the splash holds it.
AudioManager& createGameAudioManager(engine::World& world);

/// The splash scene: the progress-record controller with the default data, the audio manager,
/// the analytics reporter (all three kept across scenes), and the splash with its loading
/// panel, which loads the main menu.
void buildSplashScene(engine::World& world);

} // namespace content
