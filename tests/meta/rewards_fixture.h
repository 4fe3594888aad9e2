#pragma once
// The game from launch, headless, on clocks the test moves, with consent given and an ad loaded.
#include <memory>

#include "ads/ads_manager.h"
#include "platform/core/clock.h"
#include "platform/kits/ads.h"
#include "tests/menus/menu_fixture.h"

namespace rewardstest {

class RewardsTest : public menutest::GameTest {
protected:
    engine::ManualClock* clock = nullptr;

    /// A new world on a manual clock, launched to the main menu.
    void start(bool agree = true) {
        auto manual = std::make_unique<engine::ManualClock>(
            engine::Clock::TimePoint(std::chrono::sys_days{std::chrono::year{2030} / 1 / 1}));
        if (clock != nullptr)
            *manual = *clock;
        clock = manual.get();
        world().setClock(std::move(manual));
        launch();
        if (agree) {
            world().service<engine::Consent>().agree();
            run().frames(static_cast<int>(1.2f * 60.0f));
        }
    }
    /// The game started again on the same folders and clocks.
    void restart(bool agree = false) {
        const engine::ManualClock saved = *clock;
        newWorld();
        clock = nullptr;
        auto manual = std::make_unique<engine::ManualClock>(saved);
        clock = manual.get();
        world().setClock(std::move(manual));
        launch();
        if (agree)
            world().service<engine::Consent>().agree();
    }
    void runSeconds(double s) { run().frames(static_cast<int>(std::ceil(s * 60.0))); }
    /// Opens a popup from the start menu and lets its first frame run.
    void open(const std::string& button) {
        press(menutest::kStart + "/" + button);
        run().frames(1);
    }
    std::string popup(const std::string& name) const { return menutest::kPopups + "/" + name + "/Window/"; }
    AdsManager& ads() { return *AdsManager::instance; }
    bool logged(const std::string& text) { return world().log().contains(text); }
    int logCount(const std::string& text) {
        int n = 0;
        for (const engine::LogLine& l : world().log().lines())
            n += l.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
};

} // namespace rewardstest
