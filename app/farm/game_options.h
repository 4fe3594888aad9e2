#pragma once
// The options of a run of the game ("farm --headless --seconds 10 ..."). Every number has a
// range a user could mean, shown in the help; anything else (NaN, infinities, a frame of no
// time, a run of 1e308 seconds) is refused before the game starts.
#include <string>

#include <CLI/CLI.hpp>

struct GameOptions {
    bool headless = false;
    double seconds = 5.0;              // headless: seconds of frame time to run
    float frameSeconds = 1.0f / 60.0f; // headless, scripts and screenshots: seconds per frame
    std::string script;
    std::string screenshot;
    int frames = 0;        // in a window: frames to run, 0 until quit
    bool testKeys = false; // in a level: P wins it and F loses it
    bool fps = false;      // the frame-time overlay
    std::string size;      // "WxH": the window's size in points, empty for the default
    int width = 1280;      // the window's size, from `size`
    int height = 720;
    bool auditLayout = false; // check the layout of every screen and popup, then stop

    static constexpr double kMaxSeconds = 86400.0; // a day
    static constexpr double kMinFrameSeconds = 0.001;
    static constexpr double kMaxFrameSeconds = 1.0;
    static constexpr int kMaxFrames = 10'000'000; // about 46 hours at 60 frames a second
    static constexpr int kMinSide = 64;
    static constexpr int kMaxSide = 8192;
};

/// Reads "WxH" (each side kMinSide to kMaxSide) into width and height. False, with the reason
/// in `error`, for anything else.
bool parseWindowSize(const std::string& text, int& width, int& height, std::string& error);

/// Adds the game's own options (not the save subcommands) to `app`.
void addGameOptions(CLI::App& app, GameOptions& game);
