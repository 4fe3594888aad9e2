// The game: in a window when a display is there, otherwise headless from launch for a few
// seconds of frame time, or through a script of commands, printing its log.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>
#include <SDL.h>

#include "app/farm/game_options.h"
#include "app/farm/layout_audit_command.h"
#include "content/game/game_content.h"
#include "content/game/game_run.h"
#include "level/level_script_commands.h"
#include "level/testing_game_over_state.h"
#include "menus/main_menu_manager.h"
#include "menus/menu_script_commands.h"
#include "meta/fps_display.h"
#include "platform/core/clock.h"
#include "platform/core/display.h"
#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/kits/kit_script_commands.h"
#include "platform/kits/localization.h"
#include "platform/kits/share_sheet.h"
#include "platform/os/url_opener.h"
#include "platform/script/script_runner.h"
#include "platform/window/game_window.h"
#include "platform/window/screenshot.h"
#include "state/save_tool.h"

namespace {

bool loadLaunchScene(engine::World& world) {
    if (!world.scenes().has(kLaunchScene)) {
        world.log().error("The launch scene \"" + kLaunchScene + "\" is not authored yet; nothing to run");
        return false;
    }
    return world.scenes().loadNow(kLaunchScene);
}

std::string whereTheRunIs(engine::World& world) {
    std::string where = "scene \"" + world.scenes().activeSceneName() + "\"";
    if (const MainMenuManager* menu = world.findObjectOfType<MainMenuManager>())
        where += " on the screen " + std::string(MenuNamesText(menu->GetCurrentMenuName()));
    return where;
}

/// The desktop's language for the very first choice of the game's language.
std::string desktopLanguage() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0')
            return value;
    return {};
}

/// Scripted runs move the clocks only when a command says so. The wall clock starts at a fixed
/// moment (UTC), so that what it seeds (the lucky-spin wheel's draws) is the same in every run;
/// the boot clock starts where the machine's is, so a second run on the same folders finds its
/// timers' starts in the same boot.
std::unique_ptr<engine::ManualClock> scriptClock() {
    const auto start = std::chrono::sys_days{std::chrono::year{2030} / 1 / 1};
    auto clock = std::make_unique<engine::ManualClock>(engine::Clock::TimePoint(start), 0);
    clock->startAt(engine::SystemClock());
    return clock;
}

