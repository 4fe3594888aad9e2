#pragma once
#include <string>

namespace engine {

/// An off-screen picture a camera draws into instead of the screen (a minimap, a mirror, a
/// map's picture); the window's renderer makes the pixels and the interface shows them
/// through a sprite that refers to it (Sprites::addRenderTexture).
struct RenderTexture {
    std::string name = {};
    /// Pixels, 1 or more.
    int width = 256;
    int height = 256;
};

} // namespace engine
