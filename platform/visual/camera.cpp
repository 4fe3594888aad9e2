/*
 * Holds a camera's settings and turns them into matrices, viewport and screen points, and rays.
 * Setters check a value first and, on refusal, log an error and keep the old one, so the
 * conversions can divide by the stored sizes. Screen conversions wrap the viewport ones, adding
 * the rect and the surface size, and rays start from viewportToWorldPoint. The matrices are
 * computed separately from the same pose, aspect and lens values, so a change to the projection
 * must be made in both places.
 */
#include "platform/visual/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/display.h"
#include "platform/core/world.h"

namespace engine {

// Only logs; the calling setter must return by itself to keep its old value.
void Camera::refuse(const char* what, float value) const {
    world().log().error("Camera on " + object().path() + ": " + what + " " + std::to_string(value) +
                        " refused");
}

void Camera::setFieldOfView(float degrees) {
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(degrees > 0.0f && degrees < 180.0f)) {
        refuse("field of view", degrees);
        return;
    }
    m_fieldOfView = degrees;
}

void Camera::setNearClipPlane(float distance) {
    // Checked against the current far plane, so order matters: from 0.3 and 1000, going to 2000
    // and 5000 works only with far set first.
    if (!(std::isfinite(distance) && distance > 0.0f && distance < m_far)) {
        refuse("near clip plane", distance);
        return;
    }
    m_near = distance;
}

void Camera::setFarClipPlane(float distance) {
    // Moving both planes inward needs the reverse order: from a near of 0.3, a far of 0.2 is
    // refused until near has been lowered.
    if (!(std::isfinite(distance) && distance > m_near)) {
        refuse("far clip plane", distance);
        return;
    }
    m_far = distance;
}

void Camera::setAspect(float aspect) {
    // Zero is refused because a stored 0 means that the aspect follows the pixel size;
    // resetAspect() restores that.
    if (!(std::isfinite(aspect) && aspect > 0.0f)) {
        refuse("aspect", aspect);
        return;
    }
    m_aspect = aspect;
}

void Camera::setOrthographicSize(float halfHeight) {
    if (!(std::isfinite(halfHeight) && halfHeight > 0.0f)) {
        refuse("orthographic size", halfHeight);
        return;
    }
    m_orthographicSize = halfHeight;
}

void Camera::setDepth(float depth) {
    // A NaN depth would break the ordering that allCameras() sorts by.
    if (!std::isfinite(depth)) {
        refuse("depth", depth);
        return;
    }
    m_depth = depth;
}

bool Camera::rendersLayer(int layer) const {
    // The range test must come first: shifting a 32-bit value by a negative count or by 32 and
    // more is undefined.
    return layer >= 0 && layer < 32 && (m_cullingMask & (1u << static_cast<unsigned>(layer))) != 0;
}

void Camera::setClearFlags(CameraClearFlags flags) {
    // An enum class can hold a cast integer that matches no enumerator.
    if (flags != CameraClearFlags::Skybox && flags != CameraClearFlags::SolidColor &&
        flags != CameraClearFlags::Depth && flags != CameraClearFlags::Nothing) {
        refuse("clear flags", static_cast<float>(flags));
        return;
    }
    m_clearFlags = flags;
}

void Camera::setRect(ViewportRect rect) {
    const bool finite = std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
                        std::isfinite(rect.height);
    // Only the size must be positive, since screen conversions divide by it; x and y may lie
    // outside 0 to 1.
    if (!finite || !(rect.width > 0.0f) || !(rect.height > 0.0f)) {
        world().log().error("Camera on " + object().path() +
                            ": viewport rect refused: its size must be above 0");
        return;
    }
    m_rect = rect;
}

Vec2 Camera::surfaceSize() const {
    // Clamped to one pixel so that a target of size 0 cannot cause a division by zero.
    if (m_target != nullptr)
        return {static_cast<float>(std::max(1, m_target->width)),
                static_cast<float>(std::max(1, m_target->height))};
    const Display& display = world().service<Display>();
    return {static_cast<float>(display.width()), static_cast<float>(display.height())};
}

float Camera::pixelWidth() const {
    return surfaceSize().x * m_rect.width;
}

