/*
 * Drives an animated switch from its toggle's change event. Starting records the handle's resting
 * place, finds the two images and subscribes; each change then moves the handle, swaps the
 * pictures and tells the owner.
 */
#include "meta/switch_toggle.h"

#include "platform/core/world.h"
#include "platform/tween/easing.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_tweens.h"

void SwitchToggle::start() {
    engine::Toggle* t = toggle.get();
    engine::RectTransform* handle = uiHandleRectTransform.get();
    if (t == nullptr || handle == nullptr) {
        world().log().error("SwitchToggle on \"" + object().path() + "\" has no " +
                            (t == nullptr ? "toggle" : "handle") + " to drive");
        return;
    }
    // Must be read before OnSwitch first moves the handle, because both targets derive from it: a
    // rest at (-20, 0) gives (20, 0) for on.
    handlePosition = handle->anchoredPosition();
    if (engine::Object* parent = handle->object().parentObject())
        backgroundImage = engine::Ref<engine::Image>(parent->getComponent<engine::Image>());
    handleImage = engine::Ref<engine::Image>(handle->object().getComponent<engine::Image>());
    m_listener = t->onValueChanged.add(*this, &SwitchToggle::OnSwitch);
    // The handle already rests at the off side, so only a toggle that starts on needs a call. That
    // call also reaches the owner's ChangeBGM.
    if (t->isOn())
        OnSwitch(true);
}

void SwitchToggle::onDestroy() {
    // The listener is unset when start returned early, so there is nothing to remove then.
    if (engine::Toggle* t = toggle.get(); t != nullptr && m_listener)
        t->onValueChanged.remove(m_listener);
}

void SwitchToggle::OnSwitch(bool on) {
    if (engine::RectTransform* handle = uiHandleRectTransform.get()) {
        const engine::Vec2 target = on ? engine::Vec2(-handlePosition.x, -handlePosition.y) : handlePosition;
        engine::tweenAnchoredMove(*handle, target, kSlideSeconds)
            .setEase(engine::Ease::InOutBack)
            .setUnscaled(true);
    }
    const std::size_t look = on ? 1 : 0;
    if (engine::Image* background = backgroundImage.get())
        background->setSprite(backgroundSprites[look]);
    if (engine::Image* handle = handleImage.get())
        handle->setSprite(handleSprites[look]);

    engine::Toggle* t = toggle.get();
    if (t == nullptr)
        return;
    // The owner is told only when exactly one of the two references is set; with both or neither,
    // no call is made.
    if (settingsPopup.get() == nullptr) {
        if (SwitchToggleOwner* pause = gamePauseMenuManager.get())
            pause->ChangeBGM(on, *t);
    } else if (gamePauseMenuManager.get() == nullptr) {
        settingsPopup->ChangeBGM(on, *t);
    }
}
