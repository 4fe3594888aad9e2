/*
 * Turns anchors, pivot, anchored position and size delta into a local position, and derives sizes
 * on demand by walking up the parents. Setters store a value, place this rectangle and, where its
 * size or own space may change, place the children after it. Each placement records what was
 * written, the reference point used and the parent; adoptMoves() compares the Transform with that
 * record to take in moves made by other code. Screen queries work from the Transform, so rotation
 * and scale count.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"

namespace engine {

// With the anchors at the parent's corners, the size delta is what the size lacks: inset 10 gives
// -20, so a parent 800 wide yields 780, centred.
RectSpec RectSpec::stretch(float inset) {
    return RectSpec{.anchorMin = Vec2(0.0f),
                    .anchorMax = Vec2(1.0f),
                    .pivot = Vec2(0.5f),
                    .anchoredPosition = Vec2(0.0f),
                    .sizeDelta = Vec2(-2.0f * inset)};
}

RectTransform& requireRect(Object& object) {
    if (RectTransform* r = object.getComponent<RectTransform>())
        return *r;
    return object.addComponent<RectTransform>();
}

Object& createUiObject(Object& parent, std::string name, const RectSpec& layout) {
    Object& o = parent.world().createObject(std::move(name), &parent);
    RectTransform& r = o.addComponent<RectTransform>();
    r.setAnchors(layout.anchorMin, layout.anchorMax);
    r.setPivot(layout.pivot);
    r.setSizeDelta(layout.sizeDelta);
    r.setAnchoredPosition(layout.anchoredPosition);
    return o;
}

RectTransform* RectTransform::parentRect() const {
    Object* p = object().parentObject();
    return p != nullptr ? p->getComponent<RectTransform>() : nullptr;
}

// The count starts at the largest size_t, so the first call builds the list. Every graphic is
// kept, in component order, but just the first canvas, group, mask and fade.
const RectTransform::Parts& RectTransform::parts() const {
    // Any addition changes the last component; a removal alone changes the count.
    const auto& all = object().components();
    const detail::SlotId last = all.empty() ? detail::SlotId{} : detail::slotIdOf(*all.back());
    if (all.size() == m_partsCount && last == m_partsLast)
        return m_parts;
    m_parts.canvas = nullptr;
    m_parts.group = nullptr;
    m_parts.mask = nullptr;
    m_parts.fade = nullptr;
    m_parts.graphics.clear();
    for (const auto& owned : all) {
        Component* c = owned.get();
        if (auto* g = dynamic_cast<Graphic*>(c))
            m_parts.graphics.push_back(g);
        else if (auto* canvas = dynamic_cast<Canvas*>(c); canvas != nullptr && m_parts.canvas == nullptr)
            m_parts.canvas = canvas;
        else if (auto* group = dynamic_cast<LayoutGroup*>(c); group != nullptr && m_parts.group == nullptr)
            m_parts.group = group;
        else if (auto* mask = dynamic_cast<RectMask*>(c); mask != nullptr && m_parts.mask == nullptr)
            m_parts.mask = mask;
        else if (auto* fade = dynamic_cast<CanvasGroup*>(c); fade != nullptr && m_parts.fade == nullptr)
            m_parts.fade = fade;
    }
    m_partsCount = all.size();
    m_partsLast = last;
    return m_parts;
}

bool RectTransform::isRootCanvas() const {
    const Canvas* c = parts().canvas;
    return c != nullptr && c->isRootCanvas();
}

// A setter may have placed the rectangle already; then there is nothing to write.
void RectTransform::awake() {
    if (!m_placed)
        place();
}

// Anchors can change the size, and the children's places are worked out from it, so they are
// placed again after this rectangle. The anchored position keeps its value, so the rectangle may
// move.
void RectTransform::setAnchorMin(Vec2 anchor) {
    m_anchorMin = anchor;
    place();
    placeChildren();
}

void RectTransform::setAnchorMax(Vec2 anchor) {
    m_anchorMax = anchor;
    place();
    placeChildren();
}

void RectTransform::setAnchors(Vec2 anchorMin, Vec2 anchorMax) {
    m_anchorMin = anchorMin;
    m_anchorMax = anchorMax;
    place();
    placeChildren();
}

void RectTransform::setPivot(Vec2 pivot) {
    m_pivot = pivot;
    place();
    placeChildren();
}

Vec2 RectTransform::anchoredPosition() const {
    adoptMoves();
    return m_anchoredPosition;
}

void RectTransform::setAnchoredPosition(Vec2 position) {
    // Takes in a pending outside move before the new value is stored. Otherwise the adoptMoves()
    // inside place() would find that move and overwrite the value just set.
    adoptMoves();
    m_anchoredPosition = position;
    // The children hang from this rectangle's own space, which moves with it.
    place();
}

void RectTransform::setSizeDelta(Vec2 sizeDelta) {
    m_sizeDelta = sizeDelta;
    place();
    placeChildren();
}

// A root canvas takes its size from the canvas, whatever its anchors say. Other rectangles recurse
// upward while their anchors differ.
UiRect RectTransform::rect() const {
    if (const Canvas* c = parts().canvas; c != nullptr && c->isRootCanvas()) {
        const Vec2 size = c->size();
        return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
    }
    // Hung at a point, the size is the size delta whatever the parent: no need to ask it.
    if (m_anchorMin == m_anchorMax)
        return rectWithin(nullptr);
    const RectTransform* parent = parentRect();
    if (parent == nullptr)
        return rectWithin(nullptr);
    const UiRect pr = parent->rect();
    return rectWithin(&pr);
}

// A parent 800 wide with anchors 0.25 to 0.75 and size delta 10 gives 800 * 0.5 + 10 = 410. The
// corner is negative because the origin is the pivot: a centred pivot puts x at -205.
UiRect RectTransform::rectWithin(const UiRect* parentRect) const {
    const Vec2 parentSize = parentRect != nullptr ? parentRect->size() : Vec2(0.0f);
    const Vec2 size = parentSize * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

// Solves rectWithin() for the size delta: to be 300 wide in a parent of 800 with anchors 0.25 to
// 0.75, it becomes 300 - 400 = -100.
void RectTransform::setSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = axis == RectAxis::Horizontal ? 0 : 1;
    const RectTransform* parent = parentRect();
    const float parentSize = parent != nullptr ? parent->rect().size()[i] : 0.0f;
    Vec2 delta = m_sizeDelta;
    delta[i] = size - parentSize * (m_anchorMax[i] - m_anchorMin[i]);
    setSizeDelta(delta);
}

void RectTransform::setInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    const int i = edge == RectEdge::Top || edge == RectEdge::Bottom ? 1 : 0;
    const bool fromEnd = edge == RectEdge::Top || edge == RectEdge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    // One axis is about to be overwritten; an outside move along the other must be taken in first
    // so that it survives.
    adoptMoves();
    m_anchorMin[i] = anchor;
    m_anchorMax[i] = anchor;
    m_sizeDelta[i] = size;
    // Offsets from the top and right edges run negative: inset 10, size 50 and pivot 0.5 give -10
    // - 25 = -35, the pivot 35 units inside the edge.
    m_anchoredPosition[i] = fromEnd ? -inset - size * (1.0f - m_pivot[i]) : inset + size * m_pivot[i];
    place();
    placeChildren();
}

Vec2 RectTransform::anchorReference() const {
    const RectTransform* parent = parentRect();
    if (parent == nullptr)
        return Vec2(0.0f);
    const UiRect pr = parent->rect();
    return anchorReferenceWithin(pr);
}

Vec2 RectTransform::anchorReferenceWithin(const UiRect& pr) const {
    const Vec2 low = pr.min() + pr.size() * m_anchorMin;
    const Vec2 high = pr.min() + pr.size() * m_anchorMax;
    return low + (high - low) * m_pivot;
}

void RectTransform::adoptMoves() const {
    // Before the first placement there is no record to compare with, so the layout values win over
    // the Transform.
    if (!m_placed)
        return;
    const Vec3 local = transform().localPosition();
    const Ref<Object> parent(object().parentObject());
    if (local.x == m_written.x && local.y == m_written.y && parent == m_writtenParent)
        return;
    // Under a new parent the local position is measured from that parent's reference point. Under
    // the same parent the old reference stays, so a direct move by 10 adds 10 to the anchored
    // position.
    if (parent != m_writtenParent) {
        m_writtenReference = anchorReference();
        m_writtenParent = parent;
    }
    m_anchoredPosition = Vec2(local.x, local.y) - m_writtenReference;
    m_written = Vec2(local.x, local.y);
}

void RectTransform::place() {
    if (isRootCanvas())
        return;
    const RectTransform* parent = parentRect();
    if (parent == nullptr) {
        placeWithin(nullptr);
        return;
    }
    const UiRect pr = parent->rect();
    placeWithin(&pr);
}

// Outside moves are taken in before the wanted position is worked out, or this write would undo
// them. z keeps its value.
void RectTransform::placeWithin(const UiRect* parentRect) {
    adoptMoves();
    const Vec2 reference = parentRect != nullptr ? anchorReferenceWithin(*parentRect) : Vec2(0.0f);
    Vec3 local = transform().localPosition();
    const Vec2 wanted = reference + m_anchoredPosition;
    // Unchanged placements are not written: a write makes the whole subtree recompute its
    // world placement.
    if (local.x != wanted.x || local.y != wanted.y) {
        local.x = wanted.x;
        local.y = wanted.y;
        transform().setLocalPosition(local);
    }
    // Recorded even when nothing was written. The record has to equal what the Transform holds,
    // since adoptMoves() compares exactly and would take a difference for an outside move.
    m_written = wanted;
    m_writtenReference = reference;
    m_writtenParent = Ref<Object>(object().parentObject());
    m_placed = true;
}

// Goes parent first, since each child reads its parent's rectangle. A child with no RectTransform
// ends the walk on its branch.
void RectTransform::placeChildren() {
    for (Transform* child : transform().children()) {
        RectTransform* r = child->object().getComponent<RectTransform>();
        if (r == nullptr || child->object().pendingRemoval())
            continue;
        r->place();
        r->placeChildren();
    }
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    const UiRect r = rect();
    const Transform& t = transform();
    return {t.transformPoint({r.x, r.y, 0.0f}), t.transformPoint({r.x, r.y + r.height, 0.0f}),
            t.transformPoint({r.x + r.width, r.y + r.height, 0.0f}),
            t.transformPoint({r.x + r.width, r.y, 0.0f})};
}

// The box grows with rotation: an unscaled 100 x 100 square turned 45 degrees has a box about 141
// on a side.
UiRect RectTransform::screenRect() const {
    const auto corners = worldCorners();
    Vec2 lo(corners[0].x, corners[0].y);
    Vec2 hi = lo;
    for (const Vec3& c : corners) {
        lo = glm::min(lo, Vec2(c.x, c.y));
        hi = glm::max(hi, Vec2(c.x, c.y));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<Vec2> RectTransform::localPointFromScreen(Vec2 screen) const {
    // The screen point is a line along z; meet it with the rectangle's plane.
    const Transform& t = transform();
    const Vec3 normal = t.forward();
    // A plane edge-on to the screen runs along the line, and the division below would blow up.
    if (std::abs(normal.z) < 1e-6f)
        return std::nullopt;
    const Vec3 origin(screen.x, screen.y, 0.0f);
    // Distance along z at which the line meets the plane: an unturned rectangle at z = 5 has
    // normal (0, 0, 1), which gives 5. The sign of the normal cancels out.
    const float along = glm::dot(normal, t.position() - origin) / normal.z;
    const Vec3 local = t.inverseTransformPoint(origin + Vec3(0.0f, 0.0f, along));
    return Vec2(local.x, local.y);
}

// Tested in the rectangle's own space, so a turned rectangle is hit by its true shape and not by
// its screenRect().
bool RectTransform::containsScreenPoint(Vec2 screen) const {
    const auto local = localPointFromScreen(screen);
    return local.has_value() && rect().contains(*local);
}

Vec2 RectTransform::convertPoint(Vec2 local, const RectTransform& other) const {
    const Vec3 world = transform().transformPoint({local.x, local.y, 0.0f});
    // Goes through world space; the z left over in the other space is dropped, which flattens the
    // point onto that rectangle's plane.
    const Vec3 there = other.transform().inverseTransformPoint(world);
    return {there.x, there.y};
}

} // namespace engine
