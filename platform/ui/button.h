#pragma once
#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace engine {

/// Raises onClick when clicked (pointer down and up on it) while interactable.
class Button : public Selectable, public PointerClickHandler {
public:
    /// Listeners in the order added; add, remove and removeAll as on any Event.
    Event<> onClick;

    /// As a click by the pointer, for scripted runs: nothing when not interactable.
    void press();

    void onPointerClick(PointerEventData& event) override;
};

} // namespace engine
