/*
 * Draws a world with OpenGL into a framebuffer of its own, which present then copies to the window
 * and the read methods copy back to memory. Once attach has built the programs and fixed objects,
 * each endOfFrame runs drawFrame: one walk gathers the scene, cameras with a texture draw first,
 * then those of the screen, then the interface on top. Meshes, sprites and render textures are
 * cached by address beside an owner that tells when the object is gone, and purgeCaches drops
 * those entries now and then. A full-screen dimmer found by paintInterface may be mixed in early,
 * and drawInterface then leaves it out.
 */
#include "platform/window/frame_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/display.h"
#include "platform/core/world.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/ui_system.h"
#include "platform/visual/camera.h"
#include "platform/visual/environment.h"
#include "platform/visual/light.h"
#include "platform/visual/line_renderer.h"
#include "platform/visual/mesh.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/particle_system.h"
#include "platform/visual/quality_settings.h"
#include "platform/visual/view_culling.h"

namespace engine {

namespace {

// Shaders keep to what GLSL ES 3.00 also takes; only the version line differs.

// Colours come in as painted (sRGB), are lit in linear space and go out as sRGB again. The
// sun and the ambient hemisphere are worked out per vertex (the models' faces are flat, so
// nothing is lost, and software GL fills pixels slowly); the shadow, the point and spot
// lights and the fog per pixel. The fragment shader is built once for each way of filtering
// the shadow (SHADOW_TAPS 0: no shadow, 1, 4 or 9 lookups) and with and without the point and
// spot lights (POINT_LIGHTS): software GL runs both sides of a branch for every pixel, so work
// left out by a uniform's value would still be paid for.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform mat4 uLightMatrix;
uniform float uNormalOffset;
out vec3 vAlbedo;
out float vAlpha;
out vec3 vAmbient;
out vec3 vSun;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec4 c = uColor * aColor;
    vAlbedo = pow(c.rgb, vec3(2.2));
    vAlpha = c.a;
    vAmbient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vSun = uSunColor * max(dot(n, -uSunDirection), 0.0);
    // Pushed out along the normal by about a shadow-map texel, so a face does not shadow itself.
    vShadow = uLightMatrix * vec4(world.xyz + n * uNormalOffset, 1.0);
    vNormal = n;
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

// Outside the shadow map a point counts as sunlit. A light's fade is squared, so halfway to its
// range it gives 0.25, and the -2 sent for a point light lies below the -1.5 test, which skips the
// cone. Fog runs from 0 at its start to 1 at its end: with start 20 and end 70, uFog is (20, 0.02)
// and a distance of 45 gives 0.5. The second part at 0 turns fog off without a branch. Emission is
// added before the fog, so glowing parts fade with distance too.
constexpr const char* kLitFragment = R"(
uniform vec3 uEmission;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog; // start, 1 / (end - start); 0 for no fog
#if POINT_LIGHTS
uniform int uLightCount;
uniform vec4 uLightPosition[4];  // xyz, w: range
uniform vec4 uLightColor[4];     // linear rgb times intensity, w: cosine of a spot's half angle, -2 for a point
uniform vec4 uLightDirection[4]; // the way a spot shines
#endif
in vec3 vAlbedo;
in float vAlpha;
in vec3 vAmbient;
in vec3 vSun;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vShadow;
layout(location = 0) out vec4 fragColor;

#if SHADOW_TAPS > 0
#ifdef GL_ES
precision highp sampler2DShadow;
#endif
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;

float sunlight() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    // Each lookup already blends four texels (linear filtering of a depth comparison).
#if SHADOW_TAPS < 4
    return texture(uShadowMap, p);
#elif SHADOW_TAPS < 9
    float sum = 0.0;
    sum += texture(uShadowMap, p + vec3(-0.75, -0.75, 0.0) * vec3(uShadowTexel, 0.0));
    sum += texture(uShadowMap, p + vec3(0.75, -0.75, 0.0) * vec3(uShadowTexel, 0.0));
    sum += texture(uShadowMap, p + vec3(-0.75, 0.75, 0.0) * vec3(uShadowTexel, 0.0));
    sum += texture(uShadowMap, p + vec3(0.75, 0.75, 0.0) * vec3(uShadowTexel, 0.0));
    return sum * 0.25;
#else
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, p + vec3(float(x) * uShadowTexel.x, float(y) * uShadowTexel.y, 0.0));
    return sum / 9.0;
#endif
}
#endif

void main() {
#if SHADOW_TAPS > 0
    float lit = sunlight();
#else
    float lit = 1.0;
#endif
    vec3 light = vAmbient + vSun * lit;
#if POINT_LIGHTS
    {
        vec3 n = normalize(vNormal);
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
    }
#endif
    vec3 c = vAlbedo * light + uEmission;
    float fog = clamp((distance(vWorld, uEye) - uFog.x) * uFog.y, 0.0, 1.0);
    c = mix(c, uFogColor, fog);
    fragColor = vec4(pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)), vAlpha);
}
)";

// Reads the position alone, at the same location as the lit program, so the vertex arrays that
// gpuMesh makes serve both passes.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightMatrix;
void main() {
    gl_Position = uLightMatrix * (uModel * vec4(aPosition, 1.0));
}
)";

// Writes nothing: the shadow framebuffer has no colour attachment, and the depth comes from the
// rasteriser.
constexpr const char* kShadowFragment = R"(
void main() {
}
)";

// Positions arrive in world space, since drawCamera has already turned the strips and quads to the
// camera; hence there is no model matrix.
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

// With uRound at 1 the quad becomes a soft dot: the distance from the middle is 0 at texture point
// (0.5, 0.5) and 1 at the middle of an edge, and the alpha falls from full at 0.6 to nothing at 1.
// Strips pass 0 and keep their alpha.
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

// Positions are pixels of the frame with the origin at the bottom left: x 480 of a 1920 wide
// screen becomes 480 / 1920 * 2 - 1 = -0.5. uFlip turns the texture over for pictures drawn by GL
// (see spriteTexture).
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform int uFlip;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = uFlip == 1 ? vec2(aUv.x, 1.0 - aUv.y) : aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Built twice: with the picture or glyph coverage sampled (UI_TEXTURED 1), and for plain
// colour, which spares the lookup on the large boxes (a dimmed backdrop, bars).
constexpr const char* kUiFragment = R"(
uniform int uGrey;
// A dimmer drawn later mixed in: the colour times the cover in rgb, the cover in a.
uniform vec4 uFade;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
#if UI_TEXTURED
uniform sampler2D uTexture;
uniform int uCoverage;
#endif
void main() {
#if UI_TEXTURED
    vec4 t = texture(uTexture, vUv);
    if (uCoverage == 1)
        t = vec4(1.0, 1.0, 1.0, t.r);
    vec4 c = vColor * t;
#else
    vec4 c = vColor;
#endif
    if (uGrey == 1)
        c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
    c.rgb = c.rgb * (1.0 - uFade.a) + uFade.rgb;
    fragColor = c;
}
)";

// A triangle over the whole viewport; the sky's colour follows the view direction's height.
// The direction is linear across the screen, so the vertices work it out. It lies on the far
// plane and is drawn after the opaque meshes with the depth test, so only the pixels they
// leave are shaded.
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

// Both branches give the horizon's colour at height 0, so there is no seam. The colours go out as
// given, without the conversion to linear space and back that the lit program makes.
constexpr const char* kSkyFragment = R"(
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
in vec3 vDirection;
layout(location = 0) out vec4 fragColor;
void main() {
    float h = normalize(vDirection).y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uZenith, pow(h, 0.6)) : mix(uHorizon, uGround, sqrt(-h));
    fragColor = vec4(c, 1.0);
}
)";

// The 3D view drawn at a lower resolution, stretched over the frame with linear filtering:
// one triangle over the whole viewport. Software GL does this in far less time than a
// stretching blit.
constexpr const char* kStretchVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// uFade carries the dimmer's colour already multiplied by its cover, which gives the same result
// as blending the box over the picture. White under a black box of cover 0.6 comes out as 1.0 *
// 0.4 + 0 = 0.4. A cover of 0 leaves the picture as it is.
constexpr const char* kStretchFragment = R"(
uniform sampler2D uPicture;
uniform vec4 uFade;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = texture(uPicture, vUv);
    fragColor = vec4(c.rgb * (1.0 - uFade.a) + uFade.rgb, c.a);
}
)";

// Layout of the dynamic vertex buffer. The attribute pointers set in attach take their offsets and
// stride from here, so a field added for the shader needs a pointer there as well.
struct UnlitVertex {
    float x, y, z;
    float u, v;
    std::uint8_t r, g, b, a;
};

// Clamps before rounding, so that a colour brighter than 1 stays at 255 instead of wrapping around
// in the byte. 0.5 gives 127.5, which rounds to 128.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