int runGame(const GameOptions& options) {
    engine::World world;
    world.service<engine::Localization>().setSystemLanguage(desktopLanguage());
    content::prepareGameRun(world);
    if (options.testKeys)
        EnableTestKeys(world);
    if (!loadLaunchScene(world))
        return 1;
    if (!options.headless) {
        if (engine::displayAvailable()) {
            // A player at the desktop gets the store pages in the browser; headless runs
            // only record what was asked for.
            world.service<engine::UrlOpener>().setMode(engine::UrlOpenerMode::System);
            world.service<engine::ShareSheet>().setClipboardWriter(
                [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
            engine::WindowOptions window;
            window.window.width = options.width;
            window.window.height = options.height;
            window.frames = options.frames;
            window.screenshotPath = options.screenshot;
            if (!options.screenshot.empty())
                window.fixedFrameSeconds = options.frameSeconds;
            return engine::runWindowed(world, window);
        }
        if (!options.screenshot.empty()) {
            world.log().error("No display found: a screenshot needs one (try xvfb-run)");
            return 1;
        }
        world.log().info("No display found: running headless");
    }
    engine::HeadlessRunner runner(world, options.frameSeconds);
    world.log().info("Running headless for " + engine::formatFloat(static_cast<float>(options.seconds)) +
                     " s of frame time");
    const double end = world.time().unscaledTime() + options.seconds;
    while (world.time().unscaledTime() + engine::kTimeTolerance < end && !world.quitRequested())
        runner.frames(1);
    world.log().info("Stopped after " + std::to_string(world.time().frameCount()) + " frames in " +
                     whereTheRunIs(world));
    return 0;
}

int runScript(const GameOptions& options) {
    engine::World world;
    world.setClock(scriptClock());
    content::prepareGameRun(world);
    // Made before the launch scene so that expect-log sees the lines of the launch itself.
    if (options.testKeys)
        EnableTestKeys(world);
    engine::ScriptRunner runner(world, engine::ScriptRunnerSettings{.frameSeconds = options.frameSeconds});
    addLevelScriptCommands(runner); // the menus' commands with it
    engine::addKitScriptCommands(runner);
    addLayoutAuditCommand(runner);
    // In a window when a display is there: every frame of the script is drawn and shown, and
    // `screenshot` writes it. The sound stays off, as in a headless run.
    std::unique_ptr<engine::GameWindow> game;
    if (!options.headless && engine::displayAvailable()) {
        engine::WindowOptions window;
        window.window.width = options.width;
        window.window.height = options.height;
        window.window.vsync = false;
        window.sound = false;
        std::string error;
        game = engine::GameWindow::open(world, window, error);
        if (game == nullptr) {
            world.log().error("No window: " + error);
            return engine::kScriptError;
        }
        runner.frames().setStepper([&game](float seconds) { game->frame(seconds); });
    } else {
        world.service<engine::Display>().setSize(options.width, options.height);
    }
    runner.addCommand(
        "screenshot",
        [](engine::ScriptContext& ctx, std::string_view file) {
            if (!ctx.world().service<engine::Screenshot>().hasSource())
                return engine::CommandResult::fail("screenshot " + std::string(file) +
                                                   ": no window to take it from (run with a display, "
                                                   "e.g. under xvfb-run, and without --headless)");
            // The launch's first frame, when the script begins with a picture of it.
            if (ctx.world().time().frameCount() == 0)
                ctx.frames().frames(1);
            if (!ctx.world().service<engine::Screenshot>().writePng(std::string(file)))
                return engine::CommandResult::fail("screenshot " + std::string(file) + ": not written");
            return engine::CommandResult::ok();
        },
        [](std::string_view args) {
            return args.empty() ? std::string("screenshot needs a FILE") : std::string();
        });
    if (!loadLaunchScene(world))
        return engine::kScriptError;
    const engine::ScriptOutcome outcome = options.script.empty()
                                              ? runner.runText(kAuditLayoutScript, "audit-layout")
                                              : runner.runFile(options.script);
    world.log().info("Script " + (options.script.empty() ? std::string("audit-layout") : options.script) +
                     (outcome.status == engine::kScriptPassed ? " passed" : " failed") + " after " +
                     std::to_string(outcome.commandsRun) + " commands, in " + whereTheRunIs(world));
    return outcome.status;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"The farming game"};
    GameOptions options;
    addGameOptions(app, options);

    // Support and test tools for the save file.
    CLI::App* saveCommand = app.add_subcommand("save", "Convert save files to and from JSON");
    saveCommand->require_subcommand(1);
    std::string saveFile;
    std::string jsonFile;
    CLI::App* toJson = saveCommand->add_subcommand("to-json", "Print a save file as JSON");
    toJson->add_option("FILE", saveFile, "The save file")->required();
    CLI::App* fromJson = saveCommand->add_subcommand("from-json", "Write the save file for a JSON record");
    fromJson->add_option("JSON", jsonFile, "The JSON record")->required();
    fromJson->add_option("FILE", saveFile, "The save file to write")->required();

    CLI11_PARSE(app, argc, argv);
    FPSDisplay::enabledByOption = options.fps;
    if (*toJson)
        return save::SaveToJsonCommand(saveFile, std::cout, std::cerr);
    if (*fromJson)
        return save::SaveFromJsonCommand(jsonFile, saveFile, std::cerr);
    if (!options.script.empty() || options.auditLayout)
        return runScript(options);
    return runGame(options);
}
