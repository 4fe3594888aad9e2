#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Button;
}
class MainMenuNavigation;

/// In a level: shows or hides a set of item objects behind a short flash of the HUD's dimmer.
class ShopItemController : public engine::Component {
public:
    static constexpr float kDimmerSeconds = 2.0f;

    std::vector<engine::Ref<engine::Object>> shopItem;
    /// The HUD's full-screen dimmer (HudMenuManager.instance.gameplayMenu.dimmer), whose
    /// animator takes the trigger "Blink"; the level content sets it.
    engine::Ref<engine::Object> dimmer;

    void BuyItems();
    void SellItems();
    void disableDimmer();

private:
    void flash(bool shown);
};

/// The offer banner with its host: tapping either opens the offer panel. Accepting logs its
/// line, then a rewarded ad pays kOfferCash; declining takes the banner away.
class SpecialOffer : public engine::Component {
public:
    static constexpr int kOfferCash = 500;

    engine::Ref<engine::Button> offerIsAvailable;
    engine::Ref<engine::Button> hostess;
    engine::Ref<engine::Object> offerPopup;
    /// Refreshes the top bar after paying; may be empty.
    engine::Ref<MainMenuNavigation> mainMenuManager;

    void onEnable() override;

    void ClickOnOffer();
    void OnClick_WantOffer();
    void OnClick_DontWant();
};
