#pragma once
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class Object;
class Transform;

enum class Space { Self, World };

/// A system that mirrors world placements (the physics world) and hears when one it watches
/// may have changed, so that it need not look at every one each step.
class TransformWatcher {
public:
    virtual ~TransformWatcher() = default;
    /// `t`'s world placement, scale or parent chain may have changed (through its own values or
    /// an ancestor's), or something the watcher takes from its object (the layer). Told when
    /// the transform goes from read to changed: the watcher reads its placement (position(),
    /// lossyScale(), ...) to hear of the next change; changes before that read are not told
    /// again.
    virtual void transformChanged(Transform& t) = 0;
};

/// Placement of an object and its place in the hierarchy. Every object has exactly one;
/// world placement is derived from the local values up the parent chain and cached.
class Transform {
public:
    Object& object() const { return *m_object; }

    // Placement, world frame.
    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    /// Product of the local scales up the chain (no shear).
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
    void setPositionAndRotation(Vec3 p, Quat q);

    // Placement, parent frame.
    Vec3 localPosition() const { return m_localPosition; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return m_localRotation; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return eulerFromQuat(m_localRotation); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }

    // Own axes in the world frame.
    Vec3 forward() const { return rotation() * axis::forward; }
    Vec3 right() const { return rotation() * axis::right; }
    Vec3 up() const { return rotation() * axis::up; }
    /// Turns the object so that its forward axis is `direction` (nothing for a zero vector).
    void setForward(Vec3 direction);

    /// Turns by `degrees` about `axis`, the axis given in the object's own frame or the world's.
    void rotate(Vec3 axis, float degrees, Space relativeTo = Space::Self);
    /// Turns by Euler angles (degrees, z then x then y) in the given frame.
    void rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);
    /// Turns about an axis through a world point, moving the position with it.
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    void translate(Vec3 offset, Space relativeTo = Space::Self);
    /// Turns the forward axis towards `target` (world point), keeping `worldUp` up.
    void lookAt(Vec3 target, Vec3 worldUp = axis::up);

    // Between frames. Points take position, rotation and scale; directions rotation only;
    // vectors rotation and scale.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }
    Vec3 transformVector(Vec3 local) const { return rotation() * (lossyScale() * local); }
    Vec3 inverseTransformVector(Vec3 world) const;
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    // Hierarchy.
    Transform* parent() const { return m_parent; }
    Transform& root();
    /// Re-parents (null: to the scene root). With `keepWorldPlacement` the object stays where
    /// it is in the world; otherwise its local values are kept and it moves with the new parent.
    /// Refused (with an error in the log) when `parent` is this object or one of its descendants.
    void setParent(Transform* parent, bool keepWorldPlacement = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    /// Child by index; the index must be in [0, childCount()).
    Transform& child(int index) const;
    const std::vector<Transform*>& children() const { return m_children; }
    /// Descendant by a '/'-separated path of names ("Panel/Button"), or null.
    Transform* find(std::string_view path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    bool isChildOf(const Transform& ancestor) const;

    /// One watcher at a time (null: none). The placement is brought up to date here, so the
    /// next change is told.
    void setWatcher(TransformWatcher* watcher);
    TransformWatcher* watcher() const { return m_watcher; }
    /// Tells the watcher as a change of placement would (for what it takes from the object).
    void tellWatcher() {
        if (m_watcher != nullptr)
            m_watcher->transformChanged(*this);
    }

private:
    friend class Object;
    friend class World;
    explicit Transform(Object& owner) : m_object(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    void invalidate();
    /// The world values are out of date from now; a watcher hears it if they were read.
    void markDirty();
    void updateWorld() const;
    std::vector<Transform*>& siblings() const;

    Object* m_object;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_localScale{1.0f};
    mutable Vec3 m_worldPosition{0.0f};
    mutable Quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 m_worldScale{1.0f};
    mutable bool m_worldDirty = true;
    TransformWatcher* m_watcher = nullptr;
};

} // namespace engine
