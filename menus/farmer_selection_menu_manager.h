#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Text;
}
class MainMenuManager;

// The farmer-selection screen: browse the showroom's farmers and choose one. Every farmer is
// available: the screen clears every farmer's lock (and saves) whenever it initialises.
class FarmerSelectionMenuManager : public engine::Component {
public:
    engine::Ref<MainMenuManager> mainMenuManager;
    engine::Ref<engine::Object> selectButton;
    // The locked-farmer display; with every farmer unlocked it stays hidden.
    engine::Ref<engine::Object> selectedButton;
    engine::Ref<engine::Object> unlockButton;
    engine::Ref<engine::Text> unlockPriceText;
    engine::Ref<engine::Object> declineText;
    /// The displayed farmer's name, written by the showroom.
    engine::Ref<engine::Text> currentFarmerName;

    void onEnable() override;

    void InitializeFarmer();
    void OnClick_NextFarmer();
    void OnClick_PreviousFarmer();
    void OnClick_NextFarmer(int index);
    void OnClick_SelectFarmer();

private:
    void AfterBrowse();
};
