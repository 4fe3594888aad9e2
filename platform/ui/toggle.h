#pragma once
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace engine {

/// An on/off switch: a click flips it while interactable. Its graphic (the check mark) is
/// shown when on and hidden when off.
class Toggle : public Selectable, public PointerClickHandler {
public:
    /// Raised with the new value whenever it changes (not by setIsOnWithoutNotify).
    Event<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    Graphic* graphic() const { return m_graphic.get(); }
    void setGraphic(Graphic* graphic);

    void onPointerClick(PointerEventData& event) override;

private:
    void showGraphic();
    bool m_isOn = true;
    Ref<Graphic> m_graphic;
};

} // namespace engine