UnlitVertex unlit(Vec3 p, float u, float v, Color c) {
    return {p.x, p.y, p.z, u, v, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

// Looked up on each material as its mesh is drawn; a material without the property adds no light
// of its own.
constexpr std::string_view kEmission = "_EmissionColor";

// The same 2.2 power the lit vertex shader applies to the albedo, so lights, ambient, fog and
// emission meet it in one space. Alpha is dropped.
Vec3 linear(Color c) {
    return {std::pow(c.r, 2.2f), std::pow(c.g, 2.2f), std::pow(c.b, 2.2f)};
}

// `defines` go between the version line and the body ("#define NAME value" lines, or "").
unsigned compileShader(const GlApi& gl, GLenum type, const char* body, const char* defines,
                       std::string& error) {
    // The version line has to be the first source string, because GLSL accepts nothing but blanks
    // and comments before it; the defines follow so that the body's #if lines see them.
    const GLuint shader = gl.glCreateShader(type);
    const std::array<const char*, 3> sources{glslVersionLine(), defines, body};
    gl.glShaderSource(shader, 3, sources.data(), nullptr);
    gl.glCompileShader(shader);
    GLint ok = 0;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        std::array<char, 2048> log{};
        gl.glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("a shader does not compile: ") + log.data();
        gl.glDeleteShader(shader);
        // GL gives no shader the name 0, so 0 can stand for failure; the driver's message is in
        // `error`.
        return 0;
    }
    return shader;
}

// Compiles both stages with the same defines and links them; returns 0 with the reason in `error`
// when any step fails. Shaders made before the failure are deleted, so a failed call leaves no GL
// object behind.
unsigned linkProgram(const GlApi& gl, const char* vertex, const char* fragment, std::string& error,
                     const char* defines = "") {
    const unsigned vs = compileShader(gl, GL_VERTEX_SHADER, vertex, defines, error);
    if (vs == 0)
        return 0;
    const unsigned fs = compileShader(gl, GL_FRAGMENT_SHADER, fragment, defines, error);
    if (fs == 0) {
        gl.glDeleteShader(vs);
        return 0;
    }
    const GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, vs);
    gl.glAttachShader(program, fs);
    gl.glLinkProgram(program);
    // A shader that is still attached is merely marked here and goes together with its program, so
    // both can be released whether the link succeeds or not.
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

// Gives -1 for a name the program does not have, including one its compiler removed as unused. GL
// ignores a glUniform call on -1, which lets drawCamera and drawInterface set the same uniforms
// for every variant of a program.
GLint uniform(const GlApi& gl, unsigned program, const char* name) {
    return gl.glGetUniformLocation(program, name);
}

// glUniform calls act on the program in use, so `program` must be bound already. The lookup by
// name costs time, so matrices set for each mesh go through stored locations instead.
void setMatrix(const GlApi& gl, unsigned program, const char* name, const Mat4& m) {
    gl.glUniformMatrix4fv(uniform(gl, program, name), 1, GL_FALSE, glm::value_ptr(m));
}

} // namespace

// What one walk of the scene found, for all cameras of the frame. It holds plain pointers to
// components and lives on drawFrame's stack, so nothing may keep them beyond that frame.
struct FrameRenderer::SceneLists {
    // A mesh renderer with its world bounds, worked out once per frame and then used by each
    // camera for culling, the choice of mesh by distance, and the shadow pass.
    struct Drawn {
        const MeshRenderer* renderer;
        Vec3 min;
        Vec3 max;
    };
    std::vector<Drawn> meshes;
    std::vector<const LineRenderer*> lines;
    std::vector<const ParticleSystem*> particles;
    std::vector<const Light*> lights; // point and spot
    // In scene order. A camera takes the first environment and the brightest directional light
    // of the layers it draws, so that a view of its own (a picture drawn on a layer of its own)
    // keeps its sky and sun out of the others.
    std::vector<const Light*> suns;
    std::vector<const Environment*> environments;
    // The quality settings as they stood when the frame began, so that all its cameras draw by the
    // same ones.
    QualityPreset quality;

    // Null when no sun lies on a layer the camera draws. The comparison is strict, so of two
    // equally bright suns the first in scene order wins and the choice does not flicker between
    // frames.
    const Light* sunFor(const Camera& camera) const {
        const Light* best = nullptr;
        for (const Light* l : suns)
            if (camera.rendersLayer(l->object().layer()) &&
                (best == nullptr || l->intensity() > best->intensity()))
                best = l;
        return best;
    }
    const Environment* environmentFor(const Camera& camera) const {
        for (const Environment* e : environments)
            if (camera.rendersLayer(e->object().layer()))
                return e;
        return nullptr;
    }
};

// The sun's view for one camera: the matrix from the world to the shadow map's clip space,
// and how far a texel reaches in the world.
struct FrameRenderer::ShadowView {
    Mat4 lightMatrix{1.0f};
    float texelWorld = 0.0f;
    // Stays false when no map was drawn; drawCamera then picks a lit variant without shadow
    // lookups and binds the one-texel map.
    bool valid = false;
};

namespace {

// Uniform locations of the lit program, looked up once: a name lookup per draw is the
// main thread's biggest cost in a busy frame.
struct LitUniforms {
    GLint model, viewProjection, normalMatrix, color, emission, ambientSky, ambientGround, sunDirection,
        sunColor, lightMatrix, normalOffset, eye, fogColor, fog, shadowMap, shadowTexel, lightCount,
        lightPosition, lightColor, lightDirection;
    // Must run again after each link, as locations belong to one linked program. Names that a
    // variant was built without come back as -1, such as the light arrays when POINT_LIGHTS is 0.
    void find(const GlApi& gl, unsigned p) {
        model = uniform(gl, p, "uModel");
        viewProjection = uniform(gl, p, "uViewProjection");
        normalMatrix = uniform(gl, p, "uNormalMatrix");
        color = uniform(gl, p, "uColor");
        emission = uniform(gl, p, "uEmission");
        ambientSky = uniform(gl, p, "uAmbientSky");
        ambientGround = uniform(gl, p, "uAmbientGround");
        sunDirection = uniform(gl, p, "uSunDirection");
        sunColor = uniform(gl, p, "uSunColor");
        lightMatrix = uniform(gl, p, "uLightMatrix");
        normalOffset = uniform(gl, p, "uNormalOffset");
        eye = uniform(gl, p, "uEye");
        fogColor = uniform(gl, p, "uFogColor");
        fog = uniform(gl, p, "uFog");
        shadowMap = uniform(gl, p, "uShadowMap");
        shadowTexel = uniform(gl, p, "uShadowTexel");
        lightCount = uniform(gl, p, "uLightCount");
        lightPosition = uniform(gl, p, "uLightPosition");
        lightColor = uniform(gl, p, "uLightColor");
        lightDirection = uniform(gl, p, "uLightDirection");
    }
};

// The lit program's variants: by the shadow lookups each makes per pixel, each without and
// with the point and spot lights.
constexpr std::array<int, 4> kShadowTapVariants{0, 1, 4, 9};
// Two programs per entry of the table, so four entries make eight: even indices without point and
// spot lights, odd ones with them.
constexpr std::size_t kLitVariants = 2 * kShadowTapVariants.size();
// Runs parallel to m_litPrograms: the same variant index picks the program and its locations.
// attach fills it.
std::array<LitUniforms, kLitVariants> g_lit{};

// The inverse of litVariant. Variant 5 gives 5 / 2 = 2, the entry for 4 lookups, and 5 % 2 = 1, so
// the lights are built in.
std::string litDefines(std::size_t variant) {
    return "#define SHADOW_TAPS " + std::to_string(kShadowTapVariants[variant / 2]) +
           "\n#define POINT_LIGHTS " + std::to_string(variant % 2) + "\n";
}

// The variant for a shadow filtered with `taps` lookups (0: no shadow), the one with the most
// lookups not over it, and for `pointLights` lights besides the sun.
std::size_t litVariant(int taps, std::size_t pointLights) {
    // Relies on the table being in ascending order, as the last entry that fits wins. A request
    // for 6 lookups with two lights stops at entry 2 (4 lookups) and gives 2 * 2 + 1 = 5.
    std::size_t v = 0;
    for (std::size_t i = 0; i < kShadowTapVariants.size(); ++i)
        if (kShadowTapVariants[i] <= taps)
            v = i;
    return 2 * v + (pointLights > 0 ? 1 : 0);
}
GLint g_shadowModel = -1;
GLint g_shadowLightMatrix = -1;

// A lit vertex as the GPU reads it: position, normal, colour.
struct LitVertex {
    // gpuMesh fills these and sets the attribute pointers by the fields' offsets: 24 bytes of
    // floats followed by 4 of colour. Positions must stay at attribute 0, which the shadow pass
    // reads as well.
    float x, y, z;
    float nx, ny, nz;
    std::uint8_t r, g, b, a;
};

} // namespace

FrameRenderer::FrameRenderer(World& world) : Service(world) {}

// The window detaches the renderer before its context goes; a renderer still attached when
// its world goes has lost the context with the window, and touches no GL object.
FrameRenderer::~FrameRenderer() = default;

