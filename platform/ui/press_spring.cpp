/*
 * Shrinks an object on press and springs it back on release or pointer exit, with both tweens
 * aimed at a resting scale read once on awake, so a press in mid-spring does not drift.
 */
#include "platform/ui/press_spring.h"

#include "platform/core/world.h"
#include "platform/ui/selectable.h"

namespace engine {

void PressSpring::awake() {
    m_rest = transform().localScale();
}

void PressSpring::onDisable() {
    // Killed before the scale is restored, or the running tween could write over it.
    m_tween.kill();
    m_held = false;
    transform().setLocalScale(m_rest);
}

void PressSpring::onPointerDown(PointerEventData&) {
    if (const Selectable* s = getComponent<Selectable>(); s != nullptr && !s->isInteractable())
        return;
    m_held = true;
    m_tween.kill();
    m_tween =
        tweenScale(transform(), m_rest * pressedScale, pressSeconds).setUnscaled().setEase(Ease::OutQuad);
}

void PressSpring::onPointerUp(PointerEventData&) {
    release();
}

void PressSpring::onPointerExit(PointerEventData&) {
    release();
}

void PressSpring::release() {
    // Exit and up can both follow one press; the first starts the spring, the second stops here.
    if (!m_held)
        return;
    m_held = false;
    m_tween.kill();
    m_tween = tweenScale(transform(), m_rest, releaseSeconds)
                  .setUnscaled()
                  .setEase(EaseSettings{.ease = Ease::OutBack, .overshoot = 2.5f});
}

} // namespace engine
