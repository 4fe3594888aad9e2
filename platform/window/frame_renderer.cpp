#include "platform/window/frame_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/display.h"
#include "platform/core/world.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/ui_system.h"
#include "platform/visual/camera.h"
#include "platform/visual/light.h"
#include "platform/visual/line_renderer.h"
#include "platform/visual/mesh.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/particle_system.h"

namespace engine {

namespace {

// Shaders keep to what GLSL ES 3.00 also takes; only the version line differs.

// The sun and the ambient light are worked out per vertex (software GL fills pixels slowly,
// and the primitives have smooth normals); point and spot lights per pixel, in a second
// program used only while such a light is near.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLight;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vLight = uAmbient + uSunColor * max(dot(vNormal, -uSunDirection), 0.0);
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(
uniform vec4 uColor;
uniform vec3 uEmission;
in vec3 vNormal;
in vec3 vWorld;
in vec3 vLight;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(uColor.rgb * vLight + uEmission, uColor.a);
}
)";

constexpr const char* kLitLightsFragment = R"(
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLightCount;
uniform vec4 uLightPosition[4];  // xyz, w: range
uniform vec4 uLightColor[4];     // rgb times intensity, w: cosine of a spot's half angle, -2 for a point
uniform vec4 uLightDirection[4]; // the way a spot shines
in vec3 vNormal;
in vec3 vWorld;
in vec3 vLight;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 light = vLight;
    for (int i = 0; i < 4; ++i) {
        if (i >= uLightCount)
            break;
        vec3 toLight = uLightPosition[i].xyz - vWorld;
        float distance = length(toLight);
        vec3 l = toLight / max(distance, 0.0001);
        float fade = clamp(1.0 - distance / max(uLightPosition[i].w, 0.0001), 0.0, 1.0);
        fade *= fade;
        if (uLightColor[i].w > -1.5)
            fade *= smoothstep(uLightColor[i].w, uLightColor[i].w + 0.05, dot(-l, uLightDirection[i].xyz));
        light += uLightColor[i].rgb * max(dot(n, l), 0.0) * fade;
    }
    fragColor = vec4(uColor.rgb * light + uEmission, uColor.a);
}
)";

constexpr const char* kUnlitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kUnlitFragment = R"(
uniform int uRound;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float a = vColor.a;
    if (uRound == 1) {
        float r = length(vUv * 2.0 - 1.0);
        a *= 1.0 - smoothstep(0.6, 1.0, r);
    }
    if (a <= 0.0)
        discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(
uniform sampler2D uTexture;
uniform int uCoverage;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uCoverage == 1)
        t = vec4(1.0, 1.0, 1.0, t.r);
    fragColor = vColor * t;
}
)";

// A triangle over the whole viewport; the sky's colour follows the view direction's height.
// The direction is linear across the screen, so the vertices work it out.
constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
layout(location = 0) out vec4 fragColor;
void main() {
    float h = normalize(vDirection).y;
    vec3 zenith = vec3(0.28, 0.50, 0.82);
    vec3 horizon = vec3(0.78, 0.86, 0.93);
    vec3 ground = vec3(0.40, 0.38, 0.34);
    vec3 c = h >= 0.0 ? mix(horizon, zenith, sqrt(h)) : mix(horizon, ground, sqrt(-h));
    fragColor = vec4(c, 1.0);
}
)";

struct UnlitVertex {
    float x, y, z;
    float u, v;
    std::uint8_t r, g, b, a;
};

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