// Needs a current context, and keeps a pointer to `gl`, which must therefore live until detach.
// Attaching again first releases what the earlier call made. False means a program did not build,
// with the reason in `error`; missing fonts are logged and do not fail the call.
bool FrameRenderer::attach(const GlApi& gl, const std::string& fontFolder, std::string& error) {
    if (m_gl != nullptr)
        detach();
    m_gl = &gl;
    // Each program is tried once the one before it has linked, so `error` keeps the first failure
    // and the test of the last program further down covers them all.
    for (std::size_t i = 0; i < m_litPrograms.size(); ++i)
        if (i == 0 || m_litPrograms[i - 1] != 0)
            m_litPrograms[i] = linkProgram(gl, kLitVertex, kLitFragment, error, litDefines(i).c_str());
    if (m_litPrograms.back() != 0)
        m_shadowProgram = linkProgram(gl, kShadowVertex, kShadowFragment, error);
    if (m_shadowProgram != 0)
        m_unlitProgram = linkProgram(gl, kUnlitVertex, kUnlitFragment, error);
    if (m_unlitProgram != 0)
        m_uiProgram = linkProgram(gl, kUiVertex, kUiFragment, error, "#define UI_TEXTURED 1\n");
    if (m_uiProgram != 0)
        m_uiPlainProgram = linkProgram(gl, kUiVertex, kUiFragment, error, "#define UI_TEXTURED 0\n");
    if (m_uiPlainProgram != 0)
        m_skyProgram = linkProgram(gl, kSkyVertex, kSkyFragment, error);
    if (m_skyProgram != 0)
        m_stretchProgram = linkProgram(gl, kStretchVertex, kStretchFragment, error);
    if (m_stretchProgram == 0) {
        // Works on a half-built set too, because freeAll passes over programs and objects whose
        // name is still 0.
        detach();
        return false;
    }
    for (std::size_t i = 0; i < m_litPrograms.size(); ++i)
        g_lit[i].find(gl, m_litPrograms[i]);
    g_shadowModel = uniform(gl, m_shadowProgram, "uModel");
    g_shadowLightMatrix = uniform(gl, m_shadowProgram, "uLightMatrix");

    GLint samples = 1;
    gl.glGetIntegerv(GL_MAX_SAMPLES, &samples);
    // The starting value of 1 stands if the query writes nothing; drawFrame uses this as the upper
    // limit of its clamp, which must not fall below 1.
    m_maxSamples = std::max(1, samples);

    gl.glGenVertexArrays(1, &m_dynamicVao);
    gl.glGenBuffers(1, &m_dynamicVbo);
    // A vertex array remembers the buffer that was bound when each pointer was set. Later frames
    // can thus refill the buffer with glBufferData and draw without setting the pointers again.
    gl.glBindVertexArray(m_dynamicVao);
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_dynamicVbo);
    gl.glEnableVertexAttribArray(0);
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UnlitVertex),
                             reinterpret_cast<void*>(offsetof(UnlitVertex, x)));
    gl.glEnableVertexAttribArray(1);
    gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UnlitVertex),
                             reinterpret_cast<void*>(offsetof(UnlitVertex, u)));
    gl.glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0, which keeps a colour to four bytes per
    // vertex.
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

    // For the sky and the stretched picture, whose vertices come from gl_VertexID alone. Core
    // profile GL refuses to draw without a bound vertex array, even one with no attributes.
    gl.glGenVertexArrays(1, &m_emptyVao);
    gl.glBindVertexArray(0);

    const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
    // Stands in for a render texture that has no picture yet (see spriteTexture): sampling it
    // leaves the batch's own colour unchanged.
    gl.glGenTextures(1, &m_whiteTexture);
    gl.glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    // The default minifying filter reads mipmaps. With level 0 alone the texture would be
    // incomplete, so each texture made here names a filter without them.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // A shadow map that is all lit, bound while shadows are off so the sampler always has a
    // depth texture behind it.
    const std::uint32_t far = 0xFFFFFFFFu;
    gl.glGenTextures(1, &m_noShadowTexture);
    gl.glBindTexture(GL_TEXTURE_2D, m_noShadowTexture);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                    &far);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    std::string fontError;
    // The fonts outlive detach, so a second attach finds them loaded and skips the files. A load
    // can succeed and still report a face that was replaced, which is why the message is looked at
    // in the other branch as well.
    if (!m_fonts.loaded() && !m_fonts.load(fontFolder, fontError)) {
        world().log().error("Texts are not drawn: " + fontError);
    } else {
        if (!fontError.empty())
            world().log().error(fontError);
        if (!m_fallbacksLoaded) {
            // Set before the attempt, so fallback faces that cannot be read are reported once and
            // not tried again at each attach.
            m_fallbacksLoaded = true;
            std::string fallbackError;
            m_fonts.loadFallbacks(FontLibrary::defaultFallbackFolder(), fallbackError);
            if (!fallbackError.empty())
                world().log().error("Texts in some scripts fall back to the replacement glyph: " +
                                    fallbackError);
        }
    }

    // Comes last, when everything the read methods touch exists; detach takes the renderer out of
    // both services again.
    world().service<Screenshot>().setSource(this);
    world().service<TextureReadback>().setSource(this);
    return true;
}

// Releases what the target holds and resets it to an empty one, so calling it twice does no harm
// and makeTarget sees that it must build anew. The colour may be a texture or a renderbuffer, and
// the flag tells which delete call its name belongs to.
void FrameRenderer::freeTarget(Target& target) {
    const GlApi& gl = *m_gl;
    if (target.fbo != 0)
        gl.glDeleteFramebuffers(1, &target.fbo);
    if (target.color != 0) {
        if (target.colorTexture)
            gl.glDeleteTextures(1, &target.color);
        else
            gl.glDeleteRenderbuffers(1, &target.color);
    }
    if (target.depth != 0)
        gl.glDeleteRenderbuffers(1, &target.depth);
    target = Target{};
}

// Deletes every GL object the renderer owns and sets the names to 0. Needs m_gl and its context,
// so detach calls it before letting go of the pointer.
void FrameRenderer::freeAll() {
    const GlApi& gl = *m_gl;
    for (unsigned& program : m_litPrograms)
        if (program != 0) {
            gl.glDeleteProgram(program);
            program = 0;
        }
    for (unsigned* program : {&m_shadowProgram, &m_unlitProgram, &m_uiProgram, &m_uiPlainProgram,
                              &m_skyProgram, &m_stretchProgram})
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
    for (unsigned* texture : {&m_whiteTexture, &m_noShadowTexture, &m_shadowTexture})
        if (*texture != 0) {
            gl.glDeleteTextures(1, texture);
            *texture = 0;
        }
    if (m_shadowFbo != 0)
        gl.glDeleteFramebuffers(1, &m_shadowFbo);
    m_shadowFbo = 0;
    m_shadowSize = 0;
    for (auto& [key, mesh] : m_meshes) {
        gl.glDeleteVertexArrays(1, &mesh.vao);
        gl.glDeleteBuffers(1, &mesh.vbo);
        gl.glDeleteBuffers(1, &mesh.ibo);
    }
    m_meshes.clear();
    for (auto& [key, texture] : m_textures)
        gl.glDeleteTextures(1, &texture.texture);
    m_textures.clear();
    for (auto& [key, target] : m_renderTargets)
        freeTarget(target.target);
    m_renderTargets.clear();
    if (!m_fontTextures.empty())
        gl.glDeleteTextures(static_cast<GLsizei>(m_fontTextures.size()), m_fontTextures.data());
    m_fontTextures.clear();
    // Goes together with the textures: uploadFontAtlases finds both lists by the same index and
    // starts afresh after the next attach.
    m_fontRevisions.clear();
    freeTarget(m_frame);
    freeTarget(m_scene);
    freeTarget(m_resolve);
    // A size of 0 differs from the display's, which makes the next drawFrame build its frame
    // target again.
    m_width = m_height = 0;
    // Keeps readFrame from reading a frame that no longer exists.
    m_drawn = false;
}

// Does nothing when already detached, so the window and attach may both call it. The services are
// taken only if they exist, because a world that is closing may have dropped them; clearing the
// source keeps them from calling into a renderer without a context.
void FrameRenderer::detach() {
    if (m_gl == nullptr)
        return;
    freeAll();
    m_gl = nullptr;
    if (Screenshot* s = world().findService<Screenshot>())
        s->setSource(nullptr);
    if (TextureReadback* r = world().findService<TextureReadback>())
        r->setSource(nullptr);
}

// Makes the target match the request, keeping it when nothing differs; contents are lost when it
// is rebuilt. A colour texture is single-sampled here, so callers pass 1 sample with it. The
// framebuffer binding depends on whether anything was built, so callers bind the target themselves
// before drawing.
bool FrameRenderer::makeTarget(Target& target, int width, int height, int samples, bool colorTexture) {
    if (target.fbo != 0 && target.width == width && target.height == height && target.samples == samples &&
        target.colorTexture == colorTexture)
        return true;
    const GlApi& gl = *m_gl;
    freeTarget(target);
    gl.glGenFramebuffers(1, &target.fbo);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    // A texture can be sampled afterwards, by the interface or the stretch pass; a renderbuffer
    // can only be copied from, but may be multisampled.
    if (colorTexture) {
        gl.glGenTextures(1, &target.color);
        gl.glBindTexture(GL_TEXTURE_2D, target.color);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Without clamping, linear filtering at the border would blend in the opposite edge of the
        // picture.
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    } else {
        gl.glGenRenderbuffers(1, &target.color);
        gl.glBindRenderbuffer(GL_RENDERBUFFER, target.color);
        if (samples > 1)
            gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        else
            gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color);
    }
    gl.glGenRenderbuffers(1, &target.depth);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    // Colour and depth must have the same number of samples, or the framebuffer is incomplete.
    if (samples > 1)
        gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    else
        gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    target.width = width;
    target.height = height;
    target.samples = samples;
    target.colorTexture = colorTexture;
    if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        world().log().error("A framebuffer of " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels and " + std::to_string(samples) + " samples is not complete");
        // Leaves an empty target behind, so the next call tries again instead of taking the broken
        // one for a match.
        freeTarget(target);
        return false;
    }
    return true;
}

// Makes the square depth map that drawShadowMap renders into. A new size reallocates the storage
// under the same texture and framebuffer names. On failure the framebuffer alone is deleted: that
// makes the early return fail next time, while the texture name is used again.
bool FrameRenderer::makeShadowMap(int size) {
    if (m_shadowFbo != 0 && m_shadowSize == size)
        return true;
    const GlApi& gl = *m_gl;
    if (m_shadowTexture == 0)
        gl.glGenTextures(1, &m_shadowTexture);
    if (m_shadowFbo == 0)
        gl.glGenFramebuffers(1, &m_shadowFbo);
    gl.glBindTexture(GL_TEXTURE_2D, m_shadowTexture);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                    GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a comparison gives a 2 x 2 filtered edge for one lookup.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Turns a lookup into a comparison: the shader passes its own depth and gets 1 where it is no
    // farther than the stored one, 0 where something nearer to the sun covers it.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowTexture, 0);
    // There is no colour attachment, so both the draw and the read buffer are set to none; desktop
    // GL may otherwise call the framebuffer incomplete.
    const GLenum none = GL_NONE;
    gl.glDrawBuffers(1, &none);
    gl.glReadBuffer(GL_NONE);
    if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        world().log().error("The shadow map of " + std::to_string(size) +
                            " pixels is not complete; no shadows");
        gl.glDeleteFramebuffers(1, &m_shadowFbo);
        m_shadowFbo = 0;
        m_shadowSize = 0;
        return false;
    }
    m_shadowSize = size;
    return true;
}

