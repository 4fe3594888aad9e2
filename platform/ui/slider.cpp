/*
 * Keeps a value inside a range and mirrors it in the anchors of a fill and a handle. Setters, new
 * bounds and the pointer all lead to set, which clamps, rounds, stores and shows the value before
 * raising the event. The pointer's path runs from a screen point to a fraction of the travel area
 * and from there to a value. Direction matters only where fractions and positions are converted,
 * in showValue and setFromPointer.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {
// Coordinates grow rightwards and upwards, so these two directions run against their axis.
bool reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
int axisOf(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
} // namespace

void Slider::setMinValue(float value) {
    if (!std::isfinite(value)) {
        world().log().error("Slider \"" + object().path() + "\": minimum " + std::to_string(value) +
                            " refused");
        return;
    }
    // The current value then goes through set again: 0.2 under a new minimum of 0.5 becomes 0.5
    // and is reported.
    m_min = value;
    set(m_value, true);
}

void Slider::setMaxValue(float value) {
    if (!std::isfinite(value)) {
        world().log().error("Slider \"" + object().path() + "\": maximum " + std::to_string(value) +
                            " refused");
        return;
    }
    m_max = value;
    set(m_value, true);
}

void Slider::setWholeNumbers(bool whole) {
    m_wholeNumbers = whole;
    set(m_value, true);
}

void Slider::setValue(float value) {
    set(value, true);
}

void Slider::setValueWithoutNotify(float value) {
    set(value, false);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. An upside-down one works: 7 between minimum 10 and
    // maximum 0 gives -3 / -10 = 0.3.
    if (m_max == m_min)
        return 0.0f;
    return std::clamp((m_value - m_min) / (m_max - m_min), 0.0f, 1.0f);
}

// Fractions beyond 0 to 1, infinities included, land on an end; 0.25 of a range from 10 to 20 sets
// 12.5.
void Slider::setNormalizedValue(float fraction) {
    if (std::isnan(fraction)) {
        world().log().error("Slider \"" + object().path() + "\": value NaN refused");
        return;
    }
    set(m_min + (m_max - m_min) * std::clamp(fraction, 0.0f, 1.0f), true);
}

void Slider::setDirection(SliderDirection direction) {
    m_direction = direction;
    showValue();
}

void Slider::setFillRect(RectTransform* fill) {
    m_fill = Ref<RectTransform>(fill);
    showValue();
}

void Slider::setHandleRect(RectTransform* handle) {
    m_handle = Ref<RectTransform>(handle);
    showValue();
}

void Slider::set(float value, bool notify) {
    if (std::isnan(value)) {
        world().log().error("Slider \"" + object().path() + "\": value NaN refused");
        return;
    }
    // A range given upside down still bounds the value.
    const float lo = std::min(m_min, m_max);
    const float hi = std::max(m_min, m_max);
    float v = std::clamp(value, lo, hi);
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    if (m_wholeNumbers)
        v = std::round(v);
    // An unchanged value is still shown again, because the range may have moved: 5 stands at a
    // half of 0 to 10 but at a quarter of 0 to 20.
    if (v == m_value) {
        showValue();
        return;
    }
    m_value = v;
    // Stored and shown before the event, so a listener that reads the slider finds the new value.
    showValue();
    if (notify)
        onValueChanged.raise(v);
}

void Slider::showValue() {
    const int a = axisOf(m_direction);
    const bool back = reversed(m_direction);
    const float n = normalizedValue();
    if (RectTransform* fill = m_fill.get()) {
        Vec2 lo = fill->anchorMin();
        Vec2 hi = fill->anchorMax();
        // Only the slider's axis is written; the other keeps its anchors. At 0.25 the fill spans 0
        // to 0.25, or 0.75 to 1 when reversed.
        lo[a] = back ? 1.0f - n : 0.0f;
        hi[a] = back ? 1.0f : n;
        fill->setAnchors(lo, hi);
    }
    if (RectTransform* handle = m_handle.get()) {
        Vec2 lo = handle->anchorMin();
        Vec2 hi = handle->anchorMax();
        // Both anchors meet at one point, so the handle moves along the axis without stretching.
        lo[a] = hi[a] = back ? 1.0f - n : n;
        handle->setAnchors(lo, hi);
    }
}

void Slider::setFromPointer(Vec2 screen) {
    // The area the handle (or else the fill) travels in.
    RectTransform* area = nullptr;
    if (RectTransform* h = m_handle.get())
        area = h->parentRect();
    if (area == nullptr)
        if (RectTransform* f = m_fill.get())
            area = f->parentRect();
    if (area == nullptr)
        area = getComponent<RectTransform>();
    if (area == nullptr)
        return;
    const auto local = area->localPointFromScreen(screen);
    if (!local)
        return;
    const int a = axisOf(m_direction);
    const UiRect r = area->rect();
    const float extent = r.size()[a];
    if (extent <= 0.0f)
        return;
    // In an area starting at -50 and 200 long, a pointer at 0 gives 50 / 200 = 0.25, or 0.75 when
    // reversed. Past either end the value stays at that end.
    float n = std::clamp(((*local)[a] - r.min()[a]) / extent, 0.0f, 1.0f);
    if (reversed(m_direction))
        n = 1.0f - n;
    setNormalizedValue(n);
}

void Slider::onPointerDown(PointerEventData& event) {
    // The base records the press and selects the widget; the value then jumps to the pressed point
    // without waiting for a drag.
    Selectable::onPointerDown(event);
    if (isInteractable())
        setFromPointer(event.position);
}

void Slider::onDrag(PointerEventData& event) {
    if (isInteractable())
        setFromPointer(event.position);
}

} // namespace engine
