#pragma once
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A value in a range, shown by a fill and a handle and set by pressing or dragging along it
/// while interactable. The fill's far anchor and the handle's anchors follow the value.
class Slider : public Selectable, public DragHandler {
public:
    /// Raised with the new value whenever it changes (not by setValueWithoutNotify).
    Event<float> onValueChanged;

    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    /// Bounds of the range; a value outside the new range is clamped into it (and reported).
    /// Non-finite bounds are refused with an error in the log.
    void setMinValue(float value);
    void setMaxValue(float value);
    /// Values are rounded to whole numbers.
    bool wholeNumbers() const { return m_wholeNumbers; }
    void setWholeNumbers(bool whole);
    float value() const { return m_value; }
    /// Clamped into the range (rounded with wholeNumbers); NaN is refused with an error in the log.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    /// The value as a fraction of the range, 0 to 1.
    float normalizedValue() const;
    void setNormalizedValue(float fraction);
    SliderDirection direction() const { return m_direction; }
    void setDirection(SliderDirection direction);
    RectTransform* fillRect() const { return m_fill.get(); }
    void setFillRect(RectTransform* fill);
    RectTransform* handleRect() const { return m_handle.get(); }
    void setHandleRect(RectTransform* handle);

    void onPointerDown(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;

private:
    void set(float value, bool notify);
    void showValue();
    void setFromPointer(Vec2 screen);
    float m_min = 0.0f;
    float m_max = 1.0f;
    float m_value = 0.0f;
    bool m_wholeNumbers = false;
    SliderDirection m_direction = SliderDirection::LeftToRight;
    Ref<RectTransform> m_fill;
    Ref<RectTransform> m_handle;
};

} // namespace engine
