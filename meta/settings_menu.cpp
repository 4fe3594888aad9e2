/*
 * Runs a menu whose items slide out from the main button and fade in, then return on a choice.
 * moveItems does the moving for enable, reset and toggle alike, with targets built from the main
 * button position recorded in awake. A click on an item carries its index through
 * SettingsMenu::OnItemClick to SettingsPopup::ChangeQuality and then toggles the menu. The
 * animations use unscaled time, so slowing or stopping game time does not hold them up.
 */
#include "meta/settings_menu.h"

#include "meta/settings_popup.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"

namespace {
void fadeItem(SettingsMenuItem& item, float alpha, float seconds) {
    std::vector<engine::Graphic*> graphics;
    if (engine::Image* img = item.img.get())
        graphics.push_back(img);
    for (engine::Text* t : item.object().getComponentsInChildren<engine::Text>(true))
        graphics.push_back(t);
    for (engine::Graphic* g : graphics) {
        // Setting the colour directly keeps red, green and blue and takes effect at once, which
        // moveItems relies on before a fade-in.
        if (seconds <= 0.0f) {
            engine::Color c = g->color();
            c.a = alpha;
            g->setColor(c);
        } else {
            engine::tweenFade(*g, alpha, seconds).setUnscaled(true);
        }
    }
}
} // namespace

void SettingsMenu::awake() {
    const auto& children = transform().children();
    itemsCount = static_cast<int>(children.size()) - 1;
    menuItems.clear();
    // Starts at 1 to pass over the main button, so it must run before setSiblingIndex below moves
    // that button to the end.
    for (std::size_t i = 1; i < children.size(); ++i)
        if (SettingsMenuItem* item = children[i]->object().getComponent<SettingsMenuItem>())
            menuItems.emplace_back(item);
    if (children.empty()) {
        world().log().error("SettingsMenu on \"" + object().path() + "\" has no main button");
        return;
    }
    engine::Object& main = children.front()->object();
    mainButton = engine::Ref<engine::Button>(main.getComponent<engine::Button>());
    // Content that wires the button by name (so that it can be checked before the popup first
    // opens) needs no subscription of its own.
    if (engine::Button* b = mainButton.get(); b != nullptr && b->onClick.empty())
        m_listener = b->onClick.add(*this, &SettingsMenu::ToggleMenu);
    // Drawn above the items.
    main.transform().setSiblingIndex(static_cast<int>(children.size()) - 1);
    if (auto* rect = main.getComponent<engine::RectTransform>())
        mainButtonPosition = rect->anchoredPosition();
    ResetPositions();
}

void SettingsMenu::onEnable() {
    // Items go straight back to the main button, transparent, and the flag follows; a stale true
    // would make the next toggle collapse a closed menu.
    moveItems(false, true);
    isExpanded = false;
}

void SettingsMenu::onDestroy() {
    // The id is set only if awake subscribed, so listeners wired by content are left in place.
    if (engine::Button* b = mainButton.get(); b != nullptr && m_listener)
        b->onClick.remove(m_listener);
}

void SettingsMenu::moveItems(bool expand, bool instant) {
    for (std::size_t k = 0; k < menuItems.size(); ++k) {
        SettingsMenuItem* item = menuItems[k].get();
        if (item == nullptr)
            continue;
        engine::RectTransform* rect = item->rectTrans.get();
        // With spacing (0, -70) the third item, k = 2, goes to -210 from the main button; a null
        // item still uses up its place.
        const engine::Vec2 target =
            expand ? mainButtonPosition + spacing * static_cast<float>(k + 1) : mainButtonPosition;
        if (rect != nullptr) {
            if (instant)
                rect->setAnchoredPosition(target);
            else
                engine::tweenAnchoredMove(*rect, target, expand ? expandDuration : collapseDuration)
                    .setEase(expand ? expandEase : collapseEase)
                    .setUnscaled(true);
        }
        if (expand) {
            // Cleared first so that the fade-in starts from 0 whatever alpha the item had.
            fadeItem(*item, 0.0f, 0.0f);
            fadeItem(*item, 1.0f, expandFadeDuration);
        } else {
            fadeItem(*item, 0.0f, instant ? 0.0f : collapseFadeDuration);
        }
    }
}

void SettingsMenu::ResetPositions() {
    moveItems(false, false);
}

void SettingsMenu::ToggleMenu() {
    isExpanded = !isExpanded;
    moveItems(isExpanded, false);
    if (engine::Button* b = mainButton.get()) {
        engine::Transform& t = b->transform();
        // Back to 0 before each half turn; otherwise the second click would start at 180 and have
        // nowhere to turn.
        t.setLocalEulerAngles({0.0f, 0.0f, 0.0f});
        engine::tweenLocalRotate(t, {0.0f, 0.0f, 180.0f}, rotationDuration)
            .setEase(rotationEase)
            .setUnscaled(true);
    }
}

void SettingsMenu::OnItemClick(int index) {
    if (SettingsPopup* popup = settingsPopup.get())
        popup->ChangeQuality(index);
    // This is a toggle, not a collapse: called while the menu is closed, it opens it.
    ToggleMenu();
}

void SettingsMenuItem::awake() {
    button = engine::Ref<engine::Button>(getComponent<engine::Button>());
    // References wired in the scene are kept; the item's own components fill in for missing ones.
    if (!img)
        img = engine::Ref<engine::Image>(getComponent<engine::Image>());
    if (!rectTrans)
        rectTrans = engine::Ref<engine::RectTransform>(getComponent<engine::RectTransform>());
    index = transform().siblingIndex() - 1;
    if (engine::Button* b = button.get(); b != nullptr && b->onClick.empty())
        m_listener = b->onClick.add(*this, &SettingsMenuItem::OnItemClick);
}

void SettingsMenuItem::onDestroy() {
    if (engine::Button* b = button.get(); b != nullptr && m_listener)
        b->onClick.remove(m_listener);
}

void SettingsMenuItem::OnItemClick() {
    if (SettingsMenu* menu = settingsMenu.get())
        menu->OnItemClick(index);
}
