#pragma once
#include <array>
#include <memory>
#include <string>

#include "meta/picker_wheel.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "state/enums.h"

namespace engine {
class Button;
class Text;
struct Sprite;
} // namespace engine

class MainMenuNavigation;

/// The lucky-spin popup: spins held against maxSpin, a free spin when the LuckySpinWheel
/// countdown runs out, an extra one (or a cut of the wait) for a watched ad, and the wheel,
/// whose piece pays its Amount. The counter reaches the record and the disk at every change. A
/// popup closed while the wheel turns (the back key) ends the spin at once, and pays it.
class LuckySpinPopup : public engine::Component {
public:
    static constexpr float refreshTime = 0.3f;

    engine::Ref<MainMenuNavigation> mainMenuManager;
    std::int32_t luckySpinCounter = 0;
    TimerButtonIDs buttonID = TimerButtonIDs::LuckySpinWheel;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> uiSpinButton;
    /// Element 0: while a spin runs; element 1: ready.
    std::array<std::shared_ptr<const engine::Sprite>, 2> uiSpinButtonSprites;
    engine::Ref<engine::Text> uiSpinButtonText;
    engine::Ref<engine::Text> luckySpinCounterText;
    engine::Ref<engine::Object> nextLuckySpinInfo;
    engine::Ref<engine::Text> nextLuckySpinTime;
    engine::Ref<PickerWheel> pickerWheel;
    float currentTime = 0.0f;
    bool initialized = false;

    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

    void OnClick_SpinWheel();
    void OnClick_WatchAdForLuckySpin();
    /// Not wired to any control.
    void OnClick_RemoveTime();
    void OnClick_Close();

    void StartSpin();
    void OnSpinEnd(WheelPiece piece);
    void InitializationComplete(std::string remainingTime);
    void RefreshButton();
    void RefreshLuckySpinText();
    void ClickResult(bool timeExpired);

private:
    void setButtons(bool ready);
    void storeCounter();
};