float Camera::pixelHeight() const {
    return surfaceSize().y * m_rect.height;
}

float Camera::aspect() const {
    if (m_aspect > 0.0f)
        return m_aspect;
    // A rect half as wide as a 1920 by 1080 surface gives 960 / 1080, about 0.89.
    return pixelWidth() / pixelHeight();
}

Mat4 Camera::viewMatrix() const {
    const Mat4 placement =
        glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(placement);
}

Mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (m_orthographic) {
        const float h = m_orthographicSize;
        // A size of 5 with aspect 2 spans 20 by 10 world units.
        return glm::orthoRH_NO(-h * a, h * a, -h, h, m_near, m_far);
    }
    return glm::perspectiveRH_NO(m_fieldOfView * kDeg2Rad, a, m_near, m_far);
}

// The viewport formulas below work in the camera's own frame (x right, y up, z forward)
// rather than through the inverted matrices: fewer roundings, and exact for depth.

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const Vec3 c = glm::inverse(transform().rotation()) * (world - transform().position());
    const float a = aspect();
    if (m_orthographic)
        return {0.5f + c.x / (2.0f * m_orthographicSize * a), 0.5f + c.y / (2.0f * m_orthographicSize), c.z};
    // A point in the camera's own plane has no picture position; keep it finite and far out.
    const float z = std::abs(c.z) < 1e-7f ? std::copysign(1e-7f, c.z) : c.z;
    const float tanHalf = std::tan(0.5f * m_fieldOfView * kDeg2Rad);
    // With a 90 degree field of view tanHalf is 1, so a point 10 up at depth 10 lands at y = 0.5 +
    // 10 / 20 = 1, the top edge. Behind the camera the negative z mirrors x and y, so callers need
    // to check the returned depth.
    return {0.5f + c.x / (2.0f * z * tanHalf * a), 0.5f + c.y / (2.0f * z * tanHalf), c.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    const float a = aspect();
    // Half the picture's height at that depth; in perspective a depth of 0 collapses every
    // viewport point onto the camera's position.
    const float halfHeight =
        m_orthographic ? m_orthographicSize : viewport.z * std::tan(0.5f * m_fieldOfView * kDeg2Rad);
    const Vec3 c{(viewport.x - 0.5f) * 2.0f * halfHeight * a, (viewport.y - 0.5f) * 2.0f * halfHeight,
                 viewport.z};
    return transform().position() + transform().rotation() * c;
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec3 v = worldToViewportPoint(world);
    const Vec2 size = surfaceSize();
    // With rect x and width both 0.5 on a 1920 pixel wide surface, viewport x 0.5 becomes (0.5 +
    // 0.25) * 1920 = 1440.
    return {(m_rect.x + v.x * m_rect.width) * size.x, (m_rect.y + v.y * m_rect.height) * size.y, v.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    const Vec2 size = surfaceSize();
    return viewportToWorldPoint({(screen.x / size.x - m_rect.x) / m_rect.width,
                                 (screen.y / size.y - m_rect.y) / m_rect.height, screen.z});
}

Ray Camera::viewportPointToRay(Vec2 viewport) const {
    const Vec3 origin = viewportToWorldPoint({viewport.x, viewport.y, m_near});
    if (m_orthographic)
        return {origin, transform().forward()};
    // The near distance is kept above 0, so the origin differs from the camera's position and the
    // difference has a direction.
    return {origin, glm::normalize(origin - transform().position())};
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    const Vec2 size = surfaceSize();
    return viewportPointToRay(
        {(screen.x / size.x - m_rect.x) / m_rect.width, (screen.y / size.y - m_rect.y) / m_rect.height});
}

Camera* Camera::main(World& world) {
    for (Object* o : world.findObjectsWithTag(kMainCameraTag))
        for (Camera* c : o->getComponents<Camera>())
            if (c->enabled())
                return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras(World& world) {
    std::vector<Camera*> out;
    for (Camera* c : world.findObjectsOfType<Camera>())
        if (c->enabled())
            out.push_back(c);
    // Stable, so cameras of equal depth keep the order in which the world listed them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return out;
}

} // namespace engine