UnlitVertex unlit(Vec3 p, float u, float v, Color c) {
    return {p.x, p.y, p.z, u, v, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

const Vec3 kAmbient{0.38f, 0.40f, 0.45f};
const Vec3 kAmbientWithoutSun{0.75f, 0.75f, 0.78f};
constexpr std::string_view kEmission = "_EmissionColor";

unsigned compileShader(const GlApi& gl, GLenum type, const char* body, std::string& error) {
    const GLuint shader = gl.glCreateShader(type);
    const std::array<const char*, 2> sources{glslVersionLine(), body};
    gl.glShaderSource(shader, 2, sources.data(), nullptr);
    gl.glCompileShader(shader);
    GLint ok = 0;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        std::array<char, 2048> log{};
        gl.glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("a shader does not compile: ") + log.data();
        gl.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

unsigned linkProgram(const GlApi& gl, const char* vertex, const char* fragment, std::string& error) {
    const unsigned vs = compileShader(gl, GL_VERTEX_SHADER, vertex, error);
    if (vs == 0)
        return 0;
    const unsigned fs = compileShader(gl, GL_FRAGMENT_SHADER, fragment, error);
    if (fs == 0) {
        gl.glDeleteShader(vs);
        return 0;
    }
    const GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, vs);
    gl.glAttachShader(program, fs);
    gl.glLinkProgram(program);
    gl.glDeleteShader(vs);
    gl.glDeleteShader(fs);
    GLint ok = 0;
    gl.glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        std::array<char, 2048> log{};
        gl.glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("a shader program does not link: ") + log.data();
        gl.glDeleteProgram(program);
        return 0;
    }
    return program;
}

GLint uniform(const GlApi& gl, unsigned program, const char* name) {
    return gl.glGetUniformLocation(program, name);
}

void setMatrix(const GlApi& gl, unsigned program, const char* name, const Mat4& m) {
    gl.glUniformMatrix4fv(uniform(gl, program, name), 1, GL_FALSE, glm::value_ptr(m));
}

} // namespace

struct FrameRenderer::SceneLists {
    std::vector<const MeshRenderer*> meshes;
    std::vector<const LineRenderer*> lines;
    std::vector<const ParticleSystem*> particles;
    std::vector<const Light*> lights; // point and spot
    const Light* sun = nullptr;
};

FrameRenderer::FrameRenderer(World& world) : Service(world) {}

// The window detaches the renderer before its context goes; a renderer still attached when
// its world goes has lost the context with the window, and touches no GL object.
FrameRenderer::~FrameRenderer() = default;

bool FrameRenderer::attach(const GlApi& gl, const std::string& fontFolder, std::string& error) {
    if (m_gl != nullptr)
        detach();
    m_gl = &gl;
    m_litProgram = linkProgram(gl, kLitVertex, kLitFragment, error);
    if (m_litProgram != 0)
        m_litLightsProgram = linkProgram(gl, kLitVertex, kLitLightsFragment, error);
    if (m_litLightsProgram != 0)
        m_unlitProgram = linkProgram(gl, kUnlitVertex, kUnlitFragment, error);
    if (m_unlitProgram != 0)
        m_uiProgram = linkProgram(gl, kUiVertex, kUiFragment, error);
    if (m_uiProgram != 0)
        m_skyProgram = linkProgram(gl, kSkyVertex, kSkyFragment, error);
    if (m_skyProgram == 0) {
        detach();
        return false;
    }

    gl.glGenVertexArrays(1, &m_dynamicVao);
    gl.glGenBuffers(1, &m_dynamicVbo);
    gl.glBindVertexArray(m_dynamicVao);
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_dynamicVbo);
    gl.glEnableVertexAttribArray(0);
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UnlitVertex),
                             reinterpret_cast<void*>(offsetof(UnlitVertex, x)));
    gl.glEnableVertexAttribArray(1);
    gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UnlitVertex),
                             reinterpret_cast<void*>(offsetof(UnlitVertex, u)));
    gl.glEnableVertexAttribArray(2);
    gl.glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UnlitVertex),
                             reinterpret_cast<void*>(offsetof(UnlitVertex, r)));

    gl.glGenVertexArrays(1, &m_uiVao);
    gl.glGenBuffers(1, &m_uiVbo);
    gl.glBindVertexArray(m_uiVao);
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    gl.glEnableVertexAttribArray(0);
    gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                             reinterpret_cast<void*>(offsetof(UiVertex, x)));
    gl.glEnableVertexAttribArray(1);
    gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                             reinterpret_cast<void*>(offsetof(UiVertex, u)));
    gl.glEnableVertexAttribArray(2);
    gl.glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                             reinterpret_cast<void*>(offsetof(UiVertex, r)));

    gl.glGenVertexArrays(1, &m_emptyVao);
    gl.glBindVertexArray(0);

    const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
    gl.glGenTextures(1, &m_whiteTexture);
    gl.glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    std::string fontError;
    if (!m_fonts.loaded() && !m_fonts.load(fontFolder, fontError)) {
        world().log().error("Texts are not drawn: " + fontError);
    } else {
        if (!fontError.empty())
            world().log().error(fontError);
        if (!m_fallbacksLoaded) {
            m_fallbacksLoaded = true;
            std::string fallbackError;
            m_fonts.loadFallbacks(FontLibrary::defaultFallbackFolder(), fallbackError);
            if (!fallbackError.empty())
                world().log().error("Texts in some scripts fall back to the replacement glyph: " +
                                    fallbackError);
        }
    }

    world().service<Screenshot>().setSource(this);
    return true;
}

