#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Text;
}
class MainMenuManager;

// The bar over every main-menu screen: the cash display and the settings, more-games and
// back buttons.
class TopBarMenuManager : public engine::Component {
public:
    engine::Ref<MainMenuManager> mainMenuMenu;
    engine::Ref<engine::Text> cashText;
    /// The developer's page in the platform's app store (configuration).
    std::string moreGamesUrl;

    void onEnable() override;

    /// Shows playerCash in the shortest general decimal form (1500, 1500.5).
    void Initilize();
    void OnClick_OpenSettings();
    void OnClick_MoreGames();
    void OnClick_Back();
};
