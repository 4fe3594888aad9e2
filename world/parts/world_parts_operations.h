#pragma once

namespace engine {
class World;
}

/// Registers the operations of the parts by name ("DroneObjects.BucketOn"), for scene-wired
/// event lists and scripted runs. Calling it again is harmless.
void registerWorldPartsOperations();

/// The parts' assets (the path line's material) in the world's resources.
void registerWorldPartsAssets(engine::World& world);