void FrameRenderer::freeAll() {
    const GlApi& gl = *m_gl;
    for (unsigned* program :
         {&m_litProgram, &m_litLightsProgram, &m_unlitProgram, &m_uiProgram, &m_skyProgram})
        if (*program != 0) {
            gl.glDeleteProgram(*program);
            *program = 0;
        }
    for (unsigned* vao : {&m_dynamicVao, &m_uiVao, &m_emptyVao})
        if (*vao != 0) {
            gl.glDeleteVertexArrays(1, vao);
            *vao = 0;
        }
    for (unsigned* vbo : {&m_dynamicVbo, &m_uiVbo})
        if (*vbo != 0) {
            gl.glDeleteBuffers(1, vbo);
            *vbo = 0;
        }
    if (m_whiteTexture != 0)
        gl.glDeleteTextures(1, &m_whiteTexture);
    m_whiteTexture = 0;
    for (auto& [key, mesh] : m_meshes) {
        gl.glDeleteVertexArrays(1, &mesh.vao);
        gl.glDeleteBuffers(1, &mesh.vbo);
        gl.glDeleteBuffers(1, &mesh.ibo);
    }
    m_meshes.clear();
    for (auto& [key, texture] : m_textures)
        gl.glDeleteTextures(1, &texture.texture);
    m_textures.clear();
    if (!m_fontTextures.empty())
        gl.glDeleteTextures(static_cast<GLsizei>(m_fontTextures.size()), m_fontTextures.data());
    m_fontTextures.clear();
    m_fontRevisions.clear();
    if (m_framebuffer != 0) {
        gl.glDeleteFramebuffers(1, &m_framebuffer);
        gl.glDeleteRenderbuffers(1, &m_colorBuffer);
        gl.glDeleteRenderbuffers(1, &m_depthBuffer);
    }
    m_framebuffer = m_colorBuffer = m_depthBuffer = 0;
    m_width = m_height = 0;
    m_drawn = false;
}

void FrameRenderer::detach() {
    if (m_gl == nullptr)
        return;
    freeAll();
    m_gl = nullptr;
    if (Screenshot* s = world().findService<Screenshot>())
        s->setSource(nullptr);
}

bool FrameRenderer::makeFramebuffer(int width, int height) {
    const GlApi& gl = *m_gl;
    if (m_framebuffer == 0) {
        gl.glGenFramebuffers(1, &m_framebuffer);
        gl.glGenRenderbuffers(1, &m_colorBuffer);
        gl.glGenRenderbuffers(1, &m_depthBuffer);
    }
    gl.glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
    if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        world().log().error("The frame's framebuffer of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels is not complete");
        return false;
    }
    m_width = width;
    m_height = height;
    m_drawn = false;
    return true;
}

void FrameRenderer::endOfFrame() {
    if (m_gl != nullptr)
        drawFrame();
}

