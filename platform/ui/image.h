#pragma once
#include <memory>

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace engine {

enum class ImageType {
    /// The sprite stretched over the rectangle.
    Simple,
    /// Corners kept, edges and middle stretched.
    Sliced,
    /// Only the fillAmount part drawn (progress bars, radial timers).
    Filled,
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A picture in a rectangle, tinted by its colour; without a sprite, a plain coloured box.
class Image : public Graphic {
public:
    const std::shared_ptr<const Sprite>& sprite() const { return m_sprite; }
    void setSprite(std::shared_ptr<const Sprite> sprite) { m_sprite = std::move(sprite); }
    ImageType type() const { return m_type; }
    void setType(ImageType type) { m_type = type; }
    FillMethod fillMethod() const { return m_fillMethod; }
    void setFillMethod(FillMethod method) { m_fillMethod = method; }
    /// 0 to 1 (clamped; NaN refused).
    float fillAmount() const { return m_fillAmount; }
    void setFillAmount(float amount);
    /// Keep the sprite's proportions inside the rectangle.
    bool preserveAspect() const { return m_preserveAspect; }
    void setPreserveAspect(bool preserve) { m_preserveAspect = preserve; }
    /// Makes the rectangle the sprite's size in pixels (anchors drawn together at the lower
    /// anchor). Nothing without a sprite.
    void setNativeSize();

private:
    std::shared_ptr<const Sprite> m_sprite;
    ImageType m_type = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    float m_fillAmount = 1.0f;
    bool m_preserveAspect = false;
};

} // namespace engine
