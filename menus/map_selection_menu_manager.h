#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {
class Image;
class Text;
struct Sprite;
} // namespace engine
class MainMenuManager;

// The map carousel: one map at a time with its picture, name, description and page dot,
// and either the select button (open map) or the lock mark with the price and the unlock
// button (locked map).
class MapSelectionMenuManager : public engine::Component {
public:
    engine::Ref<MainMenuManager> mainMenuManager;
    engine::Ref<engine::Text> mapNameText;
    engine::Ref<engine::Text> mapDescriptionText;
    engine::Ref<engine::Object> lockedIcon;
    engine::Ref<engine::Text> mapPriceText;
    engine::Ref<engine::Object> unlockWithCashButton;
    engine::Ref<engine::Object> selectMapButton;
    engine::Ref<engine::Image> mapImage;
    /// One picture per map; its length is the number of maps the carousel offers.
    std::vector<std::shared_ptr<const engine::Sprite>> mapSprite;
    /// One page dot per map.
    std::vector<engine::Ref<engine::Image>> dots;
    /// The shown map's dot; the others are white.
    engine::Color newDotColor{1.0f, 0.8f, 0.1f, 1.0f};

    void onEnable() override;

    void InitializeMap();
    void OnClick_NextMap();
    void OnClick_PreviousMap();
    /// Makes the shown map the selected one, saves the record and opens level selection.
    void OnClick_SelectMap();
    /// With enough cash: pays the shown locked map's price, opens it and saves the record at
    /// once (a purchase must survive the game being killed).
    void OnClick_UnlockMapWithCash();

    /// Position of the shown map in PlayerData.maps.
    int GetMapIndex() const { return mapIndex; }

private:
    int mapIndex = 0;
};
