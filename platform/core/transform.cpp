/*
 * Keeps local placement as the source and works out world placement from it on demand. Setters
 * write local values and mark the node and its subtree out of date; world reads go through
 * updateWorld, which refreshes the parent chain first. Setters that take world values convert them
 * through the parent's placement, so they bring the parent up to date before using it. Sibling
 * order lives in the parent's child list or, for roots, in the world's root list.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cassert>

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace engine {

namespace {
// A zero scale on an axis gives 0 there instead of an infinity or NaN that would spread to
// descendants: (4, 6, 1) by (2, 0, 1) is (2, 0, 1).
Vec3 safeDivide(Vec3 v, Vec3 s) {
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
} // namespace

// Recurses up to the nearest clean ancestor, then fills the caches on the way back down. With an
// unrotated parent at x = 10 and scale 2, a local x of 1 gives a world x of 10 + 2 * 1 = 12.
void Transform::updateWorld() const {
    if (!m_worldDirty)
        return;
    if (m_parent != nullptr) {
        m_parent->updateWorld();
        m_worldRotation = glm::normalize(m_parent->m_worldRotation * m_localRotation);
        m_worldScale = m_parent->m_worldScale * m_localScale;
        m_worldPosition = m_parent->m_worldPosition +
                          m_parent->m_worldRotation * (m_parent->m_worldScale * m_localPosition);
    } else {
        m_worldRotation = m_localRotation;
        m_worldScale = m_localScale;
        m_worldPosition = m_localPosition;
    }
    m_worldDirty = false;
}

void Transform::invalidate() {
    // A clean node has only clean ancestors, and a dirty one only dirty descendants, so the
    // walk can stop at the first node that is already dirty. For the same reason a watcher is
    // told on every change it has not heard of: a watched node that is dirty has told it.
    if (m_worldDirty)
        return;
    markDirty();
    for (Transform* c : m_children)
        c->invalidate();
}

void Transform::markDirty() {
    // The watcher is told before the flag is set, so a read from inside the callback still returns
    // the old cached placement. A watcher has to note the transform and read it afterwards.
    if (!m_worldDirty && m_watcher != nullptr)
        m_watcher->transformChanged(*this);
    m_worldDirty = true;
}

void Transform::setWatcher(TransformWatcher* watcher) {
    updateWorld();
    m_watcher = watcher;
}

Vec3 Transform::position() const {
    updateWorld();
    return m_worldPosition;
}

Quat Transform::rotation() const {
    updateWorld();
    return m_worldRotation;
}

Vec3 Transform::lossyScale() const {
    updateWorld();
    return m_worldScale;
}

// Runs updateWorld's formula backwards: subtract the parent's position, undo its rotation, divide
// by its scale. Under an unrotated parent at x = 10 with scale 2, a world x of 14 is stored as 2.
void Transform::setPosition(Vec3 p) {
    if (m_parent != nullptr) {
        m_parent->updateWorld();
        m_localPosition =
            safeDivide(glm::inverse(m_parent->m_worldRotation) * (p - m_parent->m_worldPosition),
                       m_parent->m_worldScale);
    } else {
        m_localPosition = p;
    }
    markDirty();
    for (Transform* c : m_children)
        c->invalidate();
}

void Transform::setRotation(Quat q) {
    q = glm::normalize(q);
    if (m_parent != nullptr) {
        m_parent->updateWorld();
        m_localRotation = glm::normalize(glm::inverse(m_parent->m_worldRotation) * q);
    } else {
        m_localRotation = q;
    }
    markDirty();
    for (Transform* c : m_children)
        c->invalidate();
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setRotation(q);
    setPosition(p);
}

void Transform::setLocalPosition(Vec3 p) {
    m_localPosition = p;
    markDirty();
    for (Transform* c : m_children)
        c->invalidate();
}

void Transform::setLocalRotation(Quat q) {
    m_localRotation = glm::normalize(q);
    markDirty();
    for (Transform* c : m_children)
        c->invalidate();
}

void Transform::setLocalScale(Vec3 s) {
    m_localScale = s;
    markDirty();
    for (Transform* c : m_children)
        c->invalidate();
}

void Transform::setForward(Vec3 direction) {
    if (normalizedOrZero(direction) == Vec3(0.0f))
        return;
    setRotation(quatLookRotation(direction, axis::up));
}

void Transform::rotate(Vec3 axisVector, float degrees, Space relativeTo) {
    const Quat turn = quatAngleAxis(degrees, axisVector);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        setLocalRotation(m_localRotation * turn);
    else
        setRotation(turn * rotation());
}

void Transform::rotate(Vec3 eulerDegrees, Space relativeTo) {
    const Quat turn = quatFromEuler(eulerDegrees);
    if (relativeTo == Space::Self)
        setLocalRotation(m_localRotation * turn);
    else
        setRotation(turn * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axisVector, float degrees) {
    const Quat turn = quatAngleAxis(degrees, axisVector);
    // The offset from the point is turned and added back: a half turn about the y axis through the
    // origin takes (1, 0, 0) to (-1, 0, 0).
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

void Transform::translate(Vec3 offset, Space relativeTo) {
    // The offset is turned but not scaled, so an offset of length 1 moves the object 1 world unit
    // whatever its scale.
    if (relativeTo == Space::Self)
        setPosition(position() + transformDirection(offset));
    else
        setPosition(position() + offset);
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 d = target - position();
    if (normalizedOrZero(d) == Vec3(0.0f))
        return;
    setRotation(quatLookRotation(d, worldUp));
}

Vec3 Transform::transformPoint(Vec3 local) const {
    updateWorld();
    return m_worldPosition + m_worldRotation * (m_worldScale * local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    updateWorld();
    return safeDivide(glm::inverse(m_worldRotation) * (world - m_worldPosition), m_worldScale);
}

Vec3 Transform::inverseTransformVector(Vec3 world) const {
    updateWorld();
    return safeDivide(glm::inverse(m_worldRotation) * world, m_worldScale);
}

Mat4 Transform::localToWorldMatrix() const {
    updateWorld();
    Mat4 m = glm::mat4_cast(m_worldRotation);
    m[0] *= m_worldScale.x;
    m[1] *= m_worldScale.y;
    m[2] *= m_worldScale.z;
    m[3] = Vec4(m_worldPosition, 1.0f);
    return m;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent != nullptr)
        t = t->m_parent;
    return *t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    // The walk starts at this transform itself, so an object counts as its own child; setParent
    // relies on that to refuse parenting an object to itself.
    for (const Transform* t = this; t != nullptr; t = t->m_parent)
        if (t == &ancestor)
            return true;
    return false;
}

std::vector<Transform*>& Transform::siblings() const {
    if (m_parent != nullptr)
        return m_parent->m_children;
    // Roots are siblings in the world's root list.
    return m_object->world().m_roots;
}

void Transform::setParent(Transform* parent, bool keepWorldPlacement) {
    if (parent == m_parent)
        return;
    if (parent != nullptr && parent->isChildOf(*this)) {
        m_object->world().log().error("Cannot parent \"" + m_object->name() + "\" under \"" +
                                      parent->object().name() +
                                      "\": it is that object or one of its descendants");
        return;
    }
    if (parent != nullptr && &parent->object().world() != &m_object->world()) {
        m_object->world().log().error("Cannot parent \"" + m_object->name() +
                                      "\" under an object of another world");
        return;
    }
    // Read before the hierarchy changes, as these depend on the old parent. Reading also leaves
    // the cache clean, so markDirty below tells the watcher.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    // siblings() follows m_parent: here it is the old list, after the assignment the new one,
    // where the object goes last.
    auto& from = siblings();
    from.erase(std::remove(from.begin(), from.end(), this), from.end());
    m_parent = parent;
    siblings().push_back(this);

    if (keepWorldPlacement) {
        if (m_parent != nullptr) {
            const Quat pr = m_parent->rotation();
            const Vec3 ps = m_parent->lossyScale();
            m_localRotation = glm::normalize(glm::inverse(pr) * worldRot);
            m_localScale = safeDivide(worldScale, ps);
            m_localPosition = safeDivide(glm::inverse(pr) * (worldPos - m_parent->position()), ps);
        } else {
            m_localRotation = worldRot;
            m_localScale = worldScale;
            m_localPosition = worldPos;
        }
    }
    markDirty();
    for (Transform* c : m_children)
        c->invalidate();
    // Comes last because it may deliver activation hooks, which then see the finished hierarchy
    // and placement.
    m_object->world().parentChanged(*m_object);
}

Transform& Transform::child(int index) const {
    assert(index >= 0 && index < childCount() && "child index out of range");
    return *m_children[static_cast<std::size_t>(index)];
}

// Empty segments are skipped, so "Panel//Button" equals "Panel/Button" and an empty path returns
// this transform. At each level the first child with the name is taken, without going back to try
// a later one of the same name.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty())
            continue;
        const Transform* next = nullptr;
        for (const Transform* c : at->m_children)
            if (c->m_object->name() == name) {
                next = c;
                break;
            }
        if (next == nullptr)
            return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

int Transform::siblingIndex() const {
    const auto& s = siblings();
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    auto& s = siblings();
    // The entry is taken out before clamping, so the largest index is the count of the others: in
    // [A, B, C], moving A to 5 clamps to 2 and gives [B, C, A].
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::setAsLastSibling() {
    setSiblingIndex(static_cast<int>(siblings().size()));
}

} // namespace engine