void FrameRenderer::endOfFrame() {
    if (m_gl != nullptr)
        drawFrame();
}

// Finds or makes the GPU side of a render texture, or gives null when its framebuffer cannot be
// built. The map is keyed by address, and the owner stored with each entry tells a living texture
// from a new one that was given the same address.
FrameRenderer::RenderTarget* FrameRenderer::renderTarget(const std::shared_ptr<RenderTexture>& texture) {
    auto it = m_renderTargets.find(texture.get());
    if (it != m_renderTargets.end() && it->second.owner.expired()) {
        freeTarget(it->second.target); // a new texture at the address of a gone one
        m_renderTargets.erase(it);
        it = m_renderTargets.end();
    }
    if (it == m_renderTargets.end())
        it = m_renderTargets.emplace(texture.get(), RenderTarget{texture, {}, false}).first;
    RenderTarget& rt = it->second;
    // Keeps odd sizes within what can be allocated: a width of 0 becomes 1, and 10000 becomes
    // 8192.
    const int w = std::clamp(texture->width, 1, 8192);
    const int h = std::clamp(texture->height, 1, 8192);
    // Has to be worked out before makeTarget, which writes the new size into the target.
    const bool resized = rt.target.fbo == 0 || rt.target.width != w || rt.target.height != h;
    if (!makeTarget(rt.target, w, h, 1, true))
        return nullptr;
    if (resized)
        rt.drawn = false; // a new picture, not drawn yet
    return &rt;
}

// One whole frame, from gathering the scene to the finished picture in m_frame. The order matters:
// pictures for textures, the 3D view, the interface's vertices, the copy of the view into the
// frame, then the interface drawn at full resolution. present shows the result later.
void FrameRenderer::drawFrame() {
    if (m_gl == nullptr)
        return;
    const GlApi& gl = *m_gl;
    const Display& display = world().service<Display>();
    if (display.width() != m_width || display.height() != m_height) {
        if (!makeTarget(m_frame, display.width(), display.height(), 1, false))
            return;
        // The size is taken over once the target exists. After a failure the old size stays, so
        // the next frame notices the difference and tries again.
        m_width = display.width();
        m_height = display.height();
        m_drawn = false;
    }
    m_stats = FrameStats{};

    // One walk over the scene for every kind of thing drawn.
    SceneLists lists;
    lists.quality = world().service<QualitySettings>().preset();
    world().forEachObject(false, [&](Object& o) {
        for (const auto& c : o.components()) {
            if (!c->isActiveAndEnabled())
                continue;
            // The tests form one chain, so a component lands in the list of the first type it
            // matches. Meshes without triangles are dropped here, and later passes need not test
            // for them.
            if (const auto* m = dynamic_cast<const MeshRenderer*>(c.get())) {
                if (m->mesh()->indices.empty())
                    continue;
                SceneLists::Drawn d{m, {}, {}};
                m->worldBounds(d.min, d.max);
                lists.meshes.push_back(d);
            } else if (const auto* l = dynamic_cast<const LineRenderer*>(c.get())) {
                lists.lines.push_back(l);
            } else if (const auto* p = dynamic_cast<const ParticleSystem*>(c.get())) {
                lists.particles.push_back(p);
            } else if (const auto* light = dynamic_cast<const Light*>(c.get())) {
                if (light->type() != LightType::Directional)
                    lists.lights.push_back(light);
                else
                    lists.suns.push_back(light);
            } else if (const auto* e = dynamic_cast<const Environment*>(c.get())) {
                lists.environments.push_back(e);
            }
        }
        return true;
    });

    const std::vector<Camera*> cameras = Camera::allCameras(world());
    int textureCamera = 0;
    // Texture cameras go before the screen, so that sprites showing their pictures get what was
    // drawn this frame.
    for (const Camera* camera : cameras)
        if (camera->targetTexture() != nullptr) {
            // A picture redrawn on one frame in n keeps the last one in between; the cameras
            // take turns by their order, so that their cost spreads over the frames.
            const std::int64_t interval = camera->redrawInterval();
            // With interval 3, the first such camera is due on frames 0, 3, 6 and the second on 2,
            // 5, 8. The counter moves only for cameras with an interval above 1, because the test
            // before it ends the expression for the others.
            const bool due = interval <= 1 || (m_frames + textureCamera++) % interval == 0;
            // A picture not drawn since it was made or resized is drawn at once, whatever its
            // turn. These cameras get no shadow pass.
            if (RenderTarget* rt = renderTarget(camera->targetTexture());
                rt != nullptr && (due || !rt->drawn)) {
                drawCamera(*camera, lists, rt->target, false);
                rt->drawn = true;
            }
        }

    // The 3D view: straight into the frame when it is drawn at the frame's size without
    // multisampling, else into a target of its own that is then copied over.
    const int samples = std::clamp(lists.quality.multisamples, 1, m_maxSamples);
    const float scale = std::clamp(lists.quality.renderScale, 0.25f, 1.0f);
    // A 1920 x 1080 frame at scale 0.75 gives 1440 x 810. The lower limit of 1 keeps a very small
    // window from asking for an empty target.
    const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(m_width) * scale)));
    const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(m_height) * scale)));
    const bool direct = samples == 1 && sw == m_width && sh == m_height;
    bool screenCamera = false;
    // Without a camera for the screen the separate target is not needed: the frame is cleared to
    // black and takes the interface alone.
    for (const Camera* camera : cameras)
        screenCamera = screenCamera || camera->targetTexture() == nullptr;
    // Remains the frame itself if the separate target cannot be made, so the view is then drawn at
    // full size without multisampling.
    const Target* view = &m_frame;
    if (screenCamera && !direct) {
        // A single-sampled view is a texture, to be stretched over the frame by drawing.
        if (makeTarget(m_scene, sw, sh, samples, samples == 1))
            view = &m_scene;
    }
    m_stats.multisamples = view->samples;
    m_stats.renderScale = static_cast<float>(view->width) / static_cast<float>(m_width);

    gl.glBindFramebuffer(GL_FRAMEBUFFER, view->fbo);
    gl.glViewport(0, 0, view->width, view->height);
    // glClear obeys both the scissor rectangle and the depth mask, so an earlier pass that left
    // either set would keep old colour or depth in parts of the picture.
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glDepthMask(GL_TRUE);
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Screen cameras draw in the order of the list over one another. An orthographic camera gets
    // no shadows, which drawShadowMap counts on when it measures distances as for a perspective
    // view.
    for (const Camera* camera : cameras)
        if (camera->targetTexture() == nullptr)
            drawCamera(*camera, lists, *view, lists.quality.shadows && !camera->orthographic());

    m_folded = false;
    // Builds the interface's vertices before the view is copied, because the copy has to know
    // whether there is a dimmer to mix in.
    paintInterface();
    if (view != &m_frame) {
        const Target* from = view;
        // A multisampled picture resolves only into one of its own size.
        if (view->samples > 1 && (view->width != m_width || view->height != m_height) &&
            makeTarget(m_resolve, view->width, view->height, 1, true)) {
            gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, view->fbo);
            gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolve.fbo);
            gl.glBlitFramebuffer(0, 0, view->width, view->height, 0, 0, view->width, view->height,
                                 GL_COLOR_BUFFER_BIT, GL_NEAREST);
            from = &m_resolve;
        }
        const bool same = from->width == m_width && from->height == m_height;
        // Both a lower-resolution single-sampled view and a resolved one end up here, as they are
        // textures. Blending is off and the triangle covers the whole frame, so the frame needs no
        // clear first.
        if (!same && from->colorTexture) {
            gl.glBindFramebuffer(GL_FRAMEBUFFER, m_frame.fbo);
            gl.glViewport(0, 0, m_width, m_height);
            gl.glDisable(GL_SCISSOR_TEST);
            gl.glDisable(GL_DEPTH_TEST);
            gl.glDisable(GL_BLEND);
            gl.glDisable(GL_CULL_FACE);
            gl.glDepthMask(GL_FALSE);
            gl.glUseProgram(m_stretchProgram);
            gl.glUniform1i(uniform(gl, m_stretchProgram, "uPicture"), 0);
            // Set on this path alone. The blits below cannot change colours, so after them the
            // dimmer is still drawn as a box.
            m_folded = m_fold.has_value();
            const Fold fade = m_fold.value_or(Fold{});
            gl.glUniform4f(uniform(gl, m_stretchProgram, "uFade"), fade.r * fade.a, fade.g * fade.a,
                           fade.b * fade.a, fade.a);
            gl.glActiveTexture(GL_TEXTURE0);
            gl.glBindTexture(GL_TEXTURE_2D, from->color);
            gl.glBindVertexArray(m_emptyVao);
            gl.glDrawArrays(GL_TRIANGLES, 0, 3);
            gl.glBindVertexArray(0);
            gl.glDepthMask(GL_TRUE);
            ++m_stats.drawCalls;
        } else {
            // A multisampled view of the frame's own size is resolved by this very blit. GL wants
            // nearest filtering and equal rectangles for that, which the same-size case provides.
            gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, from->fbo);
            gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_frame.fbo);
            gl.glBlitFramebuffer(0, 0, from->width, from->height, 0, 0, m_width, m_height,
                                 GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
        }
    }

    gl.glBindFramebuffer(GL_FRAMEBUFFER, m_frame.fbo);
    drawInterface();
    // The fold holds for one frame; the next one decides again.
    m_folded = false;
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_drawn = true;
    // Also drives the turns of the texture cameras. Looking through the caches on one frame in 120
    // keeps the cost low, while buffers of meshes that are gone linger for at most that many
    // frames.
    if (++m_frames % 120 == 0)
        purgeCaches();
}

