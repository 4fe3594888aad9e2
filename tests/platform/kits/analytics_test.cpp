/*
 * Checks that custom events are kept in memory and appended, one JSON line each, to a file in the
 * world's persistent data folder. The tests send events through the service and then read the real
 * file back, so they cover escaping, appending and damaged or unusable files together. Times come
 * from a manual clock put into the world, which makes the written text exact. When the file cannot
 * be written, the send returns false and logs the reason, while the event still counts among those
 * in memory.
 */
#include <functional>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "kits_fixture.h"
#include "platform/kits/analytics.h"

using namespace engine;
using namespace kitstest;
using nlohmann::json;

namespace {

class Analytics : public KitsTest {
protected:
    // The service member is initialised before this body runs, so it exists before the clock is
    // swapped. The exact times below hold because an event takes its time from the world's current
    // clock.
    Analytics() { world.setClock(std::make_unique<ManualClock>(sampleMoment())); }
    AnalyticsService& service = world.service<AnalyticsService>();
    std::filesystem::path file() const { return service.filePath(); }
};

} // namespace

TEST_F(Analytics, EachEventIsOneJsonLineInThePersistentDataFolder) {
    EXPECT_EQ(file(), root / "data" / "analytics.jsonl");
    ASSERT_FALSE(std::filesystem::exists(root)) << "the folder is made on the first event";

    EXPECT_TRUE(service.sendCustomEvent("v2.2 level_start ", {{"level_index", "3"}}));
    // The cast holds because the fixture installed a ManualClock. 90 seconds take 12:30:15.250 to
    // 12:31:45.250.
    static_cast<ManualClock&>(world.clock()).advance(std::chrono::seconds(90));
    EXPECT_TRUE(service.sendCustomEvent("v2.2 level_complete ", {{"level_index", "3"}, {"cash", "500"}}));

    const std::string text = readAll(file());
    // Parameters are written in key order, so cash comes before level_index although it was given
    // second. The trailing space in the name is kept as sent.
    EXPECT_EQ(text, "{\"name\":\"v2.2 level_start \",\"params\":{\"level_index\":\"3\"},"
                    "\"time\":\"2024-05-01T12:30:15.250Z\"}\n"
                    "{\"name\":\"v2.2 level_complete \",\"params\":{\"cash\":\"500\",\"level_index\":\"3\"},"
                    "\"time\":\"2024-05-01T12:31:45.250Z\"}\n");
    ASSERT_EQ(service.events().size(), 2u);
    EXPECT_EQ(service.events()[0].name, "v2.2 level_start ");
    EXPECT_EQ(service.events()[1].params.at("cash"), "500");
}

TEST_F(Analytics, EventsOfALaterRunAreAppendedAfterTheEarlierOnes) {
    service.sendCustomEvent("first", {});
    {
        // A second world on the same root plays the later run. The first one is still alive and
        // writes again afterwards, so its next line has to go to the file's present end.
        World later(settingsUnder(root));
        later.setClock(std::make_unique<ManualClock>(sampleMoment()));
        later.service<AnalyticsService>().sendCustomEvent("second", {{"k", "v"}});
    }
    service.sendCustomEvent("third", {});
    const auto lines = readLines(file());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(json::parse(lines[0])["name"], "first");
    EXPECT_EQ(json::parse(lines[1])["name"], "second");
    EXPECT_EQ(json::parse(lines[2])["name"], "third");
    EXPECT_TRUE(json::parse(lines[0])["params"].is_object()) << "no parameters is an empty object";
}

TEST_F(Analytics, OddTextsStayOneValidLineEach) {
    // Raw line breaks would split an event over two lines and raw quotes would end its string
    // early, so both must be escaped. Empty names and keys are accepted as well.
    const std::vector<std::pair<std::string, AnalyticsParams>> cases = {
        {"line\nbreak", {{"a\nb", "c\r\nd"}}},
        {"quote \" and backslash \\", {{"k", "\"}"}}},
        {"bad utf-8 \xff\xfe", {{"k", "\xc3"}}},
        {"", {{"", ""}}},
    };
    for (const auto& [name, params] : cases)
        EXPECT_TRUE(service.sendCustomEvent(name, params)) << name;
    const auto lines = readLines(file());
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        json j;
        ASSERT_NO_THROW(j = json::parse(lines[i])) << lines[i];
        // Case 2 is not valid UTF-8, so its bytes cannot come back unchanged.
        if (i != 2) { // valid texts come back exactly
            EXPECT_EQ(j["name"], cases[i].first);
            EXPECT_EQ(j["params"].get<AnalyticsParams>(), cases[i].second);
        }
    }
    // Each bad byte turns into one U+FFFD, which is three bytes in UTF-8: two bad bytes, two
    // replacements.
    EXPECT_EQ(json::parse(lines[2])["name"], "bad utf-8 \xef\xbf\xbd\xef\xbf\xbd")
        << "replacement characters";
}

