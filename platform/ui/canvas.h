#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class RectTransform;

enum class CanvasScaleMode {
    /// One canvas unit is scaleFactor() pixels.
    ConstantPixelSize,
    /// Units follow the screen from a reference resolution: the scale is the reference's
    /// width and height ratios blended (in log space) by matchWidthOrHeight.
    ScaleWithScreenSize,
    /// Units follow the screen so that the whole reference resolution fits on it: the smaller
    /// of the width and height ratios (the canvas grows past the reference along the other
    /// side). Every shape of screen shows what was laid out for the reference.
    Expand,
};

/// The root of an interface drawn over the screen (screen-space overlay). Its rectangle is
/// the screen in canvas units, its object sits at the screen's centre in pixels and is scaled
/// by the scale factor, so its children's world positions are screen pixels. A Canvas below
/// another Canvas is an ordinary rectangle of that one. Canvases draw (and take the pointer)
/// in order of sortOrder, then of their place in the hierarchy: later ones on top.
class Canvas : public Component {
public:
    int sortOrder() const { return m_sortOrder; }
    void setSortOrder(int order) { m_sortOrder = order; }

    CanvasScaleMode scaleMode() const { return m_scaleMode; }
    void setScaleMode(CanvasScaleMode mode) { m_scaleMode = mode; }
    /// ConstantPixelSize: pixels per canvas unit, above 0 (other values are refused).
    void setScaleFactor(float factor);
    /// ScaleWithScreenSize: the resolution the interface was laid out for, both above 0.
    Vec2 referenceResolution() const { return m_referenceResolution; }
    void setReferenceResolution(Vec2 resolution);
    /// ScaleWithScreenSize: 0 follows the width, 1 the height (clamped to 0..1).
    float matchWidthOrHeight() const { return m_match; }
    void setMatchWidthOrHeight(float match);

    /// The scale in use for the current screen size.
    float scaleFactor() const;
    /// The canvas's size in canvas units (the screen size divided by the scale).
    Vec2 size() const;
    /// No Canvas above it.
    bool isRootCanvas() const;
    RectTransform& rectTransform() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class UiSystem;
    /// Puts the canvas object over the screen.
    void place();

    int m_sortOrder = 0;
    CanvasScaleMode m_scaleMode = CanvasScaleMode::ConstantPixelSize;
    float m_scaleFactor = 1.0f;
    Vec2 m_referenceResolution{800.0f, 600.0f};
    float m_match = 0.0f;
};

/// A new root object with a Canvas (and its RectTransform).
Object& createCanvas(World& world, std::string name = "Canvas");

} // namespace engine
