// The cost of the reward popups over the main menu: a frame with the lucky-spin popup open and
// its wheel turning (the countdown polling), a switch of the language over the whole menu, and
// the wheel's first opening (its pieces drawn and localised).
#include <filesystem>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "content/game/game_content.h"
#include "menus/main_menu_manager.h"
#include "meta/lucky_spin_popup.h"
#include "meta/word_ids.h"
#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/kits/ads.h"
#include "platform/kits/localization.h"
#include "platform/kits/timer_buttons.h"
#include "state/player_data_controller.h"

namespace {

std::filesystem::path benchFolder() {
    return std::filesystem::temp_directory_path() / ("farm-meta-bench-" + std::to_string(::getpid()));
}

// The main menu after the splash, with consent given.
struct MenuWorld {
    MenuWorld() : world(settings()), run(world) {
        std::filesystem::remove_all(benchFolder());
        registerGameScenes(world);
        world.scenes().loadNow(kLaunchScene);
        run.until([&] { return world.scenes().activeSceneName() == kMenuScene; }, 600);
        world.service<engine::Consent>().agree();
        run.frames(2);
    }
    ~MenuWorld() { std::filesystem::remove_all(benchFolder()); }
    static engine::WorldSettings settings() {
        engine::WorldSettings s;
        s.folders = engine::AppFolders::under(benchFolder().string());
        s.logEcho = false;
        return s;
    }
    MainMenuManager& nav() { return *world.findObjectOfType<MainMenuManager>(); }
    engine::World world;
    engine::HeadlessRunner run;
};

void BM_MenuFrameWithTheWheelTurning(benchmark::State& state) {
    MenuWorld m;
    PlayerDataController::instance->playerData.luckySpinCounter = 5;
    m.nav().ShowPopup(PopupNames::LUCKY_SPIN_WHEEL);
    m.run.frames(2);
    LuckySpinPopup& popup = *m.nav().luckSpinPopup;
    // The countdown runs (so the popup polls it) while the wheel turns.
    m.world.service<engine::TimerButtons>().press(static_cast<int>(TimerButtonIDs::LuckySpinWheel), nullptr);
    popup.RefreshButton();
    for (auto _ : state) {
        state.PauseTiming();
        if (!popup.pickerWheel->IsSpinning()) {
            popup.luckySpinCounter = 5;
            popup.OnClick_SpinWheel();
        }
        state.ResumeTiming();
        m.run.frames(1);
    }
}
BENCHMARK(BM_MenuFrameWithTheWheelTurning)->Unit(benchmark::kMicrosecond);

void BM_LanguageSwitchOverTheMenu(benchmark::State& state) {
    MenuWorld m;
    engine::Localization& kit = m.world.service<engine::Localization>();
    bool french = false;
    for (auto _ : state) {
        french = !french;
        kit.setCurrentLanguage(
            static_cast<int>(french ? SupportedLanguages::French : SupportedLanguages::Japanese));
    }
}
BENCHMARK(BM_LanguageSwitchOverTheMenu)->Unit(benchmark::kMicrosecond);

void BM_WheelFirstOpening(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::make_unique<MenuWorld>();
        state.ResumeTiming();
        m->nav().ShowPopup(PopupNames::LUCKY_SPIN_WHEEL);
        m->run.frames(1);
        state.PauseTiming();
        m.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WheelFirstOpening)->Unit(benchmark::kMicrosecond);

} // namespace
