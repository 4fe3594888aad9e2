#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/tween/easing.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine

class SettingsPopup;
class SettingsMenuItem;

/// The expanding quality menu: its first child holds the main button, the other children are
/// the items. Opening fans the items out by `spacing`; choosing one sets that quality.
class SettingsMenu : public engine::Component {
public:
    engine::Ref<SettingsPopup> settingsPopup;
    /// Canvas units between consecutive items.
    engine::Vec2 spacing{0.0f, -70.0f};
    /// Seconds.
    float rotationDuration = 0.3f;
    float expandDuration = 0.3f;
    float collapseDuration = 0.3f;
    float expandFadeDuration = 0.2f;
    float collapseFadeDuration = 0.2f;
    engine::Ease rotationEase = engine::Ease::OutBack;
    engine::Ease expandEase = engine::Ease::OutBack;
    engine::Ease collapseEase = engine::Ease::InBack;

    engine::Ref<engine::Button> mainButton;
    std::vector<engine::Ref<SettingsMenuItem>> menuItems;
    bool isExpanded = false;
    engine::Vec2 mainButtonPosition{0.0f};
    int itemsCount = 0;

    void awake() override;
    void onEnable() override;
    void onDestroy() override;

    void ToggleMenu();
    void OnItemClick(int index);
    void ResetPositions();

private:
    void moveItems(bool expand, bool instant);
    engine::ListenerId m_listener;
};

class SettingsMenuItem : public engine::Component {
public:
    engine::Ref<engine::Image> img;
    engine::Ref<engine::RectTransform> rectTrans;
    engine::Ref<SettingsMenu> settingsMenu;
    engine::Ref<engine::Button> button;
    /// Its position among the items (sibling position - 1).
    int index = 0;

    void awake() override;
    void onDestroy() override;
    void OnItemClick();

private:
    engine::ListenerId m_listener;
};