TEST_F(Analytics, ALineCutShortEarlierDoesNotSwallowTheNextEvent) {
    std::filesystem::create_directories(file().parent_path());
    {
        std::ofstream out(file(), std::ios::binary);
        // The second line has no line break at its end. Appending straight on would join the new
        // event to the fragment and spoil both, so a break has to go in first, which gives three
        // lines.
        out << "{\"name\":\"ok\",\"params\":{},\"time\":\"x\"}\n{\"name\":\"cut sh";
    }
    EXPECT_TRUE(service.sendCustomEvent("after", {}));
    const auto lines = readLines(file());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "{\"name\":\"cut sh");
    EXPECT_EQ(json::parse(lines[2])["name"], "after");
}

TEST_F(Analytics, AFileThatCannotBeWrittenIsAnErrorAndTheEventIsKept) {
    // The persistent data folder is a plain file: neither the folder nor the file can be made.
    std::filesystem::create_directories(root);
    { std::ofstream(root / "data") << "not a folder"; }
    EXPECT_FALSE(service.sendCustomEvent("v2.2 level_start ", {{"level_index", "1"}}));
    EXPECT_TRUE(world.log().contains("Analytics event \"v2.2 level_start \" not recorded"));
    ASSERT_EQ(service.events().size(), 1u);
    EXPECT_EQ(readAll(root / "data"), "not a folder") << "nothing else is touched";

    // Once the folder is there the next event goes through.
    std::filesystem::remove(root / "data");
    EXPECT_TRUE(service.sendCustomEvent("next", {}));
    // One line, not two: the event refused earlier stays in memory and is not written later.
    EXPECT_EQ(readLines(file()).size(), 1u);
}

// The file name is fixed but what stands there is not: a link (which could lead out of the data
// folder) is not followed and a FIFO does not hold the game; the event is refused and kept.
TEST_F(Analytics, OnlyARegularFileInTheDataFolderIsWritten) {
    const std::filesystem::path data = root / "data";
    std::filesystem::create_directories(data);
    { std::ofstream(root / "outside.txt") << "outside"; }
    // In turn: a link to an existing file, a link whose target an ordinary create would make, a
    // FIFO, where a plain open for writing waits for a reader, and a directory.
    const std::function<void()> makers[] = {
        [&] { std::filesystem::create_symlink(root / "outside.txt", file()); },
        [&] { std::filesystem::create_symlink(root / "nowhere.txt", file()); },
        [&] { ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0); },
        [&] { std::filesystem::create_directory(file()); },
    };
    for (const auto& make : makers) {
        // Removes the link itself, not its target. On the first pass there is nothing to remove,
        // which is no error.
        std::filesystem::remove(file());
        make();
        // Otherwise the message of the previous pass would satisfy the check below.
        world.log().clearLines();
        EXPECT_FALSE(service.sendCustomEvent("v2.2 level_start ", {{"level_index", "1"}}));
        EXPECT_TRUE(world.log().contains("not recorded in " + file().string()));
    }
    EXPECT_EQ(readAll(root / "outside.txt"), "outside");
    EXPECT_FALSE(std::filesystem::exists(root / "nowhere.txt"));
}

TEST_F(Analytics, OnlyTheMostRecentEventsAreKeptInMemory) {
    // Five more than the limit, so e0 to e4 drop out of memory and e5 becomes the oldest.
    for (std::size_t i = 0; i < AnalyticsService::kMaxKeptEvents + 5; ++i)
        service.sendCustomEvent("e" + std::to_string(i), {});
    ASSERT_EQ(service.events().size(), AnalyticsService::kMaxKeptEvents);
    EXPECT_EQ(service.events().front().name, "e5");
    EXPECT_EQ(readLines(file()).size(), AnalyticsService::kMaxKeptEvents + 5) << "the file keeps them all";
}

TEST(AnalyticsTimestamp, IsUtcWithMilliseconds) {
    using namespace std::chrono;
    // The last two cases pin the rounding. 1500 microseconds give .001, cut and not rounded up.
    // Before 1970 the count is negative, so it has to round down to the whole second for the
    // milliseconds to stay positive: -3599.5 s is 23:00:00 plus .500.
    const struct {
        system_clock::time_point at;
        const char* text;
    } cases[] = {
        {system_clock::time_point{}, "1970-01-01T00:00:00.000Z"},
        {sampleMoment(), "2024-05-01T12:30:15.250Z"},
        {sys_days{year{2024} / February / 29} + hours{23} + minutes{59} + seconds{59} + milliseconds{999},
         "2024-02-29T23:59:59.999Z"},
        {sys_days{year{2031} / December / 31} + microseconds{1500}, "2031-12-31T00:00:00.001Z"},
        {sys_days{year{1969} / December / 31} + hours{23} + milliseconds{500}, "1969-12-31T23:00:00.500Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatUtcTimestamp(c.at), c.text);
}