// The mesh's vertex array and buffers, filled on first use. A living mesh is found by its address
// and not compared with the upload, so changed vertices reach the GPU through a new Mesh object,
// not through edits of one already drawn.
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
    std::vector<LitVertex> data;
    data.reserve(mesh->vertices.size());
    // Colours count when there is one for each vertex; otherwise the whole mesh is white, which
    // leaves the material's colour as it is. Vertices without a normal get one that points up.
    const bool coloured = mesh->colors.size() == mesh->vertices.size();
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        const Vec3 p = mesh->vertices[i];
        const Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : axis::up;
        const Color32 c = coloured ? mesh->colors[i] : Color32{255, 255, 255, 255};
        data.push_back({p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
    }
    gl.glBindVertexArray(gpu.vao);
    gl.glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(LitVertex)), data.data(),
                    GL_STATIC_DRAW);
    // The index buffer's binding is part of the vertex array, so it must be bound while gpu.vao
    // is; glDrawElements finds it from there with a null pointer as its offset.
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                    mesh->indices.data(), GL_STATIC_DRAW);
    gl.glEnableVertexAttribArray(0);
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LitVertex),
                             reinterpret_cast<void*>(offsetof(LitVertex, x)));
    gl.glEnableVertexAttribArray(1);
    gl.glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(LitVertex),
                             reinterpret_cast<void*>(offsetof(LitVertex, nx)));
    gl.glEnableVertexAttribArray(2);
    gl.glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(LitVertex),
                             reinterpret_cast<void*>(offsetof(LitVertex, r)));
    gl.glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh->indices.size());
    return m_meshes[mesh.get()] = gpu;
}

// Fills the pixels that the opaque meshes left. Leaves its own program bound, culling and depth
// writes off and the depth test at less-or-equal, so drawCamera sets what it needs again
// afterwards.
void FrameRenderer::drawSky(const Mat4& viewProjection, const Environment* environment) {
    const GlApi& gl = *m_gl;
    // Supplies the default sky when the camera's layers hold no environment.
    const Environment defaults;
    const Environment& e = environment != nullptr ? *environment : defaults;
    gl.glUseProgram(m_skyProgram);
    setMatrix(gl, m_skyProgram, "uInverseViewProjection", glm::inverse(viewProjection));
    gl.glUniform3f(uniform(gl, m_skyProgram, "uZenith"), e.skyZenith.r, e.skyZenith.g, e.skyZenith.b);
    gl.glUniform3f(uniform(gl, m_skyProgram, "uHorizon"), e.skyHorizon.r, e.skyHorizon.g, e.skyHorizon.b);
    gl.glUniform3f(uniform(gl, m_skyProgram, "uGround"), e.skyGround.r, e.skyGround.g, e.skyGround.b);
    gl.glEnable(GL_DEPTH_TEST);
    // The triangle lies at depth 1.0, exactly the value the depth buffer is cleared to. A plain
    // less-than test would reject it everywhere.
    gl.glDepthFunc(GL_LEQUAL);
    gl.glDepthMask(GL_FALSE);
    gl.glDisable(GL_CULL_FACE);
    gl.glBindVertexArray(m_emptyVao);
    gl.glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m_stats.drawCalls;
}

// Renders the sun's depth map for one camera and fills `view` for drawCamera. False, with
// view.valid still false, when there is no shining sun, shadows have no map size, or the map
// cannot be made. It binds its own framebuffer, viewport and program, so it has to run before the
// camera sets up its target.
bool FrameRenderer::drawShadowMap(const Camera& camera, const SceneLists& lists, ShadowView& view) {
    const QualityPreset& q = lists.quality;
    const Light* sun = lists.sunFor(camera);
    if (sun == nullptr || sun->intensity() <= 0.0f || q.shadowMapSize <= 0 || !makeShadowMap(q.shadowMapSize))
        return false;
    const GlApi& gl = *m_gl;
    // A sphere around the part of the view that gets shadows: its size does not change as the
    // camera turns, so the map's texels stay put and edges do not crawl.
    const float reach = std::min(q.shadowDistance, camera.farClipPlane());
    std::array<Vec3, 8> corners;
    // The bits of i choose the corner: bit 0 the right side, bit 1 the top, bit 2 the far end.
    // Corner 5 is therefore (1, 0, reach).
    for (int i = 0; i < 8; ++i)
        corners[static_cast<std::size_t>(i)] =
            camera.viewportToWorldPoint({static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1),
                                         (i & 4) != 0 ? reach : camera.nearClipPlane()});
    Vec3 centre(0.0f);
    for (const Vec3& c : corners)
        centre += c / 8.0f;
    float radius = 0.0f;
    for (const Vec3& c : corners)
        radius = std::max(radius, glm::length(c - centre));
    // Rounding up hides the small differences that float arithmetic gives as the camera turns:
    // 41.27 and 41.31 both become 42, so a texel keeps its size in the world.
    radius = std::ceil(radius);
    const Vec3 dir = glm::normalize(sun->direction());
    // Casters up to this far behind the sphere (towards the sun) still shadow it.
    const float behind = 60.0f;
    // With the sun nearly overhead its direction is parallel to the usual up vector, and lookAt
    // would have no sideways axis to build from.
    const Vec3 up = std::abs(dir.y) > 0.99f ? axis::forward : axis::up;
    // The eye sits radius + behind before the centre. For a radius of 40 that is 100 units, so the
    // sphere spans depths 60 to 140, the far plane is at 2 * 40 + 60 = 140, and the first 60 units
    // catch casters between the sun and the view.
    const Mat4 lightView = glm::lookAtRH(centre - dir * (radius + behind), centre, up);
    Mat4 lightProjection = glm::orthoRH_NO(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + behind);
    // Snap to whole texels.
    const float size = static_cast<float>(m_shadowSize);
    // Clip space is 2 wide, so half the map's size turns it into texels. With 2048 texels, an
    // origin at 0.3 falls on 307.2; moving it by -0.2 texels, or -0.2 * 2 / 2048 in clip space,
    // puts it on 307. As the camera moves, the map thus shifts by whole texels and edges hold
    // still.
    const Vec4 origin = lightProjection * lightView * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const Vec2 texels = Vec2(origin.x, origin.y) * (size * 0.5f);
    const Vec2 snap = (glm::round(texels) - texels) * (2.0f / size);
    // Column 3 holds the translation. The projection is orthographic, with w at 1, so adding here
    // moves the result in clip space directly.
    lightProjection[3][0] += snap.x;
    lightProjection[3][1] += snap.y;
    view.lightMatrix = lightProjection * lightView;
    // The map spans the sphere's diameter: 80 units over 2048 texels is about 0.039 units each.
    // drawCamera uses it to size the push along the normal.
    view.texelWorld = 2.0f * radius / size;
    view.valid = true;

    gl.glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
    gl.glViewport(0, 0, m_shadowSize, m_shadowSize);
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glDepthMask(GL_TRUE);
    gl.glClear(GL_DEPTH_BUFFER_BIT);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthFunc(GL_LESS);
    gl.glDisable(GL_CULL_FACE); // open shapes (leaves, a roof's plane) cast from both sides
    gl.glDisable(GL_BLEND);
    // Stores depths slightly farther from the sun than the surface is, more so on slopes, so that
    // a lit face does not shade itself in stripes.
    gl.glEnable(GL_POLYGON_OFFSET_FILL);
    gl.glPolygonOffset(1.5f, 4.0f);
    gl.glUseProgram(m_shadowProgram);
    gl.glUniformMatrix4fv(g_shadowLightMatrix, 1, GL_FALSE, glm::value_ptr(view.lightMatrix));
    const ViewFrustum frustum(view.lightMatrix);
    // Only the part of the camera's view that gets shadows receives them: a caster whose
    // shadow, cast down to the lowest thing drawn, misses it is left out (most of the map's
    // square lies beside or behind the view).
    const ViewFrustum receivers =
        ViewFrustum(camera.projectionMatrix() * camera.viewMatrix())
            .endingAt(camera.transform().position(), camera.transform().forward(), reach);
    // The lowest point of all gathered meshes, where a falling shadow can stop. Culled meshes
    // count too, as the ground below the view may be one of them.
    float floor = std::numeric_limits<float>::max();
    for (const SceneLists::Drawn& d : lists.meshes)
        floor = std::min(floor, d.min.y);
    const float longest = 2.0f * radius + behind;
    for (const SceneLists::Drawn& d : lists.meshes) {
        const MeshRenderer& m = *d.renderer;
        // Layers are checked as in the camera's own pass: a mesh this camera does not draw casts
        // no shadow in its picture.
        if (!m.castShadows() || !camera.rendersLayer(m.object().layer()))
            continue;
        const Material* material = m.sharedMaterial().get();
        // The map stores depth alone and cannot hold a partial shadow, so materials less than half
        // opaque cast none and the rest cast a full one.
        if (material != nullptr && material->color().a < 0.5f)
            continue;
        if (!frustum.sees(d.min, d.max) || !shadowReachesView(receivers, d.min, d.max, dir, floor, longest))
            continue;
        // The same look as the camera draws, so that a shadow matches its caster.
        const GpuMesh& gpu =
            gpuMesh(m.meshAt(lodDistance(camera.transform().position(), false, 0.0f, d.min, d.max)));
        const Mat4 model = m.transform().renderMatrix();
        gl.glUniformMatrix4fv(g_shadowModel, 1, GL_FALSE, glm::value_ptr(model));
        gl.glBindVertexArray(gpu.vao);
        gl.glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++m_stats.shadowCasters;
        ++m_stats.drawCalls;
        m_stats.shadowTriangles += gpu.indexCount / 3;
    }
    // Would otherwise shift the depths of the meshes that drawCamera draws next.
    gl.glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

