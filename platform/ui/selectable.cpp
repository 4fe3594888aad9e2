/*
 * Keeps a widget's pointer and selection flags, derives one state from them and tints the target
 * graphic to match. Handlers and setters change a flag and then call refreshState, which works the
 * tint out from the current flags instead of tracking transitions. UiSystem holds the selected
 * object; m_selected is the widget's own copy, set in onSelect and cleared in onDeselect and
 * onDisable.
 */
#include "platform/ui/selectable.h"

#include "platform/core/world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {
constexpr float kDisabledAlpha = 0.6f;

// Alpha is scaled along with the colour, so a multiplier of 0.5 also halves the opacity.
Color scaled(Color c, float m) {
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}
} // namespace

void Selectable::setInteractable(bool interactable) {
    if (m_interactable == interactable)
        return;
    m_interactable = interactable;
    if (!interactable) {
        // A press does not survive being switched off: turning the widget on again with the
        // pointer still held does not show it pressed. m_pointerInside stays, so the highlight can
        // return at once.
        m_pointerDown = false;
        if (UiSystem* ui = world().findService<UiSystem>(); ui != nullptr && ui->selected() == &object())
            ui->setSelected(nullptr);
    }
    refreshState();
}

bool Selectable::isInteractable() const {
    return m_interactable && isActiveAndEnabled() && !pendingRemoval();
}

Graphic* Selectable::targetGraphic() const {
    // m_targetSet tells "never set" from "set to null": an explicit null means no tinting, not a
    // fall back to the object's own Graphic.
    return m_targetSet ? m_targetGraphic.get() : getComponent<Graphic>();
}

void Selectable::setTargetGraphic(Graphic* graphic) {
    m_targetGraphic = Ref<Graphic>(graphic);
    m_targetSet = true;
    refreshState();
}

void Selectable::setTransition(Transition transition) {
    m_transition = transition;
    refreshState();
}

void Selectable::setColors(const ColorBlock& colors) {
    m_colors = colors;
    refreshState();
}

SelectionState Selectable::state() const {
    if (!isInteractable())
        return SelectionState::Disabled;
    // The order of the tests is the priority. A widget that is pressed, selected and hovered reads
    // Pressed; if the pointer slides off while held, it reads Selected.
    if (isPressed())
        return SelectionState::Pressed;
    if (m_selected)
        return SelectionState::Selected;
    if (m_pointerInside)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::select() {
    if (isInteractable())
        world().service<UiSystem>().setSelected(&object());
}

void Selectable::onPointerDown(PointerEventData&) {
    if (!isInteractable())
        return;
    m_pointerDown = true;
    select();
    refreshState();
}

void Selectable::onPointerUp(PointerEventData&) {
    // Not guarded by isInteractable: a release must clear the flag even when the widget was
    // switched off during the press.
    m_pointerDown = false;
    refreshState();
}

void Selectable::onPointerEnter(PointerEventData&) {
    // Tracked even while not interactable, so the highlight is right as soon as the widget is
    // switched on.
    m_pointerInside = true;
    refreshState();
}

void Selectable::onPointerExit(PointerEventData&) {
    m_pointerInside = false;
    refreshState();
}

void Selectable::onSelect() {
    m_selected = true;
    refreshState();
}

void Selectable::onDeselect() {
    m_selected = false;
    refreshState();
}

void Selectable::onEnable() {
    refreshState();
}

void Selectable::onDisable() {
    m_pointerDown = false;
    m_pointerInside = false;
    if (UiSystem* ui = world().findService<UiSystem>(); ui != nullptr && ui->selected() == &object())
        ui->setSelected(nullptr);
    m_selected = false;
    // Written directly, because refreshState skips an inactive widget that is still interactable.
    if (Graphic* g = targetGraphic(); g != nullptr && m_transition == Transition::ColorTint)
        g->setTint(scaled(m_colors.normal, m_colors.colorMultiplier));
}

void Selectable::setGreyWhenDisabled(bool grey) {
    m_greyWhenDisabled = grey;
    // The group must exist before refreshState, which only looks for one and does not add it.
    if (grey && getComponent<CanvasGroup>() == nullptr)
        object().addComponent<CanvasGroup>();
    refreshState();
}

void Selectable::refreshState() {
    if (m_greyWhenDisabled) {
        if (CanvasGroup* group = getComponent<CanvasGroup>()) {
            // Uses the flag alone, so a widget that is merely inactive is not greyed. This block
            // comes before the early returns, so greying works without a graphic or a colour
            // transition.
            const bool disabled = !m_interactable;
            group->setGreyed(disabled);
            group->setAlpha(disabled ? kDisabledAlpha : 1.0f);
        }
    }
    Graphic* g = targetGraphic();
    if (g == nullptr || m_transition != Transition::ColorTint)
        return;
    if (!isActiveAndEnabled() && m_interactable)
        return; // onDisable left it in the normal tint
    Color c = m_colors.normal;
    switch (state()) {
    case SelectionState::Normal:
        break;
    case SelectionState::Highlighted:
        c = m_colors.highlighted;
        break;
    case SelectionState::Pressed:
        c = m_colors.pressed;
        break;
    case SelectionState::Selected:
        c = m_colors.selected;
        break;
    case SelectionState::Disabled:
        c = m_colors.disabled;
        break;
    }
    g->setTint(scaled(c, m_colors.colorMultiplier));
}

} // namespace engine
