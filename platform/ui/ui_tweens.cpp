/*
 * Builds tweens that each drive one property of an interface component. All but tweenText hand a
 * getter and a setter to componentTween, which wraps them in closures that look the component up
 * again at each call. Typing has no value to interpolate, so it runs through its own driver, which
 * turns progress into a count of letters and rewrites the text when that count changes.
 */
#include "platform/ui/ui_tweens.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace engine {

namespace {

class TypeTextDriver final : public TweenDriver {
public:
    TypeTextDriver(Text& target, std::string text)
        : m_target(&target), m_text(std::move(text)), m_letters(richTextLetterCount(m_text)) {}
    void begin(bool) override {
        if (Text* t = m_target.get())
            t->setText({});
        // Matches the text just emptied, so an apply that still shows 0 letters returns without a
        // write.
        m_shown = 0;
    }
    void apply(float progress, int) override {
        Text* t = m_target.get();
        if (t == nullptr)
            return;
        // A curve may overshoot, so progress is held to 0..1 before it becomes a count.
        const double f = std::clamp(static_cast<double>(progress), 0.0, 1.0);
        const auto shown = static_cast<std::size_t>(std::floor(f * static_cast<double>(m_letters) + 1e-9));
        // Skips frames that add no letter. At the end the text itself is compared too: one made of
        // tags alone has 0 letters, so its count never changes, yet it must still be written.
        if (shown == m_shown && !(f >= 1.0 && t->text() != m_text))
            return;
        m_shown = shown;
        t->setText(f >= 1.0 ? m_text : richTextPrefix(m_text, shown));
    }

private:
    Ref<Text> m_target;
    // Must stay declared before m_letters, whose initialiser counts the letters of this member.
    std::string m_text;
    std::size_t m_letters;
    std::size_t m_shown = 0;
};

template <class T, class C, class Get, class Set>
Tween componentTween(C& target, T end, float seconds, Get get, Set set) {
    // Both closures copy this reference instead of holding the raw pointer. Once the component is
    // gone the getter yields T{} and the setter does nothing.
    Ref<C> ref(&target);
    return tweenValue<T>(
               target.world(),
               [ref, get]() -> T {
                   C* c = ref.get();
                   return c != nullptr ? get(*c) : T{};
               },
               [ref, set](T v) {
                   if (C* c = ref.get())
                       set(*c, v);
               },
               end, seconds)
        .setTarget(target);
}

} // namespace

Tween tweenAnchoredMove(RectTransform& rect, Vec2 end, float seconds) {
    return componentTween<Vec2>(
        rect, end, seconds, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, Vec2 v) { r.setAnchoredPosition(v); });
}

Tween tweenSizeDelta(RectTransform& rect, Vec2 end, float seconds) {
    return componentTween<Vec2>(
        rect, end, seconds, [](RectTransform& r) { return r.sizeDelta(); },
        [](RectTransform& r, Vec2 v) { r.setSizeDelta(v); });
}

Tween tweenColor(Graphic& graphic, Color end, float seconds) {
    return componentTween<Color>(
        graphic, end, seconds, [](Graphic& g) { return g.color(); },
        [](Graphic& g, Color c) { g.setColor(c); });
}

Tween tweenFade(Graphic& graphic, float endAlpha, float seconds) {
    return componentTween<float>(
        graphic, endAlpha, seconds, [](Graphic& g) { return g.color().a; },
        [](Graphic& g, float a) {
            // The colour is read afresh at each step, so red, green and blue changed by others
            // during the fade are kept.
            Color c = g.color();
            c.a = a;
            g.setColor(c);
        });
}

Tween tweenText(Text& target, std::string text, float seconds) {
    return target.world()
        .service<Tweens>()
        .create(std::make_unique<TypeTextDriver>(target, std::move(text)), seconds)
        .setTarget(target)
        .setEase(Ease::Linear);
}

Tween tweenHorizontalScroll(ScrollRect& scroll, float end, float seconds) {
    return componentTween<float>(
        scroll, end, seconds, [](ScrollRect& s) { return s.horizontalNormalizedPosition(); },
        [](ScrollRect& s, float v) { s.setHorizontalNormalizedPosition(v); });
}

Tween tweenVerticalScroll(ScrollRect& scroll, float end, float seconds) {
    return componentTween<float>(
        scroll, end, seconds, [](ScrollRect& s) { return s.verticalNormalizedPosition(); },
        [](ScrollRect& s, float v) { s.setVerticalNormalizedPosition(v); });
}

} // namespace engine
