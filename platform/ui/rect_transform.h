#pragma once
// Rectangles of the interface. An interface object carries a RectTransform beside its
// Transform: the RectTransform holds the layout values (anchors, pivot, anchored position,
// size delta) and writes the object's local position (x and y; z is left alone) from them,
// so that world positions on a screen-space canvas are screen pixels, origin bottom left.
//
// Units are canvas units: screen pixels divided by the canvas's scale factor.
// A rectangle's size and the placement it writes follow its own values and its parent's
// rectangle at once; a change of screen size reaches the placement at the next layout pass
// (every frame, or UiSystem::layout()). Code that moves the Transform directly (a world-space
// move tween) is taken in: the anchored position follows the new place.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class LayoutGroup;
class Object;
class RectMask;

/// An axis-aligned rectangle: corner (x, y) at its minimum and its size.
struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges included.
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

enum class RectAxis { Horizontal, Vertical };
enum class RectEdge { Left, Right, Bottom, Top };

class RectTransform : public Component {
public:
    /// Where the rectangle's corners hang in the parent's rectangle, as fractions (0, 0 bottom
    /// left to 1, 1 top right). Equal anchors hang the rectangle at a point.
    Vec2 anchorMin() const { return m_anchorMin; }
    Vec2 anchorMax() const { return m_anchorMax; }
    void setAnchorMin(Vec2 anchor);
    void setAnchorMax(Vec2 anchor);
    void setAnchors(Vec2 anchorMin, Vec2 anchorMax);
    /// The point the rectangle turns and scales about, as a fraction of its size.
    Vec2 pivot() const { return m_pivot; }
    void setPivot(Vec2 pivot);
    /// The pivot's offset from the anchor reference point (the pivot-weighted point of the
    /// anchors' rectangle in the parent), canvas units.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 position);
    /// The size beyond the anchors' rectangle (the size itself for equal anchors), canvas units.
    Vec2 sizeDelta() const { return m_sizeDelta; }
    void setSizeDelta(Vec2 sizeDelta);

    /// The rectangle in the object's own space, relative to its pivot.
    UiRect rect() const;
    Vec2 size() const { return rect().size(); }
    /// Sets the size along one axis keeping the anchors.
    void setSizeWithCurrentAnchors(RectAxis axis, float size);
    /// Hangs the rectangle `inset` units from an edge of the parent with the given size.
    void setInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    /// Corners in world space (screen pixels on a screen-space canvas): bottom left, top left,
    /// top right, bottom right.
    std::array<Vec3, 4> worldCorners() const;
    /// The screen-space box around worldCorners().
    UiRect screenRect() const;
    /// A screen point (pixels, origin bottom left) in this rectangle's own space; empty when
    /// the rectangle is turned edge-on to the screen.
    std::optional<Vec2> localPointFromScreen(Vec2 screen) const;
    /// The screen point lies in the rectangle, edges included.
    bool containsScreenPoint(Vec2 screen) const;
    /// A point of this rectangle's own space in `other`'s own space.
    Vec2 convertPoint(Vec2 local, const RectTransform& other) const;

    /// The parent object's RectTransform, or null.
    RectTransform* parentRect() const;

    void awake() override;

private:
    friend class UiSystem;
    friend class Canvas;
    friend class LayoutGroup;

    /// The interface components of this object. Looked up again only when the object's
    /// components change: the layout pass asks every frame, and lookups by type are slow.
    struct Parts {
        Canvas* canvas = nullptr;
        LayoutGroup* group = nullptr;
        RectMask* mask = nullptr;
        CanvasGroup* fade = nullptr;
        std::vector<Graphic*> graphics;
    };
    const Parts& parts() const;

    /// Writes the local position from the layout values (not for a root canvas, which the
    /// canvas places).
    void place();
    /// As place(), given the parent's rectangle (null when there is no parent rectangle).
    void placeWithin(const UiRect* parentRect);
    void placeChildren();
    UiRect rectWithin(const UiRect* parentRect) const;
    Vec2 anchorReference() const;
    Vec2 anchorReferenceWithin(const UiRect& parentRect) const;
    /// Takes in a move of the Transform made by other code since the last write.
    void adoptMoves() const;
    bool isRootCanvas() const;

    Vec2 m_anchorMin{0.5f};
    Vec2 m_anchorMax{0.5f};
    Vec2 m_pivot{0.5f};
    mutable Vec2 m_anchoredPosition{0.0f};
    Vec2 m_sizeDelta{100.0f, 100.0f};
    mutable Vec2 m_written{0.0f};
    mutable Vec2 m_writtenReference{0.0f};
    /// The parent when the placement was written: a re-parenting that kept the world place
    /// counts from the new parent.
    mutable Ref<Object> m_writtenParent;
    bool m_placed = false;
    mutable Parts m_parts;
    mutable std::size_t m_partsCount = static_cast<std::size_t>(-1);
    mutable detail::SlotId m_partsLast;
};

/// Layout values of a new interface object, for designated initialisers.
struct RectSpec {
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    /// Anchors at the parent's corners, filling it (less `inset` on every side).
    static RectSpec stretch(float inset = 0.0f);
};

/// A new interface object under `parent` with a RectTransform set from `layout`.
Object& createUiObject(Object& parent, std::string name, const RectSpec& layout = {});
/// The object's RectTransform, added (with default values) when it has none.
RectTransform& requireRect(Object& object);

} // namespace engine
