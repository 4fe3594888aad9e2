#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/service.h"
#include "platform/visual/texture_readback.h"
#include "platform/window/font.h"
#include "platform/window/gl_api.h"
#include "platform/window/screenshot.h"
#include "platform/window/ui_painter.h"

namespace engine {

class Camera;
class Environment;
class Light;
struct Mesh;
struct Sprite;

/// What the last frame drew.
struct FrameStats {
    int cameras = 0;
    /// A full-screen dimmer mixed into the stretch and the interface beneath it, not drawn.
    bool dimmerFolded = false;
    /// Mesh draws of the cameras' views (shadow maps not counted).
    int meshes = 0;
    /// Meshes left out because no camera (or shadow map) could see them.
    int culled = 0;
    /// Mesh draws into shadow maps.
    int shadowCasters = 0;
    /// Triangles handed to the GL by the mesh draws: of the cameras that draw on the screen, of
    /// those that draw into a texture (a minimap), and of the shadow maps.
    int triangles = 0;
    int textureTriangles = 0;
    int shadowTriangles = 0;
    int lines = 0;
    int particles = 0;
    int uiTriangles = 0;
    int glyphs = 0;
    /// Every draw call of the frame: shadow maps, cameras, sky, interface.
    int drawCalls = 0;
    /// Samples per pixel of the 3D view, and its resolution against the screen's.
    int multisamples = 1;
    float renderScale = 1.0f;
};

/// Draws the world at the end of every frame, once attached to a GL context: first the cameras
/// that draw into a RenderTexture, then the others by depth, each a view of the mesh renderers
/// lit by the sun (with a filtered shadow map), a hemisphere of ambient light and up to four
/// point or spot lights, fading into the scene's fog (see Environment), with the line renderers
/// and the particles; then the interface canvases on top. Lighting is worked in linear space
/// and written out as sRGB. The quality level (QualitySettings) chooses the shadow map, the
/// multisampling and the 3D view's resolution. The frame goes into a framebuffer of the
/// display's size, which the window shows and screenshots read (world.service<Screenshot>()
/// is pointed at it). Reach it with world.service<FrameRenderer>(); without a context
/// (headless) it draws nothing.
class FrameRenderer : public Service, public FrameSource, public RenderTextureSource {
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
    /// Most samples per pixel the context offers for multisampling (1: none).
    int maxMultisamples() const { return m_maxSamples; }
    /// What the last frame's cameras drew into `texture`, upright RGBA (rows from the top);
    /// false when no camera has drawn into it yet.
    bool readRenderTexture(const RenderTexture& texture, int& width, int& height,
                           std::vector<std::uint8_t>& rgbaTopDown) override;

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
    /// A framebuffer with its colour (a renderbuffer, or a texture to sample) and depth.
    struct Target {
        unsigned fbo = 0;
        unsigned color = 0;
        unsigned depth = 0;
        int width = 0;
        int height = 0;
        int samples = 1;
        bool colorTexture = false;
    };
    struct RenderTarget {
        std::weak_ptr<const RenderTexture> owner;
        Target target;
        bool drawn = false;
    };
    struct ShadowView;
    struct SceneLists;

    bool makeTarget(Target& target, int width, int height, int samples, bool colorTexture);
    void freeTarget(Target& target);
    bool makeShadowMap(int size);
    void drawCamera(const Camera& camera, const SceneLists& lists, const Target& target, bool shadows);
    bool drawShadowMap(const Camera& camera, const SceneLists& lists, ShadowView& view);
    void drawSky(const Mat4& viewProjection, const Environment* environment);
    // Lays the interface out and turns it into triangles; finds a dimmer that can be folded
    // into the stretch of the 3D view and the interface beneath it (see m_fold).
    void paintInterface();
    void drawInterface();
    const GpuMesh& gpuMesh(const std::shared_ptr<const Mesh>& mesh);
    unsigned spriteTexture(const std::shared_ptr<const Sprite>& sprite, bool& flipped);
    RenderTarget* renderTarget(const std::shared_ptr<RenderTexture>& texture);
    void uploadFontAtlases();
    void purgeCaches();
    void freeAll();

    const GlApi* m_gl = nullptr;
    FontLibrary m_fonts;
    UiPainter m_painter;
    // A full-screen see-through box of plain colour over the interface (a popup's dimmer): when
    // the 3D view is stretched by drawing, the stretch and every interface triangle before the
    // box mix its colour in as they are drawn, and the box itself is not drawn, which spares a
    // blend over every pixel of the frame. Blending is linear, so the picture is the same.
    struct Fold {
        std::size_t vertex = 0;
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    };
    std::optional<Fold> m_fold;
    bool m_folded = false;
    FrameStats m_stats;
    int m_maxSamples = 1;

    // The frame as shown (display size, one sample), the 3D view when it is drawn at another
    // resolution or multisampled, and the resolved copy of a multisampled view at a lower one.
    Target m_frame;
    Target m_scene;
    Target m_resolve;
    int m_width = 0;
    int m_height = 0;
    bool m_drawn = false;

    unsigned m_shadowFbo = 0;
    unsigned m_shadowTexture = 0;
    unsigned m_noShadowTexture = 0;
    int m_shadowSize = 0;

    /// The lit program for each way of filtering the shadow (none, 1, 4, 9 lookups), each
    /// without and with point and spot lights.
    std::array<unsigned, 8> m_litPrograms{};
    unsigned m_shadowProgram = 0;
    unsigned m_unlitProgram = 0;
    unsigned m_uiProgram = 0;
    unsigned m_uiPlainProgram = 0;
    unsigned m_skyProgram = 0;
    unsigned m_stretchProgram = 0;
    unsigned m_dynamicVao = 0;
    unsigned m_dynamicVbo = 0;
    unsigned m_uiVao = 0;
    unsigned m_uiVbo = 0;
    unsigned m_emptyVao = 0;
    unsigned m_whiteTexture = 0;

    std::unordered_map<const Mesh*, GpuMesh> m_meshes;
    std::unordered_map<const Sprite*, GpuTexture> m_textures;
    std::unordered_map<const RenderTexture*, RenderTarget> m_renderTargets;
    std::vector<unsigned> m_fontTextures;
    std::vector<int> m_fontRevisions;
    bool m_fallbacksLoaded = false;
    std::int64_t m_frames = 0;
    std::vector<float> m_scratch;
};

} // namespace engine
