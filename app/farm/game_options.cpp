/*
 * Declares the game's command line options and checks the window size among them. The parser
 * stores values directly in the caller's GameOptions, so that object must outlive the parsing. The
 * size is the one option that is both kept as text and split into numbers, which happens while it
 * is being validated.
 */
#include "app/farm/game_options.h"

#include <charconv>

#include "app/common/option_checks.h"

// Splits at the first x, in either case. "1280x720" gives 1280 and 720, while "1280x720x2" fails
// because its second part, "720x2", is not all digits. On failure width and height keep their old
// values and error says why.
bool parseWindowSize(const std::string& text, int& width, int& height, std::string& error) {
    const std::size_t x = text.find_first_of("xX");
    auto side = [&](std::string_view part, int& out) {
        const char* end = part.data() + part.size();
        const auto result = std::from_chars(part.data(), end, out);
        // Comparing the end pointer rejects trailing characters, which from_chars alone would
        // accept: "720p" parses as 720 but stops before the p.
        return !part.empty() && result.ec == std::errc{} && result.ptr == end &&
               out >= GameOptions::kMinSide && out <= GameOptions::kMaxSide;
    };
    int w = 0;
    int h = 0;
    // The missing separator is tested first, so x is a real position when the two parts are cut.
    if (x == std::string::npos || !side(std::string_view(text).substr(0, x), w) ||
        !side(std::string_view(text).substr(x + 1), h)) {
        error = "Size " + options::printable(text) + " is not WIDTHxHEIGHT with each side from " +
                std::to_string(GameOptions::kMinSide) + " to " + std::to_string(GameOptions::kMaxSide);
        return false;
    }
    width = w;
    height = h;
    return true;
}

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
    app.add_option("--size", game.size, "The window's size, WIDTHxHEIGHT (1280x720 unless set)")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [&game](std::string& input) {
                std::string error;
                return parseWindowSize(input, game.width, game.height, error) ? std::string() : error;
            },
            "WxH"));
    app.add_flag("--audit-layout", game.auditLayout,
                 "Check every screen and popup of the launch's menu at this size in every language: "
                 "controls off screen or too near its edge, controls that overlap, texts that overflow or "
                 "read poorly; exit 1 with the list, 0 with \"layout ok\"");
}
