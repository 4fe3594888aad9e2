// The game. Until the window exists it runs headless: from launch for a few seconds of
// game time, printing its log.
#include <cstdio>
#include <iostream>

#include <CLI/CLI.hpp>

#include "content/game/game_content.h"
#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "state/save_tool.h"

namespace {

struct GameOptions {
    bool headless = true;
    double seconds = 5.0;
    float frameSeconds = 1.0f / 60.0f;
};

int runGame(const GameOptions& options) {
    engine::World world;
    registerGameScenes(world);
    if (!world.scenes().has(kLaunchScene)) {
        world.log().error("The launch scene \"" + kLaunchScene + "\" is not authored yet; nothing to run");
        return 1;
    }
    world.scenes().loadNow(kLaunchScene);
    engine::HeadlessRunner runner(world, options.frameSeconds);
    world.log().info("Running headless for " + engine::formatFloat(static_cast<float>(options.seconds)) +
                     " s of game time");
    const double end = world.time().unscaledTime() + options.seconds;
    while (world.time().unscaledTime() + engine::kTimeTolerance < end && !world.quitRequested())
        runner.frames(1);
    world.log().info("Stopped after " + std::to_string(world.time().frameCount()) + " frames in scene \"" +
                     world.scenes().activeSceneName() + "\"");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"The farming game"};
    GameOptions options;
    app.add_flag("--headless", options.headless, "Run without a window");
    app.add_option("--seconds", options.seconds, "Headless: seconds of real time to run")
        ->check(CLI::PositiveNumber);
    app.add_option("--frame-time", options.frameSeconds, "Headless: seconds per frame")
        ->check(CLI::PositiveNumber);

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
    if (*toJson)
        return save::SaveToJsonCommand(saveFile, std::cout, std::cerr);
    if (*fromJson)
        return save::SaveFromJsonCommand(jsonFile, saveFile, std::cerr);
    return runGame(options);
}
