#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "state/enums.h"

namespace engine {
class Button;
class Text;
struct Sprite;
} // namespace engine

class MainMenuNavigation;

/// Timed gifts: the HourlyGift countdown adds one when it runs out, a watched ad adds one (up
/// to maxGifts) or cuts the wait. A claim pays kGiftCash. The counter reaches the record and
/// the disk at every change.
class GiftPopup : public engine::Component {
public:
    static constexpr int kGiftCash = 100;
    static constexpr float refreshTime = 0.3f;

    engine::Ref<MainMenuNavigation> mainMenuManager;
    std::int32_t giftCounter = 0;
    TimerButtonIDs buttonID = TimerButtonIDs::HourlyGift;
    engine::Ref<engine::Button> giftButton;
    engine::Ref<engine::Text> giftCounterText;
    engine::Ref<engine::Text> nextGiftTime;
    std::vector<std::shared_ptr<const engine::Sprite>> giftButtonSprite;
    float currentTime = 0.0f;
    bool initialized = false;

    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

    void OnClick_ClaimGift();
    void OnClick_WatchAdForGift();
    /// Not wired to any control.
    void OnClick_RemoveTime();
    void OnClick_Close();

    void InitializationComplete(std::string remainingTime);
    void RefreshButton();
    void RefreshGiftText();
    void ClickResult(bool timeExpired);

private:
    void storeCounter();
};
