/*
 * Keeps an on/off value and mirrors it in the alpha of the graphic's tint, leaving red, green and
 * blue alone; clicks go through setIsOn, so they raise the event too.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/graphic.h"

namespace engine {

void Toggle::setIsOn(bool on) {
    if (on == m_isOn)
        return;
    // Stored and shown before the event, so listeners already read the new state.
    m_isOn = on;
    showGraphic();
    onValueChanged.raise(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    m_isOn = on;
    showGraphic();
}

void Toggle::setGraphic(Graphic* graphic) {
    m_graphic = Ref<Graphic>(graphic);
    showGraphic();
}

void Toggle::showGraphic() {
    if (Graphic* g = m_graphic.get()) {
        Color t = g->tint();
        t.a = m_isOn ? 1.0f : 0.0f;
        g->setTint(t);
    }
}

void Toggle::onPointerClick(PointerEventData&) {
    if (isInteractable())
        setIsOn(!m_isOn);
}

} // namespace engine
