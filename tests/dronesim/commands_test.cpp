// dronesim as a user meets it: honest exit codes, gains files from either tuner, files that are
// replaced only when complete, and hostile input refused with a clear message.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include "dronesim_test_support.h"
#include "platform/core/math.h"
#include "platform/window/window.h"
#include "tuning/gain_vector.h"

using dronesimtest::dronesim;
using dronesimtest::gainsFileText;
using dronesimtest::readText;
using dronesimtest::Scratch;
using dronesimtest::writeText;

namespace {

// Numbers the columns from first: attrHeader(2, 3) gives Attr2, Attr3, Attr4. Starting at 2 leaves
// the first column free for a fitness value.
std::vector<std::string> attrHeader(int first, int count) {
    std::vector<std::string> h;
    for (int i = 0; i < count; ++i)
        h.push_back("Attr" + std::to_string(first + i));
    return h;
}

// The built-in gains as text fields, in the order of the gain vector. The text has to read back to
// the same floats, because a flight from such a file is compared character for character with one
// flown on the defaults.
std::vector<std::string> defaultGains() {
    std::vector<std::string> g;
    for (float v : gainVector::defaults())
        g.push_back(engine::formatFloat(v));
    return g;
}

TEST(Fly, ALostFlightSaysWhyOnItsLastLineAndExitsThree) {
    Scratch dir;
    // No loop does anything: the rotors idle and the drone never leaves the ground.
    writeText(dir / "still.csv", gainsFileText(attrHeader(1, 24), std::vector<std::string>(24, "0")));
    // The 60 seconds leave ample time for the loss at about 15 to end the flight first. Exit code
    // 3 keeps a lost flight apart from refused input, which exits with 1.
    const auto r = dronesim({"fly", "--quiet", "--seconds", "60", "--gains", (dir / "still.csv").string()});
    EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
    // rfind with position 0 can match only at the very start, so this reads as "begins with".
    // Digits after 15.0 are left open.
    EXPECT_EQ(r.lastLine().rfind("Lost at 15.0", 0), 0u) << r.lastLine();
    EXPECT_NE(r.lastLine().find("below height 0.5"), std::string::npos) << r.lastLine();
}

TEST(Fly, FliesAGainsFileOfEitherTuner) {
    Scratch dir;
    // The default gains as twiddle writes them (row 3: the changes) and as the genetic
    // algorithm writes them (its fitness first): both fly exactly as the built-in defaults.
    std::vector<std::string> twiddleRows = defaultGains();
    writeText(dir / "twiddle.csv", gainsFileText(attrHeader(1, 24), twiddleRows) +
                                       gainsFileText({}, std::vector<std::string>(24, "0.01")).substr(1));
    std::vector<std::string> gaRow = defaultGains();
    // The row now has 25 fields. A reader that took the first 24 would use the fitness as a gain
    // and shift all the others by one.
    gaRow.insert(gaRow.begin(), "0.5276466");
    std::vector<std::string> gaHeader = attrHeader(2, 24);
    gaHeader.insert(gaHeader.begin(), "fitness");
    // The spaces and # signs in this name also check that such a path gets through the command
    // line whole.
    writeText(dir / "Stat4.gen 1.fit #0.5276466#.csv", gainsFileText(gaHeader, gaRow));

    const std::vector<std::string> flight = {"fly", "--quiet", "--seconds", "20", "--seed", "3"};
    // Works on a copy of the common arguments, so the runs share duration and seed and differ only
    // in what is added.
    auto withArgs = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = flight;
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    };
    // This flight is the reference for the loop below, so the test stops here if it fails.
    ASSERT_EQ(dronesim(withArgs({"--out", (dir / "defaults.out").string()})).exitCode, 0);
    for (const char* file : {"twiddle.csv", "Stat4.gen 1.fit #0.5276466#.csv"}) {
        const auto r =
            dronesim(withArgs({"--gains", (dir / file).string(), "--out", (dir / "gains.out").string()}));
        ASSERT_EQ(r.exitCode, 0) << file << ": " << r.err;
        EXPECT_EQ(readText(dir / "gains.out"), readText(dir / "defaults.out")) << file;
    }
}

