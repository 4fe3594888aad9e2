#pragma once
// Reading back what cameras drew into render textures (pictures made from a 3D view, kept as
// files). Only a window's renderer can: headless, nothing is drawn, and a reader says so.
#include <cstdint>
#include <vector>

#include "platform/core/render_texture.h"
#include "platform/core/service.h"

namespace engine {

/// What reads a render texture's pixels: the window's renderer, or a test's fake.
class RenderTextureSource {
public:
    virtual ~RenderTextureSource() = default;
    /// What the last frame's cameras drew into `texture`, upright RGBA (rows from the top);
    /// false when no camera has drawn into it yet.
    virtual bool readRenderTexture(const RenderTexture& texture, int& width, int& height,
                                   std::vector<std::uint8_t>& rgbaTopDown) = 0;
};

/// Reach it with world.service<TextureReadback>(). The renderer points it at itself while it
/// is attached to a GL context.
class TextureReadback : public Service {
public:
    using Service::Service;

    /// A camera's drawing can be read back (a renderer is attached).
    bool available() const { return m_source != nullptr; }
    /// As RenderTextureSource::readRenderTexture; false without a source too.
    bool read(const RenderTexture& texture, int& width, int& height, std::vector<std::uint8_t>& rgbaTopDown);

    void setSource(RenderTextureSource* source) { m_source = source; }

private:
    RenderTextureSource* m_source = nullptr;
};

} // namespace engine
