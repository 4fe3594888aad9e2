#pragma once
#include "platform/core/component.h"
#include "platform/tween/tween.h"
#include "platform/ui/pointer_events.h"

namespace engine {

/// Makes a button feel pressed: while the pointer holds it, it shrinks a little; released, it
/// springs back past its size and settles. Runs in unscaled time, so it works on screens
/// shown while the game's time is stopped (pause, level end). Put it on the button's object;
/// a button that is not interactable does not move.
class PressSpring : public Component,
                    public PointerDownHandler,
                    public PointerUpHandler,
                    public PointerExitHandler {
public:
    /// The scale while held, as a fraction of the resting scale.
    float pressedScale = 0.92f;
    /// Seconds to shrink and to spring back.
    float pressSeconds = 0.06f;
    float releaseSeconds = 0.35f;

    void awake() override;
    void onDisable() override;
    void onPointerDown(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;
    void onPointerExit(PointerEventData& event) override;

    bool held() const { return m_held; }

private:
    void release();

    Vec3 m_rest{1.0f};
    bool m_held = false;
    Tween m_tween;
};

} // namespace engine
