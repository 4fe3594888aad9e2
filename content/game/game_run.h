#pragma once
// What a run of the game sets up before its first scene: the scenes, assets and operations,
// and a log line for every change of scene.
namespace engine {
class World;
}

namespace content {

/// registerGameScenes, then reportSceneChanges. The caller loads the launch scene.
void prepareGameRun(engine::World& world);

/// Logs "Scene "NAME" loaded" at the end of every frame on which another scene has become the
/// active one (the first scene included).
void reportSceneChanges(engine::World& world);

} // namespace content
