#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/alignment.h"
#include "platform/ui/rect_transform.h"

namespace engine {

struct LayoutPadding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

/// Lays the active children of its object out in a row (HorizontalLayoutGroup) or a column
/// (VerticalLayoutGroup) on every layout pass, in sibling order, from the top left. It takes
/// over the children's anchors (top left), positions and, when it controls them, sizes;
/// otherwise each child keeps its own size. With fitWidth / fitHeight the group's own
/// rectangle takes the size of its children (a scroll view's content strip).
class LayoutGroup : public Component {
public:
    const LayoutPadding& padding() const { return m_padding; }
    void setPadding(const LayoutPadding& padding) { m_padding = padding; }
    /// Canvas units between neighbours.
    float spacing() const { return m_spacing; }
    void setSpacing(float spacing) { m_spacing = spacing; }
    /// Where the row (or column) sits when it is smaller than the rectangle.
    TextAnchor childAlignment() const { return m_alignment; }
    void setChildAlignment(TextAnchor alignment) { m_alignment = alignment; }
    /// Share the width (height) out between the children, less spacing and padding; across
    /// the row, give each child the whole inner height (width).
    bool controlChildWidth() const { return m_controlWidth; }
    void setControlChildWidth(bool control) { m_controlWidth = control; }
    bool controlChildHeight() const { return m_controlHeight; }
    void setControlChildHeight(bool control) { m_controlHeight = control; }
    bool fitWidth() const { return m_fitWidth; }
    void setFitWidth(bool fit) { m_fitWidth = fit; }
    bool fitHeight() const { return m_fitHeight; }
    void setFitHeight(bool fit) { m_fitHeight = fit; }

    /// Fits and arranges now, without waiting for the layout pass.
    void layoutNow();

protected:
    explicit LayoutGroup(bool horizontal) : m_horizontal(horizontal) {}

private:
    friend class UiSystem;
    void fit();
    /// `self`: this object's rectangle.
    void arrange(const UiRect& self);

    bool m_horizontal;
    LayoutPadding m_padding;
    float m_spacing = 0.0f;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_controlWidth = false;
    bool m_controlHeight = false;
    bool m_fitWidth = false;
    bool m_fitHeight = false;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(true) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(false) {}
};

} // namespace engine
