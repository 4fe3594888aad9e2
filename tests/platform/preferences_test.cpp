/*
 * Stores typed values through Preferences, opens the same file again with a second object and
 * compares what comes back, so that a value living just in memory would show. Some tests build a
 * whole World over a temporary folder; the others hand Preferences a path and a capturing Log. A
 * change is judged by the setter's result, the values in memory, the bytes on disk and the log
 * lines together. Two rules run through the tests: a change that cannot be saved alters nothing,
 * and contents that cannot be read are kept beside the file while the values start empty.
 */
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/runner.h"
#include "spy.h"

using namespace engine;

namespace {

// Empties the folder before handing it out, so a second call with the same name in one process
// wipes what the first one held. The loops below rely on that to start each case without a file.
// The process id keeps test programs running at the same time out of each other's folders.
std::string freshFolder(const std::string& name) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("farm-prefs-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Two worlds given the same root share one preferences file, which the damaged-file test finds at
// data/preferences.json under it.
WorldSettings settingsIn(const std::string& root) {
    WorldSettings s = enginetest::quietSettings();
    s.folders = AppFolders::under(root);
    return s;
}

// Capture must be on for contains() and lines() to have something to look at. Tests declare the
// log before the Preferences that reports to it, so that the log is destroyed last.
Log quietLog() {
    Log log;
    log.setEcho(false);
    log.setCapture(true);
    return log;
}

// An absent file gives a marker instead of an error, so comparing the text before and after a
// change also notices a file that has vanished.
std::string fileText(const std::string& file) {
    return readFileText(file).value_or("<missing>");
}

TEST(Preferences, SurviveARestart) {
    const std::string root = freshFolder("restart");
    {
        World w(settingsIn(root));
        w.preferences().setInt("DailyRewardCurrentDay", 3);
        w.preferences().setFloat("volume", 0.25f);
        w.preferences().setString("LanguageSaveFile", "French");
        w.preferences().setInt("gone", 1);
        w.preferences().deleteKey("gone");
    }
    // The first world ended with the block above, so the values found here must come from the
    // file.
    World w(settingsIn(root));
    EXPECT_EQ(w.preferences().getInt("DailyRewardCurrentDay"), 3);
    EXPECT_EQ(w.preferences().getFloat("volume"), 0.25f);
    EXPECT_EQ(w.preferences().getString("LanguageSaveFile"), "French");
    EXPECT_FALSE(w.preferences().hasKey("gone"));
    EXPECT_EQ(w.preferences().getInt("volume", 7), 7) << "a key read as another type gives the fallback";
}

TEST(Preferences, NumbersReadBackExactly) {
    const std::string file = freshFolder("numbers") + "/preferences.json";
    // 99999999999 needs more than 32 bits. The largest 64-bit value would be rounded by a trip
    // through a double, which holds whole numbers without gaps just up to 2^53.
    const std::int64_t ints[] = {99999999999, std::numeric_limits<std::int64_t>::max(),
                                 std::numeric_limits<std::int64_t>::min(), -1};
    // These floats suffer first when too few digits are written: 0.1 has no exact binary form, and
    // the largest value and the smallest denormal sit at the ends of the range.
    const float floats[] = {0.1f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                            -0.0f, 7.038531e-26f};
    {
        Log log = quietLog();
        Preferences prefs(file, log);
        for (std::size_t i = 0; i < std::size(ints); ++i)
            ASSERT_TRUE(prefs.setInt("i" + std::to_string(i), ints[i]));
        for (std::size_t i = 0; i < std::size(floats); ++i)
            ASSERT_TRUE(prefs.setFloat("f" + std::to_string(i), floats[i]));
    }
    Log log = quietLog();
    Preferences prefs(file, log);
    for (std::size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(prefs.getInt("i" + std::to_string(i)), ints[i]);
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        // The fallback 1.0 is not among the stored values, so a key that failed to load cannot
        // pass for one that did.
        const float f = prefs.getFloat("f" + std::to_string(i), 1.0f);
        EXPECT_EQ(f, floats[i]) << i;
        // -0.0 == 0.0 is true, so the comparison above would accept a lost minus sign; signbit
        // tells the two apart.
        EXPECT_EQ(std::signbit(f), std::signbit(floats[i])) << i;
    }
    EXPECT_TRUE(log.lines().empty());
}

// Every setter, and a batch, handed what it must refuse: it says so, and neither the live
// values nor the file change.
TEST(Preferences, RefusedValuesChangeNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The byte 0xC3 opens a two-byte UTF-8 sequence and the string ends before the second byte, so
    // the text is not valid UTF-8.
    const std::string badUtf8 = "caf\xc3";
    struct Case {
        const char* name;
        std::function<bool(Preferences&)> change;
        const char* why;
    };
    const Case cases[] = {
        {"NaN", [&](Preferences& p) { return p.setFloat("volume", nan); }, "not a finite number"},
        {"infinity", [&](Preferences& p) { return p.setFloat("volume", inf); }, "not a finite number"},
        {"minus infinity", [&](Preferences& p) { return p.setFloat("new", -inf); }, "not a finite number"},
        {"text not UTF-8", [&](Preferences& p) { return p.setString("LanguageSaveFile", badUtf8); }, "UTF-8"},
        {"int under a key not UTF-8", [&](Preferences& p) { return p.setInt(badUtf8, 1); }, "UTF-8"},
        {"delete a key not UTF-8", [&](Preferences& p) { return p.deleteKey(badUtf8); }, "UTF-8"},
        {"a batch with one bad value",
         [&](Preferences& p) {
             // The changes around the bad value are good ones. Applied one by one, they would set
             // day to 4 before the NaN was met; finding 3 afterwards shows that the batch is
             // refused as a whole.
             return p.write(Preferences::Batch().setInt("day", 4).setFloat("volume", nan).deleteKey("day"));
         },
         "not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = freshFolder("refused") + "/preferences.json";
        Log log = quietLog();
        Preferences prefs(file, log);
        ASSERT_TRUE(prefs.write(Preferences::Batch()
                                    .setInt("day", 3)
                                    .setFloat("volume", 0.5f)
                                    .setString("LanguageSaveFile", "French")));
        const std::string before = fileText(file);

        EXPECT_FALSE(c.change(prefs));
        EXPECT_TRUE(log.contains("Preferences not saved")) << "the refusal is in the log";
        EXPECT_TRUE(log.contains(c.why));
        EXPECT_EQ(prefs.getInt("day"), 3);
        EXPECT_EQ(prefs.getFloat("volume"), 0.5f);
        EXPECT_EQ(prefs.getString("LanguageSaveFile"), "French");
        // The minus infinity case writes to "new", a key that did not exist: a refused first write
        // must not leave the key behind.
        EXPECT_FALSE(prefs.hasKey("new"));
        EXPECT_EQ(fileText(file), before);

        // A separate log, since the first one already holds the refusal. If it stays empty, the
        // load had nothing to report.
        Log again = quietLog();
        Preferences reread(file, again);
        EXPECT_EQ(reread.getFloat("volume"), 0.5f);
        EXPECT_TRUE(again.lines().empty()) << "the file still loads";
    }
}

// A write that fails on the disk: the setter says so and the value stays the old one, in memory
// and in the file, for single keys and batches alike.
TEST(Preferences, FailedWriteKeepsTheOldValues) {
    const std::string file = freshFolder("failed") + "/preferences.json";
    Log log = quietLog();
    Preferences prefs(file, log);
    ASSERT_TRUE(prefs.setInt("DailyRewardCurrentDay", 2));
    const std::string before = fileText(file);

    const std::function<bool()> changes[] = {
        [&] { return prefs.setInt("DailyRewardCurrentDay", 3); },
        [&] { return prefs.setFloat("volume", 1.0f); },
        [&] { return prefs.setString("LanguageSaveFile", "German"); },
        [&] { return prefs.deleteKey("DailyRewardCurrentDay"); },
        [&] { return prefs.deleteAll(); },
        [&] {
            return prefs.write(Preferences::Batch()
                                   .setInt("DailyRewardCurrentDay", 3)
                                   .setString("DailyRewardSavedTime", "t"));
        },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        // Without this, the message left by the previous change would satisfy the check below.
        log.clearLines();
        // Set again before each change, so that each one meets its own failure at the rename that
        // would put the new file in place of the old.
        testhooks::failNextAtomicRename(true);
        EXPECT_FALSE(changes[i]());
        EXPECT_TRUE(log.contains("Preferences not saved"));
        EXPECT_EQ(prefs.getInt("DailyRewardCurrentDay"), 2);
        // These keys were never saved, so a failed setter must not leave them in memory either.
        EXPECT_FALSE(prefs.hasKey("volume") || prefs.hasKey("LanguageSaveFile") ||
                     prefs.hasKey("DailyRewardSavedTime"));
        EXPECT_EQ(fileText(file), before);
    }
    // Turned off because the next file write has to succeed.
    testhooks::failNextAtomicRename(false);

    // A folder that cannot be made (a file stands where it would go).
    const std::string blocked = freshFolder("blocked");
    ASSERT_TRUE(writeFileAtomically(blocked + "/data", std::string_view("a file")));
    Preferences nowhere(blocked + "/data/preferences.json", log);
    EXPECT_FALSE(nowhere.setInt("a", 1));
    EXPECT_FALSE(nowhere.hasKey("a"));
}

TEST(Preferences, BatchLandsInOneWrite) {
    const std::string file = freshFolder("batch") + "/preferences.json";
    Log log = quietLog();
    Preferences prefs(file, log);
    ASSERT_TRUE(prefs.setString("gone", "x"));
    // One key is set to 1 and then to 2, and a key already on disk is deleted. The order inside
    // the batch decides the outcome, so 2 is read back below.
    ASSERT_TRUE(prefs.write(Preferences::Batch()
                                .setString("DailyRewardSavedTime", "638000000000000000")
                                .setInt("DailyRewardCurrentDay", 1)
                                .setInt("DailyRewardCurrentDay", 2)
                                .deleteKey("gone")));
    Log again = quietLog();
    Preferences reread(file, again);
    EXPECT_EQ(reread.getString("DailyRewardSavedTime"), "638000000000000000");
    EXPECT_EQ(reread.getInt("DailyRewardCurrentDay"), 2) << "a later change of a key wins";
    EXPECT_FALSE(reread.hasKey("gone"));
}

TEST(Preferences, DamagedFileIsKeptAsideAndValuesStartEmpty) {
    const std::string root = freshFolder("prefs-damaged");
    std::filesystem::create_directories(root + "/data");
    const std::string file = root + "/data/preferences.json";
    // The entry for "a" is complete and the text breaks off inside "b". Getting the fallback -1
    // below shows that nothing is salvaged from the good part.
    ASSERT_TRUE(writeFileAtomically(file, std::string_view("{\"a\": {\"int\": 1}, \"b\": [")));
    World w(settingsIn(root));
    EXPECT_EQ(w.preferences().getInt("a", -1), -1);
    EXPECT_TRUE(w.log().contains("cannot be read"));
    EXPECT_TRUE(std::filesystem::exists(file + ".damaged-1")) << "the damaged bytes are not destroyed";
    w.preferences().setInt("a", 2);
    // The first world is still alive, so the 2 found here was written by setInt itself and not at
    // shutdown.
    World again(settingsIn(root));
    EXPECT_EQ(again.preferences().getInt("a"), 2);
}

// Contents that are not ours: refused whole and kept aside, never read half or as another value.
TEST(Preferences, ForeignContentsAreKeptAside) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The first number is 2^64 - 1, past the signed limit of 2^63 - 1. 1e39 fits a double but not
    // a float, whose largest value is about 3.4e38, so a range check on the double alone would let
    // it through; 1e400 fits neither. The last text opens 100000 arrays, on which a parser that
    // recurses once per level could run out of stack.
    const Case cases[] = {
        {"an int past 64 bits", R"({"a": {"int": 18446744073709551615}})"},
        {"a float past the float range", R"({"a": {"float": 1e39}})"},
        {"a float past the double range", R"({"a": {"float": 1e400}})"},
        {"an entry of two kinds", R"({"a": {"int": 1, "float": 1}})"},
        {"a bare number", R"({"a": 1})"},
        {"an array", "[1]"},
        {"deep nesting", R"({"a": {"int": )" + std::string(100000, '[')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from an empty folder makes the kept copy .damaged-1 in each case.
        const std::string file = freshFolder("foreign") + "/preferences.json";
        ASSERT_TRUE(writeFileAtomically(file, c.text));
        Log log = quietLog();
        Preferences prefs(file, log);
        EXPECT_FALSE(prefs.hasKey("a"));
        EXPECT_TRUE(log.contains("cannot be read"));
        EXPECT_EQ(fileText(file + ".damaged-1"), c.text);
    }
}

TEST(Preferences, AFileBehindASymbolicLinkStaysLinked) {
    const std::string root = freshFolder("link");
    std::filesystem::create_directories(root + "/elsewhere");
    ASSERT_TRUE(
        writeFileAtomically(root + "/elsewhere/prefs.json", std::string_view(R"({"a": {"int": 1}})")));
    // The target is relative, so it is resolved from the folder the link stands in, not from the
    // working directory.
    std::filesystem::create_symlink("elsewhere/prefs.json", root + "/preferences.json");
    Log log = quietLog();
    Preferences prefs(root + "/preferences.json", log);
    EXPECT_EQ(prefs.getInt("a"), 1);
    // A rename onto the link's own path would put a plain file in its place and leave the target
    // at 1. The write has to reach the file the link names, which the checks below confirm from
    // both sides.
    ASSERT_TRUE(prefs.setInt("a", 2));
    EXPECT_TRUE(std::filesystem::is_symlink(root + "/preferences.json"));
    Log again = quietLog();
    EXPECT_EQ(Preferences(root + "/elsewhere/prefs.json", again).getInt("a"), 2);

    // Damaged behind the link: kept aside beside the file it names, and the link stays.
    ASSERT_TRUE(writeFileAtomically(root + "/elsewhere/prefs.json", std::string_view("{")));
    Log damaged = quietLog();
    Preferences fresh(root + "/preferences.json", damaged);
    EXPECT_FALSE(fresh.hasKey("a"));
    EXPECT_EQ(fileText(root + "/elsewhere/prefs.json.damaged-1"), "{");
    // Saving after the damage has to put a readable file back at the target, again without
    // replacing the link.
    ASSERT_TRUE(fresh.setInt("b", 3));
    EXPECT_TRUE(std::filesystem::is_symlink(root + "/preferences.json"));
    Log last = quietLog();
    EXPECT_EQ(Preferences(root + "/elsewhere/prefs.json", last).getInt("b"), 3);
}

} // namespace