TEST(Fly, RefusesADamagedGainsFileWithItsLineAndField) {
    // Here what only labels a failure, row is the line of gains written to the file, and expected
    // is a piece of text that the error output must contain.
    struct Case {
        const char* what;
        std::vector<std::string> row;
        const char* expected;
    };
    std::vector<std::string> good = defaultGains();
    // The index counts from 0 but the messages count fields from 1, so with(2, "nan") is reported
    // as field 3.
    auto with = [&](std::size_t i, std::string v) {
        std::vector<std::string> row = good;
        row[i] = std::move(v);
        return row;
    };
    const Case cases[] = {
        {"nan", with(2, "nan"), "line 2: field 3 (\"nan\") is not a finite number"},
        {"Infinity", with(0, "Infinity"), "line 2: field 1 (\"Infinity\") is not a finite number"},
        {"-inf", with(23, "-inf"), "line 2: field 24 (\"-inf\") is not a finite number"},
        {"not a number", with(5, "1.5x"), "line 2: field 6 (\"1.5x\") is not a number"},
        {"control bytes", with(4, "\x1b[2J"), "field 5 (\"\\x1b[2J\") is not a number"},
        {"too few", std::vector<std::string>(good.begin(), good.begin() + 20), "line 2: 20 gains"},
    };
    for (const Case& c : cases) {
        Scratch dir;
        writeText(dir / "bad.csv", gainsFileText(attrHeader(1, 24), c.row));
        const auto r = dronesim({"fly", "--quiet", "--gains", (dir / "bad.csv").string()});
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find("bad.csv"), std::string::npos) << c.what << ": " << r.err;
        // The escape byte starts terminal commands, and the sequence in the control bytes case
        // would clear the screen. The message has to spell it out as the four characters \x1b.
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos)
            << c.what << ": raw control bytes reach the terminal";
    }
}

TEST(Fly, TheTrajectoryReplacesItsFileOnlyWhenTheFlightIsDone) {
    Scratch dir;
    writeText(dir / "run.csv", "an earlier run\n");
    // Gains that cannot be read make the run fail although its output path is valid, which is the
    // case where the earlier file must survive.
    writeText(dir / "bad.csv", gainsFileText(attrHeader(1, 24), std::vector<std::string>(24, "nan")));
    const auto failed = dronesim({"fly", "--quiet", "--seconds", "5", "--out", (dir / "run.csv").string(),
                                  "--gains", (dir / "bad.csv").string()});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(readText(dir / "run.csv"), "an earlier run\n");
    // Comparing the whole listing catches any stray file, whatever its name.
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"bad.csv", "run.csv"})) << "a temporary file was left";

    const auto flown = dronesim({"fly", "--quiet", "--seconds", "5", "--out", (dir / "run.csv").string()});
    EXPECT_EQ(flown.exitCode, 0) << flown.err;
    const std::string text = readText(dir / "run.csv");
    EXPECT_EQ(text.rfind("time,x,y,z,", 0), 0u);
    // 5 seconds in 250 steps is 0.02 seconds a step. The exact count also shows that the earlier
    // run's line was replaced and not added to.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 251); // the header and 250 steps
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"bad.csv", "run.csv"}));
}

TEST(Options, NumbersOutsideWhatAUserCouldMeanAreRefused) {
    Scratch dir;
    const std::string out = dir.path().string();
    std::vector<std::vector<std::string>> cases;
    // 1e308 is finite as a double but far beyond the range of a float, so a check for infinity
    // made before narrowing would let it through. -1 is an ordinary number that is merely too
    // small.
    const std::vector<std::string> hostile = {"nan", "inf", "-inf", "1e308", "-1"};
    const std::vector<std::vector<std::string>> options = {
        {"fly", "--seconds"},
        {"fly", "--side"},
        {"fly", "--height"},
        {"fly", "--step"},
        {"fly", "--settle"},
        {"explore", "--time-limit"},
        {"explore", "--step"},
        {"explore", "--progress"},
        {"ga", "--frame"},
        {"twiddle", "--frame"},
        {"twiddle", "--starting-time"},
        {"twiddle", "--time-step"},
        {"twiddle", "--max-time"},
    };
    // Pairs each of the 13 options with each of the 5 values, 65 cases in all. The value sits at
    // index 2 in these and in the four added below, and the check of the message relies on that.
    for (const auto& o : options)
        for (const std::string& v : hostile)
            cases.push_back({o[0], o[1], v, "--out", out});
    // 1e30 and 1e38 still fit in a float, so it takes a limit on the range to refuse them.
    cases.push_back({"fly", "--seconds", "1e30"});
    cases.push_back({"fly", "--side", "1e38"});
    cases.push_back({"explore", "--size", "100000"});
    cases.push_back({"ga", "--generations", "-1", "--out", out});
    for (const auto& args : cases) {
        const auto r = dronesim(args);
        std::string shown;
        for (const auto& a : args)
            shown += a + " ";
        EXPECT_NE(r.exitCode, 0) << shown;
        // The message must repeat the value just as it was typed, so the user can see which
        // argument is meant.
        EXPECT_NE(r.err.find(args[2]), std::string::npos) << shown << ": " << r.err;
        // A long run of zeros would mean that a huge number was printed in full: 1e30 written out
        // has far more than twelve zeros.
        EXPECT_EQ(r.err.find("000000000000"), std::string::npos) << shown << ": " << r.err;
    }
    // The help shows each range in shortest form.
    const auto help = dronesim({"fly", "--help"});
    EXPECT_NE(help.out.find("in 0.001 to 10000000"), std::string::npos) << help.out;
}