void FrameRenderer::drawFrame() {
    if (m_gl == nullptr)
        return;
    const GlApi& gl = *m_gl;
    const Display& display = world().service<Display>();
    if ((display.width() != m_width || display.height() != m_height) &&
        !makeFramebuffer(display.width(), display.height()))
        return;
    m_stats = FrameStats{};
    gl.glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.glViewport(0, 0, m_width, m_height);
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glDepthMask(GL_TRUE);
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // One walk over the scene for every kind of thing drawn.
    SceneLists lists;
    world().forEachObject(false, [&](Object& o) {
        for (const auto& c : o.components()) {
            if (!c->isActiveAndEnabled())
                continue;
            if (const auto* m = dynamic_cast<const MeshRenderer*>(c.get()))
                lists.meshes.push_back(m);
            else if (const auto* l = dynamic_cast<const LineRenderer*>(c.get()))
                lists.lines.push_back(l);
            else if (const auto* p = dynamic_cast<const ParticleSystem*>(c.get()))
                lists.particles.push_back(p);
            else if (const auto* light = dynamic_cast<const Light*>(c.get());
                     light != nullptr && light->type() != LightType::Directional)
                lists.lights.push_back(light);
        }
        return true;
    });
    lists.sun = Light::findDirectional(world());

    for (const Camera* camera : Camera::allCameras(world()))
        if (camera->targetTexture() == nullptr)
            drawCamera(*camera, lists);

    drawInterface();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_drawn = true;
    if (++m_frames % 120 == 0)
        purgeCaches();
}

const FrameRenderer::GpuMesh& FrameRenderer::gpuMesh(const std::shared_ptr<const Mesh>& mesh) {
    const GlApi& gl = *m_gl;
    auto it = m_meshes.find(mesh.get());
    if (it != m_meshes.end() && !it->second.owner.expired())
        return it->second;
    GpuMesh gpu;
    if (it != m_meshes.end()) {
        gpu = it->second; // a new mesh at the address of a gone one: reuse its buffers
    } else {
        gl.glGenVertexArrays(1, &gpu.vao);
        gl.glGenBuffers(1, &gpu.vbo);
        gl.glGenBuffers(1, &gpu.ibo);
    }
    gpu.owner = mesh;
    std::vector<float> data;
    data.reserve(mesh->vertices.size() * 6);
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        const Vec3 p = mesh->vertices[i];
        const Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : axis::up;
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    gl.glBindVertexArray(gpu.vao);
    gl.glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                    GL_STATIC_DRAW);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                    mesh->indices.data(), GL_STATIC_DRAW);
    gl.glEnableVertexAttribArray(0);
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    gl.glEnableVertexAttribArray(1);
    gl.glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                             reinterpret_cast<void*>(3 * sizeof(float)));
    gl.glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh->indices.size());
    return m_meshes[mesh.get()] = gpu;
}

void FrameRenderer::drawSky(const Mat4& viewProjection) {
    const GlApi& gl = *m_gl;
    gl.glUseProgram(m_skyProgram);
    setMatrix(gl, m_skyProgram, "uInverseViewProjection", glm::inverse(viewProjection));
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDepthMask(GL_FALSE);
    gl.glBindVertexArray(m_emptyVao);
    gl.glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m_stats.drawCalls;
}

