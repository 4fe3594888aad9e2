#include "platform/visual/view_culling.h"

#include <algorithm>

namespace engine {

ViewFrustum::ViewFrustum(const Mat4& m) {
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

bool ViewFrustum::sees(Vec3 min, Vec3 max) const {
    return seesSwept(min, max, Vec3(0.0f), 0.0f);
}

bool ViewFrustum::seesSwept(Vec3 min, Vec3 max, Vec3 direction, float length) const {
    const Vec3 sweep = direction * std::max(length, 0.0f);
    for (const Vec4& p : planes) {
        // The box's corner farthest along the plane's normal, moved as far along it as the
        // sweep allows.
        const Vec3 far(p.x >= 0.0f ? max.x : min.x, p.y >= 0.0f ? max.y : min.y, p.z >= 0.0f ? max.z : min.z);
        const float along = p.x * sweep.x + p.y * sweep.y + p.z * sweep.z;
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w + std::max(along, 0.0f) < 0.0f)
            return false;
    }
    return true;
}

ViewFrustum ViewFrustum::endingAt(Vec3 eye, Vec3 forward, float distance) const {
    ViewFrustum v = *this;
    // Points p with dot(forward, p - eye) <= distance.
    v.planes[5] = Vec4(-forward, glm::dot(forward, eye) + distance);
    return v;
}

float lodDistance(Vec3 eye, bool orthographic, float orthographicSize, Vec3 min, Vec3 max) {
    if (orthographic)
        return orthographicSize * 1.7320508f; // 1 / tan(30 degrees)
    const Vec3 outside = glm::max(glm::max(min - eye, eye - max), Vec3(0.0f));
    return glm::length(outside);
}

bool shadowReachesView(const ViewFrustum& view, Vec3 min, Vec3 max, Vec3 sunDirection, float floor,
                       float maxLength) {
    float length = maxLength;
    // Down to the floor from the box's top; a sun that does not shine downwards gets the cap.
    if (sunDirection.y < 0.0f)
        length = std::min(length, std::max(0.0f, max.y - floor) / -sunDirection.y);
    return view.seesSwept(min, max, sunDirection, length);
}

} // namespace engine
