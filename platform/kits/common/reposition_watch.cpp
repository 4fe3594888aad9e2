#include "platform/kits/common/reposition_watch.h"

#include <cmath>

#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {
// The physics step writes the pose it simulated; reading it back through the hierarchy
// rounds by far less than this.
constexpr float kPositionTolerance = 1e-4f;
constexpr float kRotationTolerance = 1e-6f;
} // namespace

void RepositionWatch::expect(Vec3 position, Quat rotation) {
    m_position = position;
    m_rotation = rotation;
    m_known = true;
}

bool RepositionWatch::moved(const Transform& transform, const Rigidbody* body) {
    const Vec3 p = transform.position();
    const Quat q = transform.rotation();
    if (body != nullptr && body->isActiveAndEnabled()) {
        m_position = body->position();
        m_rotation = body->rotation();
        m_known = true;
    }
    if (!m_known) {
        expect(p, q);
        return false;
    }
    const bool away = glm::length(p - m_position) > kPositionTolerance ||
                      1.0f - std::fabs(glm::dot(q, m_rotation)) > kRotationTolerance;
    expect(p, q);
    return away;
}

} // namespace engine