// Draws one view into its part of the target: shadow map, clear, opaque meshes, sky, see-through
// meshes, then lines and particles. The order keeps blended things over finished opaque ones.
// Several cameras may share a target, so each confines itself to its own rectangle, and at the end
// blending, culling and the scissor test are switched off for whoever draws next.
void FrameRenderer::drawCamera(const Camera& camera, const SceneLists& lists, const Target& target,
                               bool shadows) {
    const GlApi& gl = *m_gl;
    ++m_stats.cameras;
    ShadowView shadow;
    if (shadows)
        drawShadowMap(camera, lists, shadow);

    const int width = target.width;
    const int height = target.height;
    const ViewportRect r = camera.rect();
    // Edges are rounded, not widths, so neighbours meet without a gap: on a width of 1281, a left
    // half ends at 640.5 rounded to 641, and the right half starts there. Clamping cuts off what
    // reaches beyond the target.
    const int x0 = std::clamp(static_cast<int>(std::lround(r.x * static_cast<float>(width))), 0, width);
    const int y0 = std::clamp(static_cast<int>(std::lround(r.y * static_cast<float>(height))), 0, height);
    const int x1 =
        std::clamp(static_cast<int>(std::lround((r.x + r.width) * static_cast<float>(width))), 0, width);
    const int y1 =
        std::clamp(static_cast<int>(std::lround((r.y + r.height) * static_cast<float>(height))), 0, height);
    if (x1 <= x0 || y1 <= y0)
        return;
    gl.glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    gl.glViewport(x0, y0, x1 - x0, y1 - y0);
    // The viewport does not hold back glClear; the scissor rectangle does, and keeps this camera
    // from wiping the pictures beside it.
    gl.glScissor(x0, y0, x1 - x0, y1 - y0);
    gl.glEnable(GL_SCISSOR_TEST);
    const Mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
    gl.glDepthMask(GL_TRUE);
    switch (camera.clearFlags()) {
    case CameraClearFlags::Skybox:
        // The sky comes after the opaque meshes, on the pixels they leave (see drawSky).
        gl.glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::SolidColor: {
        const Color c = camera.backgroundColor();
        gl.glClearColor(c.r, c.g, c.b, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    // Keeps the colours already there and drops their depth, so this camera's meshes appear in
    // front of everything drawn before.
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
    // A copy, because each camera filters and sorts the lights by its own layers and position.
    // Lights without strength or range are dropped, so they cannot take one of the four places.
    std::vector<const Light*> near = lists.lights;
    std::erase_if(near, [&](const Light* l) {
        return !camera.rendersLayer(l->object().layer()) || l->intensity() <= 0.0f || l->range() <= 0.0f;
    });
    std::sort(near.begin(), near.end(), [&](const Light* a, const Light* b) {
        return glm::length(a->transform().position() - eye) < glm::length(b->transform().position() - eye);
    });
    // Four is the size of the light arrays in the fragment shader and of those filled below; the
    // three must change together.
    if (near.size() > 4)
        near.resize(4);

    const Environment defaults;
    const Environment* environment = lists.environmentFor(camera);
    const Environment& env = environment != nullptr ? *environment : defaults;
    const Light* sun = lists.sunFor(camera);
    // At least one lookup when a map was drawn, even if the settings ask for none, and 0 when
    // there is no map; litVariant turns this into the program to use.
    const int taps = shadow.valid ? std::max(1, lists.quality.shadowTaps) : 0;
    const std::size_t variant = litVariant(taps, near.size());
    const LitUniforms& u = g_lit[variant];
    gl.glUseProgram(m_litPrograms[variant]);
    gl.glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // Values for a view without a sun: the black colour cancels the sun's term, and the direction
    // merely has to be a valid one.
    Vec3 sunDirection{0.0f, -1.0f, 0.0f};
    Vec3 sunColor{0.0f};
    Vec3 ambientSky = linear(env.ambientSky);
    Vec3 ambientGround = linear(env.ambientGround);
    if (sun != nullptr) {
        sunDirection = sun->direction();
        sunColor = linear(sun->color()) * sun->intensity();
    } else {
        // Without a sun the ambient light alone shows the shapes; lift it so they read.
        ambientSky = glm::min(ambientSky * 1.8f, Vec3(1.0f));
        ambientGround = glm::min(ambientGround * 1.8f, Vec3(1.0f));
    }
    gl.glUniform3fv(u.ambientSky, 1, glm::value_ptr(ambientSky));
    gl.glUniform3fv(u.ambientGround, 1, glm::value_ptr(ambientGround));
    gl.glUniform3fv(u.sunDirection, 1, glm::value_ptr(sunDirection));
    gl.glUniform3fv(u.sunColor, 1, glm::value_ptr(sunColor));
    gl.glUniform3fv(u.eye, 1, glm::value_ptr(eye));
    // Fog takes the sky's horizon colour, so distant meshes fade into the sky behind them. The
    // shader turns it back from linear space at the end, which gives the same value that the sky
    // program writes directly.
    const Vec3 fogColor = linear(env.skyHorizon);
    gl.glUniform3fv(u.fogColor, 1, glm::value_ptr(fogColor));
    if (env.fog())
        gl.glUniform2f(u.fog, env.fogStart, 1.0f / (env.fogEnd - env.fogStart));
    else
        gl.glUniform2f(u.fog, 0.0f, 0.0f);
    // The shadow map has texture unit 1 to itself. Unit 0 is made active again, because later code
    // binds its textures without choosing a unit.
    gl.glActiveTexture(GL_TEXTURE1);
    gl.glBindTexture(GL_TEXTURE_2D, shadow.valid ? m_shadowTexture : m_noShadowTexture);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glUniform1i(u.shadowMap, 1);
    gl.glUniformMatrix4fv(u.lightMatrix, 1, GL_FALSE, glm::value_ptr(shadow.lightMatrix));
    // One and a half texels: enough to lift the lookup off its own face, and it grows with the
    // size of a texel as the shadowed range gets larger.
    gl.glUniform1f(u.normalOffset, shadow.texelWorld * 1.5f);
    const float texel = m_shadowSize > 0 ? 1.0f / static_cast<float>(m_shadowSize) : 0.0f;
    gl.glUniform2f(u.shadowTexel, texel, texel);
    gl.glUniform1i(u.lightCount, static_cast<GLint>(near.size()));
    // All four places are sent, with zeros in the unused ones; the shader stops at uLightCount.
    // With no lights the chosen variant lacks these arrays altogether.
    if (!near.empty()) {
        std::array<Vec4, 4> lightPosition{};
        std::array<Vec4, 4> lightColor{};
        std::array<Vec4, 4> lightDirection{};
        for (std::size_t i = 0; i < near.size(); ++i) {
            const Light& l = *near[i];
            lightPosition[i] = Vec4(l.transform().position(), l.range());
            // The spot's full angle is halved: 60 degrees gives cos(30) = 0.866. No cosine can be
            // -2, so that value marks a point light for the shader.
            const float cutoff =
                l.type() == LightType::Spot ? std::cos(0.5f * l.spotAngle() * kDeg2Rad) : -2.0f;
            lightColor[i] = Vec4(linear(l.color()) * l.intensity(), cutoff);
            lightDirection[i] = Vec4(l.direction(), 0.0f);
        }
        gl.glUniform4fv(u.lightPosition, 4, glm::value_ptr(lightPosition[0]));
        gl.glUniform4fv(u.lightColor, 4, glm::value_ptr(lightColor[0]));
        gl.glUniform4fv(u.lightDirection, 4, glm::value_ptr(lightDirection[0]));
    }

    // Opaque meshes first, then see-through ones from far to near over them.
    struct Clear {
        const MeshRenderer* renderer;
        const std::shared_ptr<const Mesh>* mesh; // the renderer's own, for this camera's distance
        float distance;
    };
    std::vector<Clear> seeThrough;
    // Used for opaque and see-through meshes alike. It expects the lit program of this variant to
    // be bound, with the per-camera uniforms set, and sends what differs from mesh to mesh.
    auto drawMesh = [&](const MeshRenderer& m, const std::shared_ptr<const Mesh>& mesh) {
        const GpuMesh& gpu = gpuMesh(mesh);
        const Mat4 model = m.transform().renderMatrix();
        // The inverse transpose keeps normals at right angles to their faces when a model is
        // scaled unevenly; the plain matrix would tilt them.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        const Material* material = m.sharedMaterial().get();
        const Color c = material != nullptr ? material->color() : Color::white();
        Vec3 e(0.0f);
        if (material != nullptr && material->hasProperty(kEmission))
            e = linear(material->getColor(kEmission));
        gl.glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(model));
        gl.glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        gl.glUniform4f(u.color, c.r, c.g, c.b, c.a);
        gl.glUniform3fv(u.emission, 1, glm::value_ptr(e));
        gl.glBindVertexArray(gpu.vao);
        gl.glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++m_stats.meshes;
        ++m_stats.drawCalls;
        (target.colorTexture ? m_stats.textureTriangles : m_stats.triangles) += gpu.indexCount / 3;
    };
    const ViewFrustum frustum(viewProjection);
    for (const SceneLists::Drawn& d : lists.meshes) {
        const MeshRenderer& m = *d.renderer;
        if (!camera.rendersLayer(m.object().layer()))
            continue;
        // Uses the bounds from the scene walk, before a mesh is chosen or uploaded, so meshes out
        // of view cost no GPU memory on this camera's account.
        if (!frustum.sees(d.min, d.max)) {
            ++m_stats.culled;
            continue;
        }
        const std::shared_ptr<const Mesh>& mesh =
            m.meshAt(lodDistance(eye, camera.orthographic(), camera.orthographicSize(), d.min, d.max));
        const Material* material = m.sharedMaterial().get();
        // The limit lies a little below 1, so a colour that missed full opacity by rounding still
        // takes the opaque path, which writes depth and needs no sorting.
        if (material != nullptr && material->color().a < 0.999f) {
            seeThrough.push_back({&m, &mesh, glm::length(m.transform().position() - eye)});
            continue;
        }
        drawMesh(m, mesh);
    }
    if (camera.clearFlags() == CameraClearFlags::Skybox) {
        drawSky(viewProjection, environment);
        // Back to the state see-through meshes need. The uniforms sent before are still there,
        // since GL keeps them with the program.
        gl.glUseProgram(m_litPrograms[variant]);
        gl.glEnable(GL_CULL_FACE);
        gl.glDepthFunc(GL_LESS);
    }
    if (!seeThrough.empty()) {
        // Sorted by the position of each object, not per triangle: blending is right when whatever
        // lies behind has been drawn already.
        std::sort(seeThrough.begin(), seeThrough.end(),
                  [](const Clear& a, const Clear& b) { return a.distance > b.distance; });
        gl.glEnable(GL_BLEND);
        // Alpha has its own factors, so that drawing over an opaque pixel leaves it opaque: 0.5
        // over 1.0 gives 0.5 + 1.0 * 0.5 = 1.0. Blending it like the colours would give 0.75 and
        // leave holes in a picture used as a sprite.
        gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Still tested against opaque depth, but not written, so a near pane does not hide another
        // that is drawn after it.
        gl.glDepthMask(GL_FALSE);
        for (const Clear& c : seeThrough)
            drawMesh(*c.renderer, *c.mesh);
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
        // A closed line repeats its first point at the end. Two points are left alone, as closing
        // them would run back over the same segment.
        if (line->loop() && points.size() > 2)
            points.push_back(points.front());
        // One point has no direction, and n - 1 below would divide by zero.
        if (points.size() < 2)
            continue;
        ++m_stats.lines;
        const Material* material = line->sharedMaterial().get();
        const Color tint = material != nullptr ? material->color() : Color::white();
        const std::size_t n = points.size();
        std::vector<std::pair<Vec3, Vec3>> edges(n);
        for (std::size_t i = 0; i < n; ++i) {
            // The direction at a point runs from its previous neighbour to its next, which gives
            // both adjoining segments a shared edge without a gap. At the ends the point itself
            // takes the missing neighbour's place: the first uses points 1 - 0.
            const Vec3 along = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
            // In an orthographic view all sight lines are parallel, so the camera's backward
            // direction serves for every point.
            const Vec3 toEye = camera.orthographic() ? -cameraForward : eye - points[i];
            Vec3 side = glm::cross(along, line->alignment() == LineAlignment::Flat ? axis::up : toEye);
            const float len = glm::length(side);
            // The cross product vanishes when the line runs straight at the eye or two neighbours
            // coincide. The camera's right then gives some width instead of a division by zero.
            side = len > 1e-6f ? side / len : cameraRight;
            // Counts points, not length: in a line of five, the third is at 0.5 however far apart
            // they lie. Width and colour follow the same measure.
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
            // Two triangles that share the diagonal from a to d. The winding depends on how the
            // line runs, which is why culling is off when they are drawn.
            strips.insert(strips.end(), {a, b, d, a, d, c});
        }
    }
    for (const ParticleSystem* system : lists.particles) {
        if (!camera.rendersLayer(system->object().layer()))
            continue;
        for (const Particle& p : system->particles()) {
            // The size is a full width, so half of it goes to each side. Using the camera's own
            // axes makes each square face the view squarely.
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
        // A strip lying on the ground wins over the ground's own depth.
        gl.glEnable(GL_POLYGON_OFFSET_FILL);
        gl.glPolygonOffset(-1.0f, -4.0f);
        gl.glBindVertexArray(m_dynamicVao);
        // The vertex array does not hold the general buffer binding that glBufferData writes to,
        // so the buffer is bound as well.
        gl.glBindBuffer(GL_ARRAY_BUFFER, m_dynamicVbo);
        const GLint roundAt = uniform(gl, m_unlitProgram, "uRound");
        for (const auto* list : {&strips, &dots}) {
            if (list->empty())
                continue;
            // Strips are drawn plain and dots round; the list's address tells which one it is.
            // Strips go first, so particles lie over lines.
            gl.glUniform1i(roundAt, list == &dots ? 1 : 0);
            // Each upload replaces the buffer's whole store, so the dots can use it while the
            // driver still draws the strips from the old one.
            gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->size() * sizeof(UnlitVertex)),
                            list->data(), GL_STREAM_DRAW);
            gl.glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list->size()));
            ++m_stats.drawCalls;
        }
    }
    gl.glBindVertexArray(0);
    gl.glDisable(GL_POLYGON_OFFSET_FILL);
    gl.glDepthMask(GL_TRUE);
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_CULL_FACE);
    gl.glDisable(GL_SCISSOR_TEST);
}

