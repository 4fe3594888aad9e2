/*
 * Passes a read on to the attached source; without one it returns false, leaving the outputs
 * untouched.
 */
#include "platform/visual/texture_readback.h"

namespace engine {

bool TextureReadback::read(const RenderTexture& texture, int& width, int& height,
                           std::vector<std::uint8_t>& rgbaTopDown) {
    return m_source != nullptr && m_source->readRenderTexture(texture, width, height, rgbaTopDown);
}

} // namespace engine
