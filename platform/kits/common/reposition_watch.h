#pragma once
// Noticing that game code moved a kit's object: its transform no longer stands where the kit
// (or its body's last physics step) left it.
#include "platform/core/math.h"

namespace engine {

class Rigidbody;
class Transform;

/// Compares an object's transform with the pose its kit expects, once per physics step.
class RepositionWatch {
public:
    /// The pose the object is expected to have from now on.
    void expect(Vec3 position, Quat rotation);
    /// True when `transform` stands elsewhere than expected (a move by game code): the new
    /// pose becomes the expected one. With a body, the body's simulated pose is what is
    /// expected (the physics step moves the transform there).
    bool moved(const Transform& transform, const Rigidbody* body);

private:
    Vec3 m_position{0.0f};
    Quat m_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_known = false;
};

} // namespace engine
