#pragma once
#include "platform/core/input.h"
#include "platform/ui/selectable.h"

namespace engine {

/// An on-screen button of the touch controls that stands for a key: while the pointer holds
/// it down, the key is held in world.input(), so game code reading getKeyDown(Key::E) sees
/// the press (on the frame after the touch). Releasing the pointer anywhere, disabling the
/// button or making it non-interactable lets the key go. Other fingers work it too (the pointer
/// is the first finger only): a finger that goes down on the button holds the key until lifted,
/// so the action button works while another finger holds a joystick.
class KeyButton : public Selectable {
public:
    Key key() const { return m_key; }
    /// Changing the key lets a held one go first.
    void setKey(Key key);
    /// The button holds its key down now.
    bool isHeld() const { return m_held; }

    void setInteractable(bool interactable) override;

    void onPointerDown(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;
    void onDisable() override;
    void update() override;

private:
    void release();
    void hold(bool held);
    Key m_key = Key::None;
    bool m_held = false;
    bool m_pointerHeld = false;
    int m_touch = kNoTouch;
    static constexpr int kNoTouch = -1000;
};

} // namespace engine
