/*
 * Runs the registered drawers once per late update, collecting their labels in one list and then
 * swapping it with the list shown.
 */
#include "platform/ui/immediate_gui.h"

#include <algorithm>

#include "platform/core/display.h"
#include "platform/core/world.h"

namespace engine {

void ImmediateGui::addDrawer(Component& owner, Drawer draw) {
    m_drawers.push_back({Ref<Component>(&owner), std::move(draw)});
}

void ImmediateGui::label(GuiRect rect, std::string text, GuiStyle style) {
    m_building.push_back({rect, std::move(text), style});
}

int ImmediateGui::screenWidth() const {
    return world().service<Display>().width();
}

int ImmediateGui::screenHeight() const {
    return world().service<Display>().height();
}

void ImmediateGui::lateFrameUpdate() {
    std::erase_if(m_drawers, [](const Entry& e) { return e.owner.get() == nullptr; });
    // Also drops labels added outside a pass.
    m_building.clear();
    // Iterates a copy, so a drawer may call addDrawer(); the newcomer first runs next frame.
    const auto drawers = m_drawers;
    for (const Entry& e : drawers)
        if (Component* c = e.owner.get(); c != nullptr && c->isActiveAndEnabled())
            e.draw(*this);
    m_shown.swap(m_building);
}

} // namespace engine
