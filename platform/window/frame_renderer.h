#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/service.h"
#include "platform/window/font.h"
#include "platform/window/gl_api.h"
#include "platform/window/screenshot.h"
#include "platform/window/ui_painter.h"

namespace engine {

class Camera;
struct Mesh;
struct Sprite;

/// What the last frame drew.
struct FrameStats {
    int cameras = 0;
    int meshes = 0;
    int lines = 0;
    int particles = 0;
    int uiTriangles = 0;
    int glyphs = 0;
    int drawCalls = 0;
};

/// Draws the world at the end of every frame, once attached to a GL context: each camera's
/// view (by depth; cameras with a target texture are left out) of the mesh renderers lit by
/// the sun and up to four point or spot lights, the line renderers and the particles, then the
/// interface canvases on top. The frame goes into a framebuffer of the display's size, which
/// the window shows and screenshots read (world.service<Screenshot>() is pointed at it).
/// Reach it with world.service<FrameRenderer>(); without a context (headless) it draws nothing.
class FrameRenderer : public Service, public FrameSource {
public:
    explicit FrameRenderer(World& world);
    ~FrameRenderer() override;

    /// Starts drawing with the current context through `gl` (which must outlive the
    /// attachment), with the fonts of `fontFolder`. False, with the reason in `error`, when a
    /// shader or framebuffer cannot be made. A font that cannot be read is only reported in the
    /// log: texts are then not drawn.
    bool attach(const GlApi& gl, const std::string& fontFolder, std::string& error);
    /// Frees the GL objects; the context must still be current.
    void detach();
    bool attached() const { return m_gl != nullptr; }

    /// Draws one frame now (also what endOfFrame does).
    void drawFrame();
    /// Copies the last frame onto the window's framebuffer of that size (pixels), stretched.
    void present(int width, int height);
    const FrameStats& stats() const { return m_stats; }
    FontLibrary& fonts() { return m_fonts; }

    void endOfFrame() override;
    bool readFrame(int& width, int& height, std::vector<std::uint8_t>& rgbaBottomUp) override;

private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> owner;
        unsigned vao = 0;
        unsigned vbo = 0;
        unsigned ibo = 0;
        int indexCount = 0;
    };
    struct GpuTexture {
        std::weak_ptr<const Sprite> owner;
        unsigned texture = 0;
    };
    struct SceneLists;

    bool makeFramebuffer(int width, int height);
    void drawCamera(const Camera& camera, const SceneLists& lists);
    void drawSky(const Mat4& viewProjection);
    void drawInterface();
    const GpuMesh& gpuMesh(const std::shared_ptr<const Mesh>& mesh);
    unsigned spriteTexture(const std::shared_ptr<const Sprite>& sprite);
    void uploadFontAtlases();
    void purgeCaches();
    void freeAll();

    const GlApi* m_gl = nullptr;
    FontLibrary m_fonts;
    UiPainter m_painter;
    FrameStats m_stats;

    unsigned m_framebuffer = 0;
    unsigned m_colorBuffer = 0;
    unsigned m_depthBuffer = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_drawn = false;

    unsigned m_litProgram = 0;
    unsigned m_litLightsProgram = 0;
    unsigned m_unlitProgram = 0;
    unsigned m_uiProgram = 0;
    unsigned m_skyProgram = 0;
    unsigned m_dynamicVao = 0;
    unsigned m_dynamicVbo = 0;
    unsigned m_uiVao = 0;
    unsigned m_uiVbo = 0;
    unsigned m_emptyVao = 0;
    unsigned m_whiteTexture = 0;

    std::unordered_map<const Mesh*, GpuMesh> m_meshes;
    std::unordered_map<const Sprite*, GpuTexture> m_textures;
    std::vector<unsigned> m_fontTextures;
    std::vector<int> m_fontRevisions;
    bool m_fallbacksLoaded = false;
    std::int64_t m_frames = 0;
    std::vector<float> m_scratch;
};

} // namespace engine