void FrameRenderer::drawCamera(const Camera& camera, const SceneLists& lists) {
    const GlApi& gl = *m_gl;
    ++m_stats.cameras;
    const ViewportRect r = camera.rect();
    const int x0 = std::clamp(static_cast<int>(std::lround(r.x * static_cast<float>(m_width))), 0, m_width);
    const int y0 = std::clamp(static_cast<int>(std::lround(r.y * static_cast<float>(m_height))), 0, m_height);
    const int x1 =
        std::clamp(static_cast<int>(std::lround((r.x + r.width) * static_cast<float>(m_width))), 0, m_width);
    const int y1 = std::clamp(static_cast<int>(std::lround((r.y + r.height) * static_cast<float>(m_height))),
                              0, m_height);
    if (x1 <= x0 || y1 <= y0)
        return;
    gl.glViewport(x0, y0, x1 - x0, y1 - y0);
    gl.glScissor(x0, y0, x1 - x0, y1 - y0);
    gl.glEnable(GL_SCISSOR_TEST);
    const Mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
    gl.glDepthMask(GL_TRUE);
    switch (camera.clearFlags()) {
    case CameraClearFlags::Skybox:
        gl.glClear(GL_DEPTH_BUFFER_BIT);
        drawSky(viewProjection);
        break;
    case CameraClearFlags::SolidColor: {
        const Color c = camera.backgroundColor();
        gl.glClearColor(c.r, c.g, c.b, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClearFlags::Depth:
        gl.glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }

    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthFunc(GL_LESS);
    gl.glDepthMask(GL_TRUE);
    gl.glEnable(GL_CULL_FACE);
    gl.glCullFace(GL_BACK);
    // The camera's view flips depth only, so front faces come out clockwise (see Mesh).
    gl.glFrontFace(GL_CW);
    gl.glDisable(GL_BLEND);

    // Lights: the sun, and the point and spot lights nearest the camera.
    const Vec3 eye = camera.transform().position();
    std::vector<const Light*> near = lists.lights;
    std::erase_if(near, [&](const Light* l) {
        return !camera.rendersLayer(l->object().layer()) || l->intensity() <= 0.0f || l->range() <= 0.0f;
    });
    std::sort(near.begin(), near.end(), [&](const Light* a, const Light* b) {
        return glm::length(a->transform().position() - eye) < glm::length(b->transform().position() - eye);
    });
    if (near.size() > 4)
        near.resize(4);
    const unsigned program = near.empty() ? m_litProgram : m_litLightsProgram;
    gl.glUseProgram(program);
    setMatrix(gl, program, "uViewProjection", viewProjection);
    Vec3 sunDirection{0.0f, -1.0f, 0.0f};
    Vec3 sunColor{0.0f};
    if (lists.sun != nullptr) {
        sunDirection = lists.sun->direction();
        const Color c = lists.sun->color();
        sunColor = Vec3(c.r, c.g, c.b) * lists.sun->intensity();
    }
    const Vec3 ambient = lists.sun != nullptr ? kAmbient : kAmbientWithoutSun;
    gl.glUniform3f(uniform(gl, program, "uAmbient"), ambient.x, ambient.y, ambient.z);
    gl.glUniform3f(uniform(gl, program, "uSunDirection"), sunDirection.x, sunDirection.y, sunDirection.z);
    gl.glUniform3f(uniform(gl, program, "uSunColor"), sunColor.x, sunColor.y, sunColor.z);
    if (!near.empty()) {
        std::array<Vec4, 4> lightPosition{};
        std::array<Vec4, 4> lightColor{};
        std::array<Vec4, 4> lightDirection{};
        for (std::size_t i = 0; i < near.size(); ++i) {
            const Light& l = *near[i];
            const Color c = l.color();
            lightPosition[i] = Vec4(l.transform().position(), l.range());
            const float cutoff =
                l.type() == LightType::Spot ? std::cos(0.5f * l.spotAngle() * kDeg2Rad) : -2.0f;
            lightColor[i] = Vec4(Vec3(c.r, c.g, c.b) * l.intensity(), cutoff);
            lightDirection[i] = Vec4(l.direction(), 0.0f);
        }
        gl.glUniform1i(uniform(gl, program, "uLightCount"), static_cast<GLint>(near.size()));
        gl.glUniform4fv(uniform(gl, program, "uLightPosition"), 4, glm::value_ptr(lightPosition[0]));
        gl.glUniform4fv(uniform(gl, program, "uLightColor"), 4, glm::value_ptr(lightColor[0]));
        gl.glUniform4fv(uniform(gl, program, "uLightDirection"), 4, glm::value_ptr(lightDirection[0]));
    }
    const GLint modelAt = uniform(gl, program, "uModel");
    const GLint normalAt = uniform(gl, program, "uNormalMatrix");
    const GLint colorAt = uniform(gl, program, "uColor");
    const GLint emissionAt = uniform(gl, program, "uEmission");

    // Opaque meshes first, then see-through ones from far to near over them.
    struct Clear {
        const MeshRenderer* renderer;
        float distance;
    };
    std::vector<Clear> seeThrough;
    auto drawMesh = [&](const MeshRenderer& m) {
        const std::shared_ptr<const Mesh>& mesh = m.mesh();
        if (mesh->indices.empty())
            return;
        const GpuMesh& gpu = gpuMesh(mesh);
        const Mat4 model = m.transform().localToWorldMatrix();
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        const Material* material = m.sharedMaterial().get();
        const Color c = material != nullptr ? material->color() : Color::white();
        Color e = Color::black();
        if (material != nullptr && material->hasProperty(kEmission))
            e = material->getColor(kEmission);
        gl.glUniformMatrix4fv(modelAt, 1, GL_FALSE, glm::value_ptr(model));
        gl.glUniformMatrix3fv(normalAt, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        gl.glUniform4f(colorAt, c.r, c.g, c.b, c.a);
        gl.glUniform3f(emissionAt, e.r, e.g, e.b);
        gl.glBindVertexArray(gpu.vao);
        gl.glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++m_stats.meshes;
        ++m_stats.drawCalls;
    };
    for (const MeshRenderer* m : lists.meshes) {
        if (!camera.rendersLayer(m->object().layer()))
            continue;
        const Material* material = m->sharedMaterial().get();
        if (material != nullptr && material->color().a < 0.999f) {
            seeThrough.push_back({m, glm::length(m->transform().position() - eye)});
            continue;
        }
        drawMesh(*m);
    }
    if (!seeThrough.empty()) {
        std::sort(seeThrough.begin(), seeThrough.end(),
                  [](const Clear& a, const Clear& b) { return a.distance > b.distance; });
        gl.glEnable(GL_BLEND);
        gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl.glDepthMask(GL_FALSE);
        for (const Clear& c : seeThrough)
            drawMesh(*c.renderer);
    }

    // Lines and particles: strips and quads turned to the camera, blended over the meshes.
    std::vector<UnlitVertex> strips;
    std::vector<UnlitVertex> dots;
    const Vec3 cameraForward = camera.transform().forward();
    const Vec3 cameraRight = camera.transform().right();
    const Vec3 cameraUp = camera.transform().up();
    for (const LineRenderer* line : lists.lines) {
        if (!camera.rendersLayer(line->object().layer()))
            continue;
        std::vector<Vec3> points = line->worldPositions();
        if (line->loop() && points.size() > 2)
            points.push_back(points.front());
        if (points.size() < 2)
            continue;
        ++m_stats.lines;
        const Material* material = line->sharedMaterial().get();
        const Color tint = material != nullptr ? material->color() : Color::white();
        const std::size_t n = points.size();
        std::vector<std::pair<Vec3, Vec3>> edges(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Vec3 along = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
            const Vec3 toEye = camera.orthographic() ? -cameraForward : eye - points[i];
            Vec3 side = glm::cross(along, toEye);
            const float len = glm::length(side);
            side = len > 1e-6f ? side / len : cameraRight;
            const float t = static_cast<float>(i) / static_cast<float>(n - 1);
            const float half = 0.5f * line->widthAt(t);
            edges[i] = {points[i] - side * half, points[i] + side * half};
        }
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
            const float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            Color c0 = line->colorAt(t0);
            Color c1 = line->colorAt(t1);
            c0 = {c0.r * tint.r, c0.g * tint.g, c0.b * tint.b, c0.a * tint.a};
            c1 = {c1.r * tint.r, c1.g * tint.g, c1.b * tint.b, c1.a * tint.a};
            const UnlitVertex a = unlit(edges[i].first, 0, 0, c0);
            const UnlitVertex b = unlit(edges[i].second, 0, 1, c0);
            const UnlitVertex c = unlit(edges[i + 1].first, 1, 0, c1);
            const UnlitVertex d = unlit(edges[i + 1].second, 1, 1, c1);
            strips.insert(strips.end(), {a, b, d, a, d, c});
        }
    }
    for (const ParticleSystem* system : lists.particles) {
        if (!camera.rendersLayer(system->object().layer()))
            continue;
        for (const Particle& p : system->particles()) {
            const Vec3 across = cameraRight * (0.5f * p.size);
            const Vec3 up = cameraUp * (0.5f * p.size);
            const UnlitVertex a = unlit(p.position - across - up, 0, 0, p.color);
            const UnlitVertex b = unlit(p.position - across + up, 0, 1, p.color);
            const UnlitVertex c = unlit(p.position + across + up, 1, 1, p.color);
            const UnlitVertex d = unlit(p.position + across - up, 1, 0, p.color);
            dots.insert(dots.end(), {a, b, c, a, c, d});
            ++m_stats.particles;
        }
    }
    if (!strips.empty() || !dots.empty()) {
        gl.glUseProgram(m_unlitProgram);
        setMatrix(gl, m_unlitProgram, "uViewProjection", viewProjection);
        gl.glEnable(GL_BLEND);
        gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl.glDepthMask(GL_FALSE);
        gl.glDisable(GL_CULL_FACE);
        gl.glBindVertexArray(m_dynamicVao);
        gl.glBindBuffer(GL_ARRAY_BUFFER, m_dynamicVbo);
        const GLint roundAt = uniform(gl, m_unlitProgram, "uRound");
        for (const auto* list : {&strips, &dots}) {
            if (list->empty())
                continue;
            gl.glUniform1i(roundAt, list == &dots ? 1 : 0);
            gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->size() * sizeof(UnlitVertex)),
                            list->data(), GL_STREAM_DRAW);
            gl.glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list->size()));
            ++m_stats.drawCalls;
        }
    }
    gl.glBindVertexArray(0);
    gl.glDepthMask(GL_TRUE);
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_CULL_FACE);
    gl.glDisable(GL_SCISSOR_TEST);
}