TEST(Tuners, ADamagedGainsFileStopsTheRunBeforeItStarts) {
    // The count option differs by tuner: generations for one, experiments for the other. It is
    // given as 1 below.
    struct Case {
        const char* command;
        const char* folder; // each tuner's default folder for its files
        const char* count;
    };
    const Case cases[] = {{"ga", "GA", "--generations"}, {"twiddle", "Twiddle", "--experiments"}};
    for (const Case& c : cases) {
        Scratch dir;
        std::vector<std::string> gains = defaultGains();
        gains[7] = "Infinity";
        writeText(dir / c.folder / "start.csv",
                  gainsFileText(attrHeader(1, 24), gains) + gainsFileText({}, defaultGains()).substr(1));
        const auto r = dronesim({c.command, "--out", dir.path().string(), "--read", "start", c.count, "1"});
        EXPECT_NE(r.exitCode, 0) << c.command << ": " << r.out;
        EXPECT_NE(r.err.find("line 2: field 8 (\"Infinity\") is not a finite number"), std::string::npos)
            << c.command << ": " << r.err;
        // This line closes a finished run, so its absence shows that the tuner did not carry on
        // past the bad file.
        EXPECT_EQ(r.out.find("Fly the best gains"), std::string::npos) << c.command;
    }
}

TEST(Tuners, EndByFlyingTheirBestGainsAndPrintingTheCommand) {
    struct Case {
        std::vector<std::string> args;
    };
    // One generation or three experiments are enough to reach the end of a run, where the command
    // is printed.
    const Case cases[] = {{{"ga", "--generations", "1", "--seed", "1"}}, {{"twiddle", "--experiments", "3"}}};
    for (const Case& c : cases) {
        Scratch dir;
        std::vector<std::string> args = c.args;
        args.push_back("--out");
        args.push_back(dir.path().string());
        const auto r = dronesim(args);
        EXPECT_EQ(r.exitCode, 0) << c.args[0] << ": " << r.out << r.err;
        const std::string prefix = "Fly the best gains: dronesim fly --gains '";
        const auto at = r.out.find(prefix);
        ASSERT_NE(at, std::string::npos) << r.out;
        // The path lies between the quote that ends the prefix and the next quote followed by a
        // line break. Searching for both characters lets the path itself contain spaces.
        const auto end = r.out.find("'\n", at + prefix.size());
        const std::string file = r.out.substr(at + prefix.size(), end - at - prefix.size());
        // Asserted because the last check of the loop flies this same file.
        ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
        EXPECT_NE(r.lastLine().find("The best gains flew it"), std::string::npos) << r.lastLine();
        // Does what the printed line tells the user to do: the file must be readable by fly, and
        // the flight must not end as lost.
        EXPECT_EQ(dronesim({"fly", "--quiet", "--gains", file}).exitCode, 0) << file;
    }
}

} // namespace