// Gives the texture to sample for a sprite and tells in `flipped` whether its rows run from the
// bottom. Plain sprites are uploaded on first use and kept by address like meshes, so new pixels
// need a new Sprite.
unsigned FrameRenderer::spriteTexture(const std::shared_ptr<const Sprite>& sprite, bool& flipped) {
    const GlApi& gl = *m_gl;
    flipped = false;
    if (sprite->renderTexture != nullptr) {
        // GL keeps a drawn picture's rows from the bottom; sprites count them from the top.
        const auto it = m_renderTargets.find(sprite->renderTexture.get());
        // No picture yet, or its texture is gone: white lets the batch show in its own colour,
        // where an empty framebuffer would show undefined pixels.
        if (it == m_renderTargets.end() || !it->second.drawn || it->second.owner.expired())
            return m_whiteTexture;
        flipped = true;
        return it->second.target.color;
    }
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

// Brings the font textures level with the atlases, each at the same index, which is also the
// number a batch carries. Atlases whose revision has not moved are passed over.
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
        // Rows hold one byte per pixel and follow each other without padding. The default
        // alignment of 4 would read a row of 510 bytes as 512 and slant the picture.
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

// Turns the interface into vertices and batches, without drawing them, and looks for a dimmer: a
// see-through box over the whole frame. If there is one, drawFrame can mix its colour into the
// stretched view at no extra pass over the pixels, and drawInterface does the same for what lies
// under it.
void FrameRenderer::paintInterface() {
    // Last frame's dimmer refers to vertices that are about to be replaced.
    m_fold.reset();
    UiSystem* ui = world().findService<UiSystem>();
    if (ui == nullptr) {
        // Builds from an empty list, so that the previous interface is not drawn again.
        m_painter.build({}, &m_fonts);
        return;
    }
    // Positions are worked out before the draw list is taken, as the list is made from them.
    ui->layout();
    m_painter.setTextLanguage(ui->textLanguage());
    m_painter.build(ui->drawList(), &m_fonts);
    if (const ImmediateGui* gui = world().findService<ImmediateGui>())
        m_painter.paintLabels(gui->labels(), world().service<Display>().height(), m_fonts);
    // The last full-screen see-through box of one plain colour, outside any clip and greying.
    const std::vector<UiVertex>& vertices = m_painter.vertices();
    const auto& batches = m_painter.batches();
    const float w = static_cast<float>(m_width);
    const float h = static_cast<float>(m_height);
    // Goes from the top of the interface down and stops at the first match. Requiring six vertices
    // also keeps the start index below from wrapping around, as it is unsigned.
    for (auto batch = batches.rbegin(); batch != batches.rend() && !m_fold; ++batch) {
        if (batch->sprite != nullptr || batch->fontAtlas >= 0 || batch->clip || batch->greyed ||
            batch->count < 6)
            continue;
        // Counts down and tests before it subtracts, which suits an unsigned index. For a batch at
        // 100 with 12 vertices the first candidate is 106, then 103, then 100. Steps of three are
        // needed because a box may start at any triangle, not just at each second one.
        for (std::size_t i = batch->first + batch->count - 6 + 1; i-- > batch->first;) {
            if ((i - batch->first) % 3 != 0)
                continue;
            const UiVertex& v0 = vertices[i];
            // An opaque box hides what is beneath instead of dimming it, and an invisible one
            // changes nothing.
            if (v0.a == 255 || v0.a == 0)
                continue;
            float x0 = v0.x, x1 = v0.x, y0 = v0.y, y1 = v0.y;
            bool one = true;
            for (std::size_t k = i; k < i + 6; ++k) {
                const UiVertex& v = vertices[k];
                one = one && v.r == v0.r && v.g == v0.g && v.b == v0.b && v.a == v0.a;
                x0 = std::min(x0, v.x);
                x1 = std::max(x1, v.x);
                y0 = std::min(y0, v.y);
                y1 = std::max(y1, v.y);
            }
            // Two triangles of a rectangle: each corner is one of the box's.
            for (std::size_t k = i; one && k < i + 6; ++k) {
                const UiVertex& v = vertices[k];
                one = (v.x == x0 || v.x == x1) && (v.y == y0 || v.y == y1);
            }
            // Half of the rectangle's area per triangle, so the two cover it.
            auto area = [&](std::size_t k) {
                const UiVertex& a = vertices[k];
                const UiVertex& b = vertices[k + 1];
                const UiVertex& c = vertices[k + 2];
                return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
            };
            // The cross product is twice a triangle's area, which for half a rectangle is the
            // whole of it: 800 x 600 gives 480000 for each. A difference below one square pixel is
            // put down to float rounding. The test rules out triangles with corners that coincide.
            const float box = (x1 - x0) * (y1 - y0);
            one = one && std::abs(area(i) - box) < 1.0f && std::abs(area(i + 3) - box) < 1.0f;
            if (one && x0 <= 0.0f && y0 <= 0.0f && x1 >= w && y1 >= h) {
                // Keeps the index of the box's first vertex in the whole list, by which
                // drawInterface finds the six to leave out, and its colour as fractions of 1.
                m_fold = Fold{i, v0.r / 255.0f, v0.g / 255.0f, v0.b / 255.0f, v0.a / 255.0f};
                break;
            }
        }
    }
}

// Draws the batches that paintInterface built, in their order and at the frame's full resolution,
// into the framebuffer that drawFrame has bound. Later batches cover earlier ones, so there is no
// depth test.
void FrameRenderer::drawInterface() {
    m_stats.glyphs = static_cast<int>(m_painter.glyphCount());
    const std::vector<UiVertex>& vertices = m_painter.vertices();
    m_stats.uiTriangles = static_cast<int>(vertices.size() / 3);
    if (vertices.empty())
        return;
    // Comes after the painting, which may have added glyphs to an atlas or started a new one.
    uploadFontAtlases();

    const GlApi& gl = *m_gl;
    gl.glViewport(0, 0, m_width, m_height);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDepthMask(GL_FALSE);
    gl.glDisable(GL_CULL_FACE);
    gl.glEnable(GL_BLEND);
    gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The textured program, and the plain one for batches that sample nothing.
    struct UiProgram {
        unsigned program;
        GLint coverage, flip, grey, fade;
    };
    // The locations are looked up once per frame, before the loop over the batches. The plain
    // program has no uTexture or uCoverage; those calls go to -1 and are ignored.
    std::array<UiProgram, 2> programs{};
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const unsigned p = i == 0 ? m_uiProgram : m_uiPlainProgram;
        gl.glUseProgram(p);
        gl.glUniform2f(uniform(gl, p, "uScreen"), static_cast<float>(m_width), static_cast<float>(m_height));
        gl.glUniform1i(uniform(gl, p, "uTexture"), 0);
        programs[i] = {p, uniform(gl, p, "uCoverage"), uniform(gl, p, "uFlip"), uniform(gl, p, "uGrey"),
                       uniform(gl, p, "uFade")};
    }
    // Both are needed: a dimmer was found, and the stretch pass has already applied it to the 3D
    // view.
    const bool folded = m_folded && m_fold.has_value();
    m_stats.dimmerFolded = folded;
    const Fold fold = m_fold.value_or(Fold{});
    const UiProgram* current = nullptr;
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindVertexArray(m_uiVao);
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    // All batches share one upload; each draws its own range of vertices from it.
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                    vertices.data(), GL_STREAM_DRAW);
    for (const UiBatch& batch : m_painter.batches()) {
        if (batch.count == 0)
            continue;
        if (batch.clip) {
            const UiRect& c = *batch.clip;
            // Scissor rectangles are whole pixels, so the clip grows outwards: from 10.4 to 20.2
            // becomes 10 to 21, and a glyph at the edge keeps its last partly covered pixel.
            const int x0 = static_cast<int>(std::floor(c.x));
            const int y0 = static_cast<int>(std::floor(c.y));
            const int x1 = static_cast<int>(std::ceil(c.x + c.width));
            const int y1 = static_cast<int>(std::ceil(c.y + c.height));
            gl.glEnable(GL_SCISSOR_TEST);
            // A negative width or height is an error in GL and would leave the previous rectangle
            // in force, so an empty clip becomes 0 and draws nothing.
            gl.glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            gl.glDisable(GL_SCISSOR_TEST);
        }
        unsigned texture = 0;
        int coverage = 0;
        bool flipped = false;
        if (batch.fontAtlas >= 0 && batch.fontAtlas < static_cast<int>(m_fontTextures.size())) {
            texture = m_fontTextures[static_cast<std::size_t>(batch.fontAtlas)];
            // A font atlas holds coverage in its red channel alone; the shader takes it as alpha
            // and the colour from the vertices.
            coverage = 1;
        } else if (batch.sprite != nullptr) {
            texture = spriteTexture(batch.sprite, flipped);
        }
        // No texture selects the plain program, at index 1.
        const UiProgram& use = programs[texture == 0 ? 1 : 0];
        if (current != &use) {
            gl.glUseProgram(use.program);
            current = &use;
        }
        if (texture != 0)
            gl.glBindTexture(GL_TEXTURE_2D, texture);
        gl.glUniform1i(use.coverage, coverage);
        gl.glUniform1i(use.flip, flipped ? 1 : 0);
        gl.glUniform1i(use.grey, batch.greyed ? 1 : 0);
        // Before the folded dimmer, its colour mixed in; the dimmer itself left out.
        const std::size_t end = batch.first + batch.count;
        // Vertices before the dimmer get its colour mixed in, those after it do not. For a batch
        // of 60 from vertex 0 and a dimmer at 24, the cut is 24. Clamping handles the other
        // batches: one wholly below the dimmer is cut at its end, one above it at its start.
        std::size_t cut = folded ? std::clamp(fold.vertex, batch.first, end) : batch.first;
        if (cut > batch.first) {
            gl.glUniform4f(use.fade, fold.r * fold.a, fold.g * fold.a, fold.b * fold.a, fold.a);
            gl.glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first),
                            static_cast<GLsizei>(cut - batch.first));
            ++m_stats.drawCalls;
        }
        // Steps over the dimmer's own two triangles, since its effect is in the picture already:
        // in that example the rest is drawn from 30 to 60.
        if (folded && fold.vertex >= batch.first && fold.vertex < end)
            cut = fold.vertex + 6;
        if (cut < end) {
            gl.glUniform4f(use.fade, 0.0f, 0.0f, 0.0f, 0.0f);
            gl.glDrawArrays(GL_TRIANGLES, static_cast<GLint>(cut), static_cast<GLsizei>(end - cut));
            ++m_stats.drawCalls;
        }
    }
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glDisable(GL_BLEND);
    gl.glDepthMask(GL_TRUE);
    gl.glBindVertexArray(0);
}