unsigned FrameRenderer::spriteTexture(const std::shared_ptr<const Sprite>& sprite) {
    const GlApi& gl = *m_gl;
    auto it = m_textures.find(sprite.get());
    if (it != m_textures.end() && !it->second.owner.expired())
        return it->second.texture;
    GpuTexture gpu;
    if (it != m_textures.end())
        gpu.texture = it->second.texture;
    else
        gl.glGenTextures(1, &gpu.texture);
    gpu.owner = sprite;
    gl.glBindTexture(GL_TEXTURE_2D, gpu.texture);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->width, sprite->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    sprite->pixels.data());
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_textures[sprite.get()] = gpu;
    return gpu.texture;
}

void FrameRenderer::uploadFontAtlases() {
    const GlApi& gl = *m_gl;
    for (int i = 0; i < m_fonts.atlasCount(); ++i) {
        const FontAtlas& atlas = m_fonts.atlasAt(i);
        const auto at = static_cast<std::size_t>(i);
        if (at < m_fontTextures.size() && m_fontRevisions[at] == atlas.revision)
            continue;
        if (at >= m_fontTextures.size()) {
            unsigned texture = 0;
            gl.glGenTextures(1, &texture);
            m_fontTextures.push_back(texture);
            m_fontRevisions.push_back(-1);
        }
        // Glyphs are added as texts need them: a changed atlas goes up again whole.
        gl.glBindTexture(GL_TEXTURE_2D, m_fontTextures[at]);
        gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                        atlas.pixels.data());
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        m_fontRevisions[at] = atlas.revision;
    }
}

