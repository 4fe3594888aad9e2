/*
 * Feeds option text through a real CLI11 parser set up by addGameOptions and checks which values
 * get into GameOptions. Accepts turns CLI11's parse exceptions into a plain yes or no, and the
 * table-driven tests call it with a fresh GameOptions for each value. The last test reads the
 * generated help text instead, so the ranges shown to the user are held to the same limits.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/farm/game_options.h"

namespace {

// Parses one option of the game the way the command line hands it over.
bool Accepts(const std::string& option, const std::string& value, GameOptions& parsed) {
    CLI::App app;
    addGameOptions(app, parsed);
    try {
        app.parse(std::vector<std::string>{value, option}); // CLI11 takes the arguments reversed
        return true;
    } catch (const CLI::ParseError&) {
        return false;
    }
}

// Every numeric option handed what no run could mean: refused, and the default stays.
TEST(GameOptions, EveryNumberOutsideItsRangeIsRefused) {
    // Besides text that is no number at all, the list has 1e308, which is finite but far above
    // each upper limit, and -1, which is below each lower one.
    const char* const bad[] = {"nan", "-nan", "inf", "-inf", "1e308", "-1", "", "5s"};
    for (const char* option : {"--seconds", "--frame-time", "--frames"}) {
        for (const char* value : bad) {
            GameOptions parsed;
            EXPECT_FALSE(Accepts(option, value, parsed)) << option << " " << value;
            // Compared with a default-constructed GameOptions, so a default can change without
            // touching this test.
            EXPECT_EQ(parsed.seconds, GameOptions{}.seconds);
            EXPECT_EQ(parsed.frameSeconds, GameOptions{}.frameSeconds);
            EXPECT_EQ(parsed.frames, GameOptions{}.frames);
        }
    }
    struct Case {
        const char* option;
        const char* value;
        bool accepted;
    };
    // Values on and just past each limit. Both limits are accepted, and 2.5 frames is refused
    // although it lies between 0 and 10000000, since frames are counted whole.
    const Case edges[] = {
        {"--seconds", "0", true},       {"--seconds", "86400", true},    {"--seconds", "86401", false},
        {"--frame-time", "0", false},   {"--frame-time", "0.001", true}, {"--frame-time", "1e-30", false},
        {"--frame-time", "1", true},    {"--frame-time", "1.5", false},  {"--frames", "0", true},
        {"--frames", "10000000", true}, {"--frames", "10000001", false}, {"--frames", "2.5", false},
    };
    for (const Case& c : edges) {
        GameOptions parsed;
        EXPECT_EQ(Accepts(c.option, c.value, parsed), c.accepted) << c.option << " " << c.value;
    }
}

TEST(GameOptions, TheHelpShowsEachRange) {
    CLI::App app;
    GameOptions parsed;
    addGameOptions(app, parsed);
    const std::string help = app.help();
    for (const char* range : {"in 0 to 86400", "in 0.001 to 1", "in 0 to 10000000"})
        EXPECT_NE(help.find(range), std::string::npos) << range << " in\n" << help;
}

} // namespace
