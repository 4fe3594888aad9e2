#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/tween/tween.h"

class MainMenuManager;

// The first screen of the main menu: the buttons to farmer and map selection and to the
// reward and service popups, and the lucky-spin badge that turns while spins are left.
class StartMenuManager : public engine::Component {
public:
    // Wired in the scene.
    engine::Ref<MainMenuManager> mainMenuMenu;
    engine::Ref<engine::Object> luckySpinAvaiableAnimation;

    void onEnable() override;

    void OnClick_FarmerSelection();
    void OnClick_MapSelection();
    void OnClick_DailyReward();
    void OnClick_Gift();
    void OnClick_Share();
    void OnClick_LuckySpin();
    void OnClick_FreeCash_Social();
    void OnClick_RateUS();
    void OnClick_CrossPromotion();
    void CrossPromotionCallBack(bool clicked, std::string error);

    /// The badge's endless spin, while it exists (paused without spins left).
    const engine::Tween& BadgeSpin() const { return badgeSpin; }

private:
    void UpdateBadge();
    engine::Tween badgeSpin;
};
