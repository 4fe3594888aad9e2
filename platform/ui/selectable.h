#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer_events.h"

namespace engine {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

/// How a selectable shows its state on its target graphic.
enum class Transition { None, ColorTint };

/// The tint of the target graphic in each state (times colorMultiplier).
struct ColorBlock {
    Color normal = Color::white();
    Color highlighted{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressed{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selected{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabled{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
};

/// The base of the widgets the pointer works: buttons, switches, sliders, on-screen keys.
/// A selectable that is not interactable (or is inactive or disabled) ignores the pointer:
/// it shows its disabled tint, is not pressed or selected, and its widget does not act. It
/// still covers what lies beneath it.
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public SelectHandler,
                   public DeselectHandler {
public:
    bool interactable() const { return m_interactable; }
    virtual void setInteractable(bool interactable);
    /// Interactable, enabled and on an active object.
    bool isInteractable() const;

    /// The graphic tinted for the state: the Graphic on the same object unless set.
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* graphic);
    Transition transition() const { return m_transition; }
    void setTransition(Transition transition);
    const ColorBlock& colors() const { return m_colors; }
    void setColors(const ColorBlock& colors);

    /// While not interactable, grey the widget and everything below it and dim it (through a
    /// CanvasGroup on its object, added when missing), so that the label and icon read as
    /// disabled too. Off unless set.
    bool greyWhenDisabled() const { return m_greyWhenDisabled; }
    void setGreyWhenDisabled(bool grey);

    SelectionState state() const;
    /// Held down by the pointer, with the pointer over it.
    bool isPressed() const { return m_pointerDown && m_pointerInside; }
    /// Makes this the selected object (nothing when not interactable).
    void select();

    void onPointerDown(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;
    void onPointerEnter(PointerEventData& event) override;
    void onPointerExit(PointerEventData& event) override;
    void onSelect() override;
    void onDeselect() override;

    void onEnable() override;
    void onDisable() override;

protected:
    /// Tints the target graphic for the current state.
    void refreshState();

private:
    Ref<Graphic> m_targetGraphic;
    bool m_targetSet = false;
    bool m_interactable = true;
    Transition m_transition = Transition::ColorTint;
    ColorBlock m_colors;
    bool m_pointerDown = false;
    bool m_pointerInside = false;
    bool m_selected = false;
    bool m_greyWhenDisabled = false;
};

} // namespace engine
