#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class RectTransform;

/// Something the interface draws in its object's rectangle: the base of Image and Text.
/// The colour drawn is color() times tint(); selectables set the tint of their target graphic
/// for their states, so game code keeps color() to itself.
class Graphic : public Component {
public:
    Color color() const { return m_color; }
    void setColor(Color color) { m_color = color; }
    Color tint() const { return m_tint; }
    void setTint(Color tint) { m_tint = tint; }
    /// color() times tint(), channel by channel.
    Color drawColor() const;
    /// Takes the pointer: only raycast targets are hit (true unless set).
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool target) { m_raycastTarget = target; }
    /// The object's rectangle (added when missing).
    RectTransform& rectTransform() const;

    void awake() override;

private:
    Color m_color = Color::white();
    Color m_tint = Color::white();
    bool m_raycastTarget = true;
};

/// Clips the drawing and the pointer hits of everything below its object to its rectangle
/// (a scroll view's viewport).
class RectMask : public Component {};

/// Fades and greys everything its object draws and everything below it (groups multiply
/// down the tree): a disabled button with its label and icon, a panel fading in.
class CanvasGroup : public Component {
public:
    /// 0 (invisible) to 1 (as drawn); clamped, NaN refused.
    float alpha() const { return m_alpha; }
    void setAlpha(float alpha);
    /// Drawn in shades of grey.
    bool greyed() const { return m_greyed; }
    void setGreyed(bool greyed) { m_greyed = greyed; }

private:
    float m_alpha = 1.0f;
    bool m_greyed = false;
};

} // namespace engine