void FrameRenderer::drawInterface() {
    UiSystem* ui = world().findService<UiSystem>();
    if (ui == nullptr)
        return;
    ui->layout();
    m_painter.setTextLanguage(ui->textLanguage());
    m_painter.build(ui->drawList(), &m_fonts);
    if (const ImmediateGui* gui = world().findService<ImmediateGui>())
        m_painter.paintLabels(gui->labels(), world().service<Display>().height(), m_fonts);
    m_stats.glyphs = static_cast<int>(m_painter.glyphCount());
    const std::vector<UiVertex>& vertices = m_painter.vertices();
    m_stats.uiTriangles = static_cast<int>(vertices.size() / 3);
    if (vertices.empty())
        return;
    uploadFontAtlases();

    const GlApi& gl = *m_gl;
    gl.glViewport(0, 0, m_width, m_height);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDepthMask(GL_FALSE);
    gl.glDisable(GL_CULL_FACE);
    gl.glEnable(GL_BLEND);
    gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.glUseProgram(m_uiProgram);
    gl.glUniform2f(uniform(gl, m_uiProgram, "uScreen"), static_cast<float>(m_width),
                   static_cast<float>(m_height));
    gl.glUniform1i(uniform(gl, m_uiProgram, "uTexture"), 0);
    const GLint coverageAt = uniform(gl, m_uiProgram, "uCoverage");
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindVertexArray(m_uiVao);
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                    vertices.data(), GL_STREAM_DRAW);
    for (const UiBatch& batch : m_painter.batches()) {
        if (batch.count == 0)
            continue;
        if (batch.clip) {
            const UiRect& c = *batch.clip;
            const int x0 = static_cast<int>(std::floor(c.x));
            const int y0 = static_cast<int>(std::floor(c.y));
            const int x1 = static_cast<int>(std::ceil(c.x + c.width));
            const int y1 = static_cast<int>(std::ceil(c.y + c.height));
            gl.glEnable(GL_SCISSOR_TEST);
            gl.glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            gl.glDisable(GL_SCISSOR_TEST);
        }
        unsigned texture = m_whiteTexture;
        int coverage = 0;
        if (batch.fontAtlas >= 0 && batch.fontAtlas < static_cast<int>(m_fontTextures.size())) {
            texture = m_fontTextures[static_cast<std::size_t>(batch.fontAtlas)];
            coverage = 1;
        } else if (batch.sprite != nullptr) {
            texture = spriteTexture(batch.sprite);
        }
        gl.glBindTexture(GL_TEXTURE_2D, texture);
        gl.glUniform1i(coverageAt, coverage);
        gl.glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
        ++m_stats.drawCalls;
    }
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glDisable(GL_BLEND);
    gl.glDepthMask(GL_TRUE);
    gl.glBindVertexArray(0);
}

void FrameRenderer::purgeCaches() {
    const GlApi& gl = *m_gl;
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (it->second.owner.expired()) {
            gl.glDeleteVertexArrays(1, &it->second.vao);
            gl.glDeleteBuffers(1, &it->second.vbo);
            gl.glDeleteBuffers(1, &it->second.ibo);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.owner.expired()) {
            gl.glDeleteTextures(1, &it->second.texture);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void FrameRenderer::present(int width, int height) {
    if (m_gl == nullptr || m_framebuffer == 0)
        return;
    const GlApi& gl = *m_gl;
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.glViewport(0, 0, width, height);
    const bool same = width == m_width && height == m_height;
    gl.glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                         same ? GL_NEAREST : GL_LINEAR);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool FrameRenderer::readFrame(int& width, int& height, std::vector<std::uint8_t>& rgbaBottomUp) {
    if (m_gl == nullptr || !m_drawn)
        return false;
    const GlApi& gl = *m_gl;
    width = m_width;
    height = m_height;
    rgbaBottomUp.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    gl.glReadBuffer(GL_COLOR_ATTACHMENT0);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, rgbaBottomUp.data());
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

} // namespace engine
