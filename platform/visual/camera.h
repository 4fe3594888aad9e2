#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/render_texture.h"

namespace engine {

/// A half-line: `direction` is unit length.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 point(float distance) const { return origin + direction * distance; }
};

/// What the backend fills the camera's area with before drawing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// The part of the screen (or target) a camera draws into, as fractions: (0, 0) is the
/// bottom-left corner, (1, 1) the top-right.
struct ViewportRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

/// A view of the world from the object's position along its forward axis (+z), its up axis
/// up and its right axis (+x) to the right of the picture.
///
/// Frames and units: screen points are pixels of the display (or of the target texture),
/// origin at the bottom-left; viewport points are fractions of the camera's own rect, origin
/// at the bottom-left; in both, z is the depth in world units along the camera's forward axis
/// (negative behind the camera).
///
/// Matrices are for a right-handed GL clip space (x, y, z in [-1, 1], looking down -z): the
/// view matrix is the inverse of the camera's placement (position and rotation, not scale)
/// followed by a flip of z, so that the camera's forward axis becomes -z. The flip mirrors
/// the picture's depth only; x stays right and y up, and front faces (see Mesh) come out
/// clockwise on screen.
class Camera : public Component {
public:
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    /// Vertical field of view, degrees in (0, 180); 60 by default.
    float fieldOfView() const { return m_fieldOfView; }
    void setFieldOfView(float degrees);
    /// World units; 0 < near < far (set far first when moving both outward). Defaults 0.3, 1000.
    float nearClipPlane() const { return m_near; }
    void setNearClipPlane(float distance);
    float farClipPlane() const { return m_far; }
    void setFarClipPlane(float distance);

    /// Width over height of the picture: set explicitly, or else the camera's pixel size.
    float aspect() const;
    void setAspect(float aspect);
    /// Back to following the screen (or the target texture).
    void resetAspect() { m_aspect = 0.0f; }

    bool orthographic() const { return m_orthographic; }
    void setOrthographic(bool orthographic) { m_orthographic = orthographic; }
    /// Half the picture's height in world units, when orthographic; 5 by default.
    float orthographicSize() const { return m_orthographicSize; }
    void setOrthographicSize(float halfHeight);

    /// Drawing order: cameras of lower depth draw first.
    float depth() const { return m_depth; }
    void setDepth(float depth);
    /// A layer that only cameras whose mask names it draw: a view of its own (pictures drawn
    /// into textures while another scene shows) keeps its objects, its sky and its sun there.
    static constexpr int kOffstageLayer = 31;

    /// Bit n set: objects of layer n are drawn; a camera takes its sky and sun from those
    /// layers too. Every layer but kOffstageLayer by default.
    std::uint32_t cullingMask() const { return m_cullingMask; }
    void setCullingMask(std::uint32_t mask) { m_cullingMask = mask; }
    bool rendersLayer(int layer) const;
    CameraClearFlags clearFlags() const { return m_clearFlags; }
    void setClearFlags(CameraClearFlags flags);
    Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(Color c) { m_backgroundColor = c; }

    ViewportRect rect() const { return m_rect; }
    /// A rect with a size not above 0 or values that are not finite is refused.
    void setRect(ViewportRect rect);
    /// Null: the camera draws on the screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return m_target; }
    void setTargetTexture(std::shared_ptr<RenderTexture> texture) { m_target = std::move(texture); }
    /// A camera with a target texture draws it on one frame in this many (1, the default: every
    /// frame) and keeps the picture in between; cameras with the same interval take turns.
    /// Values below 1 are taken as 1. A camera that draws on the screen draws every frame.
    int redrawInterval() const { return m_redrawInterval; }
    void setRedrawInterval(int frames) { m_redrawInterval = frames < 1 ? 1 : frames; }
    /// Size of the camera's area in pixels (its rect of the screen or target).
    float pixelWidth() const;
    float pixelHeight() const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    /// The world point at screen pixel (x, y) and depth z.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    /// The ray from the near plane through a screen pixel (away from the camera).
    Ray screenPointToRay(Vec2 screen) const;
    Ray viewportPointToRay(Vec2 viewport) const;

    /// The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main(World& world);
    /// Every enabled camera on an active object, by depth (lowest first, then scene order).
    static std::vector<Camera*> allCameras(World& world);

private:
    // Size of the whole screen or target, pixels.
    Vec2 surfaceSize() const;
    void refuse(const char* what, float value) const;

    float m_fieldOfView = 60.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    float m_aspect = 0.0f; // 0: from the pixel size
    bool m_orthographic = false;
    float m_orthographicSize = 5.0f;
    float m_depth = 0.0f;
    std::uint32_t m_cullingMask = ~(1u << kOffstageLayer);
    CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
    Color m_backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    ViewportRect m_rect;
    std::shared_ptr<RenderTexture> m_target;
    int m_redrawInterval = 1;
};

} // namespace engine