namespace {

std::string tableOf(const std::string& out) {
    // The first line says how long the run took; the rest is the table.
    const auto nl = out.find('\n');
    // Without a line break nl is npos, and adding 1 wraps round to 0, so the whole text is kept.
    std::string table = out.substr(nl + 1);
    // If "Table drawn" does not occur, find returns npos and substr keeps everything to the end.
    return table.substr(0, table.find("Table drawn"));
}

TEST(Envelope, FliesItsGridAlikeOnOneWorkerOrSeveralAndDrawsTheTable) {
    Scratch dir;
    // Two steps for each of two courses, point and square 30, make four cells. With two seeds a
    // cell, that is eight flights.
    const std::vector<std::string> grid = {"envelope",  "--quiet", "--sides", "30",        "--steps",
                                           "0.02,0.04", "--seeds", "2",       "--seconds", "20"};
    // Only the number of workers and the picture's name change between runs, so a difference in
    // the results can come only from how the work was shared out.
    auto run = [&](const std::string& jobs, const std::string& png) {
        std::vector<std::string> a = grid;
        a.insert(a.end(), {"--jobs", jobs, "--png", (dir / png).string()});
        return dronesim(a);
    };
    const auto one = run("1", "one.png");
    const auto three = run("3", "three.png");
    ASSERT_EQ(one.exitCode, 0) << one.err;
    ASSERT_EQ(three.exitCode, 0) << three.err;
    // Several workers may finish in a different order, so results must land in the table by cell
    // and not by time of arrival.
    EXPECT_EQ(tableOf(one.out), tableOf(three.out));
    const std::string table = tableOf(one.out);
    // A header, then point and square 30 at both steps.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 5) << table;
    EXPECT_NE(table.find("square 30"), std::string::npos) << table;
    EXPECT_NE(table.find("0/2"), std::string::npos) << table;
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(readText(dir / "one.png").substr(1, 3), "PNG");
    EXPECT_EQ(readText(dir / "one.png"), readText(dir / "three.png"));

    // Flights that are lost count as lost, cell by cell.
    writeText(dir / "still.csv", gainsFileText(attrHeader(1, 24), std::vector<std::string>(24, "0")));
    // The grid's 20 seconds outlast the loss at about 15 that these zero gains lead to in a single
    // flight.
    std::vector<std::string> a = grid;
    a.insert(a.end(), {"--gains", (dir / "still.csv").string(), "--png", ""});
    const auto lost = dronesim(a);
    // Lost flights are results here and not failures: the command exits with 0, where fly would
    // exit with 3.
    ASSERT_EQ(lost.exitCode, 0) << lost.err;
    const std::string lostTable = tableOf(lost.out);
    // A cell shows its lost flights over its total, one slash each, so four slashes mean that all
    // four cells were filled in.
    EXPECT_EQ(std::count(lostTable.begin(), lostTable.end(), '/'), 4) << lostTable;
    EXPECT_EQ(lostTable.find("0/2"), std::string::npos) << lostTable;
    EXPECT_NE(lostTable.find("2/2"), std::string::npos) << lostTable;
}

} // namespace

namespace {

// The window, where a display is (the suite runs this once more under xvfb-run): the scene is
// drawn, with its panel, and the last frame written.
TEST(ViewWindow, DrawsTheSceneWithItsPanelAndWritesTheLastFrame) {
    // Skipping leaves the test at once and reports it as skipped, so a machine without a display
    // does not show a pass for something it never drew.
    if (!engine::displayAvailable())
        GTEST_SKIP() << "no display";
    Scratch dir;
    struct Case {
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {{"view", "--quiet", "--frames", "90", "--frame-time", "0.1"}},
        {{"view", "--quiet", "--maze", "2", "--drones", "2", "--frames", "60", "--frame-time", "0.1"}}};
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--screenshot", (dir / "view.png").string()});
        const auto r = dronesim(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        int w = 0, h = 0, channels = 0;
        // The deleter frees the pixels even when an assertion below returns early. The final 3
        // asks for RGB whatever the file holds, which gives the three bytes a pixel that the
        // lookup counts on.
        std::unique_ptr<unsigned char, decltype(&stbi_image_free)> pixels(
            stbi_load((dir / "view.png").string().c_str(), &w, &h, &channels, 3), &stbi_image_free);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(w, 1280);
        EXPECT_EQ(h, 720);
        // Pixels are stored row by row from the top left: (300, 100) starts at byte (100 * 1280 +
        // 300) * 3 = 384900.
        auto at = [&](int x, int y) {
            const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * w + x) * 3;
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        // The panel's dark box in the top left corner, over a lighter sky or ground.
        const auto panel = at(300, 100);
        const auto beside = at(900, 100);
        EXPECT_LT(panel[0] + panel[1] + panel[2], beside[0] + beside[1] + beside[2]);
        // Its text: light pixels inside the box.
        int light = 0;
        // The scan covers 84 rows of 484 pixels. A sum above 600 means an average above 200 a
        // channel, which the dark box itself does not reach.
        for (int y = 16; y < 100; ++y)
            for (int x = 16; x < 500; ++x) {
                const auto p = at(x, y);
                light += p[0] + p[1] + p[2] > 600 ? 1 : 0;
            }
        EXPECT_GT(light, 200) << "the panel's figures";
        // Without this, the second case could pass on the picture left by the first.
        std::filesystem::remove(dir / "view.png");
    }
}

} // namespace
