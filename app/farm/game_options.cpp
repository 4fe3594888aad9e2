#include "app/farm/game_options.h"

#include "app/common/option_checks.h"

void addGameOptions(CLI::App& app, GameOptions& game) {
    app.add_flag("--headless", game.headless, "Run without a window even when a display is there");
    app.add_option("--seconds", game.seconds, "Headless: seconds of frame time to run")
        ->check(options::FiniteRange(0.0, GameOptions::kMaxSeconds));
    app.add_option("--frame-time", game.frameSeconds, "Headless: seconds per frame")
        ->check(options::FiniteRange(GameOptions::kMinFrameSeconds, GameOptions::kMaxFrameSeconds));
    app.add_option(
           "--script", game.script,
           "Headless: run the commands of FILE from launch; the exit status is 0 when it passes, 1 when "
           "an expectation fails, 2 for a bad script")
        ->type_name("FILE");
    app.add_option("--screenshot", game.screenshot, "In a window: write a PNG of the last frame to FILE")
        ->type_name("FILE");
    app.add_option("--frames", game.frames, "In a window: stop after N frames (0: run until quit)")
        ->check(options::FiniteRange(0, GameOptions::kMaxFrames));
    app.add_flag("--test-keys", game.testKeys, "In a level: P wins it and F loses it, a second later");
    app.add_flag("--fps", game.fps, "Show the frame time and frame rate in the top-left corner");
}