// Frees the GPU copies of meshes, sprites and render textures whose owners are gone. An expired
// entry may also be taken over earlier, when a new object gets the same address. erase returns the
// next entry, so the iterator moves on by itself in one branch alone.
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
    for (auto it = m_renderTargets.begin(); it != m_renderTargets.end();) {
        if (it->second.owner.expired()) {
            freeTarget(it->second.target);
            it = m_renderTargets.erase(it);
        } else {
            ++it;
        }
    }
}

// Copies the finished frame into the window's framebuffer, which GL numbers 0. width and height
// are the window's, which may differ from the frame's; the picture is then stretched with linear
// filtering. Swapping the buffers is left to the caller.
void FrameRenderer::present(int width, int height) {
    if (m_gl == nullptr || m_frame.fbo == 0)
        return;
    const GlApi& gl = *m_gl;
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frame.fbo);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.glViewport(0, 0, width, height);
    const bool same = width == m_width && height == m_height;
    gl.glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                         same ? GL_NEAREST : GL_LINEAR);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Copies the last finished frame into `rgbaBottomUp`, four bytes per pixel, with the bottom row
// first as GL delivers it. False, leaving the outputs alone, until a frame has been drawn since
// attach or the last change of size. The read waits for the GPU.
bool FrameRenderer::readFrame(int& width, int& height, std::vector<std::uint8_t>& rgbaBottomUp) {
    if (m_gl == nullptr || !m_drawn)
        return false;
    const GlApi& gl = *m_gl;
    width = m_width;
    height = m_height;
    rgbaBottomUp.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frame.fbo);
    // The read buffer is a setting of each framebuffer; naming the attachment makes the read
    // independent of what was set before.
    gl.glReadBuffer(GL_COLOR_ATTACHMENT0);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, rgbaBottomUp.data());
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Like readFrame, but for a render texture and with the top row first. It finds the picture by the
// texture's address and gives false when none has been drawn yet. With a redraw interval the
// picture may be from an earlier frame. The size reported is the target's, which renderTarget may
// have clamped.
bool FrameRenderer::readRenderTexture(const RenderTexture& texture, int& width, int& height,
                                      std::vector<std::uint8_t>& rgbaTopDown) {
    if (m_gl == nullptr)
        return false;
    const auto it = m_renderTargets.find(&texture);
    if (it == m_renderTargets.end() || !it->second.drawn || it->second.owner.expired())
        return false;
    const GlApi& gl = *m_gl;
    const Target& t = it->second.target;
    width = t.width;
    height = t.height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    gl.glReadBuffer(GL_COLOR_ATTACHMENT0);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    rgbaTopDown.resize(bottomUp.size());
    // Turns the rows over: in a picture 100 high, row 0 of the result comes from row 99 of the
    // read, and row 99 from row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(
            bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)),
            row, rgbaTopDown.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    return true;
}

} // namespace engine
