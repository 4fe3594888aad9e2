// The maps' layout files and the checks that refuse a faulty one.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/game/default_data.h"
#include "content/game/map_layout.h"

using namespace content;

namespace {

// A small map that reads, for the bad cases to spoil one value at a time.
const std::string kSmallMap = R"({
  "name": "Test Farm", "scene": "TestFarm", "size": [100, 100], "goods": [0, 10],
  "fields": {
    "Wheat": {"at": [20, 20], "size": [10, 10]}, "Corn": {"at": [-20, 20], "size": [10, 10]},
    "pumpkin": {"at": [20, -20], "size": [10, 10]}, "Watermellon": {"at": [-20, -20], "size": [10, 10]},
    "Mix": {"at": [0, 30], "size": [10, 10]}
  },
  "levels": [
    {"kind": "foot", "field": "Wheat", "spawn": {"at": [0, 0]}, "site": [10, 0],
     "talks": [{"lines": ["Hello."]}]}
  ]
})";

// Only the first match changes, so the order of the small map matters: "[0, 0]" hits the spawn
// point because no earlier value reads so. If nothing matches, the test fails but goes on with the
// text unchanged, which keeps a case from passing unspoilt after the small map is edited.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The messages are joined one to a line, so a case can search them all at once and a failure
// prints them in full.
std::string allErrors(const MapLayoutRead& read) {
    std::string out;
    for (const std::string& e : read.errors)
        out += e + "\n";
    return out;
}

} // namespace

TEST(MapLayout, EveryMapReadsAndMatchesItsDefaultDataAndObjectives) {
    const auto files = mapLayoutFiles();
    const auto defaults = defaultPlayerData();
    const auto scenes = levelSceneNames();
    // F foot, T tractor, H harvester, P pickup, L loader, D drone; * opens with a cut scene.
    const char* levels[] = {"F*TTH*HFFD*PH", "T*TDHTL*PDHH", "L*FDFTDP*FHF*"};
    // Files, default data, scenes and the strings above are matched by index, so the maps must
    // stand in the same order in all four.
    ASSERT_EQ(files.size(), defaults.maps.size());
    for (std::size_t m = 0; m < files.size(); ++m) {
        const MapLayoutRead read = readMapLayout(files[m].text, files[m].name);
        ASSERT_TRUE(read.layout) << allErrors(read);
        const MapLayout& map = *read.layout;
        EXPECT_EQ(map.name, defaults.maps[m].mapName);
        EXPECT_EQ(map.scene, scenes[m]);
        ASSERT_EQ(map.levels.size(), static_cast<std::size_t>(kLevelsPerMap)) << map.name;
        std::string written;
        for (const LevelLayout& level : map.levels)
            written += std::string(1, playerKindLetter(level.kind)) + (level.cutscene ? "*" : "");
        // One string compares the kinds, their order and the cut scenes together. "F*TTH*HFFD*PH"
        // is ten levels, three of them starred: the first, the fourth and the eighth.
        EXPECT_EQ(written, levels[m]) << map.name;
        EXPECT_EQ(map.levels.back().field, FieldType::Mix) << map.name << ": the finale is the mixed field";
        // Only the third level of the third map has the trailer. The counters start at zero, hence
        // the two comparisons with 2.
        for (std::size_t l = 0; l < map.levels.size(); ++l)
            EXPECT_EQ(map.levels[l].trailer, m == 2 && l == 2) << map.name << " level " << l + 1;
    }
}

TEST(MapLayout, TheFirstMapsTalksAreEnteredInEveryWay) {
    const MapLayoutRead read = readMapLayout(mapLayoutFiles()[0].text, "green_valley.json");
    ASSERT_TRUE(read.layout) << allErrors(read);
    bool foot = false;
    bool vehicle = false;
    bool drone = false;
    bool lookAt = false;
    // The flags gather over all levels and talks and are judged once at the end, so it does not
    // matter which level supplies which way in. A level without talks adds nothing.
    for (const LevelLayout& level : read.layout->levels)
        for (const TalkLayout& talk : level.talks) {
            foot = foot || level.kind == PlayerKind::Foot;
            drone = drone || level.kind == PlayerKind::Drone;
            // Any kind that is neither on foot nor the drone counts as a vehicle, a kind added
            // later included.
            vehicle = vehicle || (level.kind != PlayerKind::Foot && level.kind != PlayerKind::Drone);
            lookAt = lookAt || talk.lookAt.has_value();
        }
    EXPECT_TRUE(foot && vehicle && drone && lookAt);
    const LevelLayout& seventh = read.layout->levels[6];
    // This must stop the test on failure, since the next line reads the second talk.
    ASSERT_EQ(seventh.talks.size(), 2u) << "a talk on the way, then one at the stable";
    EXPECT_NE(seventh.talks[0].at, seventh.talks[1].at);
}

TEST(MapLayout, ASmallMapReadsWithItsDefaults) {
    const MapLayoutRead read = readMapLayout(kSmallMap, "small.json");
    ASSERT_TRUE(read.layout) << allErrors(read);
    const LevelLayout& level = read.layout->levels[0];
    ASSERT_EQ(level.talks.size(), 1u);
    // The small map's talk gives nothing but its lines, so its place, its ending and both flags
    // checked here come from the reader.
    EXPECT_EQ(level.talks[0].at, level.site) << "a talk is held at the site unless placed";
    EXPECT_EQ(level.talks[0].ends, TalkEnd::NeedLevelComplete);
    EXPECT_FALSE(level.cutscene);
    EXPECT_FALSE(level.trailer);
}

TEST(MapLayout, FaultyLayoutsAreRefusedNamingTheValueAndItsPlace) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // One bracket more than allowed: with a limit of 8 the ninth opens too deep, which is why the
    // message names column 9.
    const std::string deep = std::string(kMaxLayoutDepth + 1, '[') + std::string(kMaxLayoutDepth + 1, ']');
    // An empty message marks a text that must read, such as brackets inside a spoken line, which
    // are no nesting. The others give part of the message due. In the fence case a size of 100
    // reaches 50 each way and the fence stands at 46, so 47 is refused though it is still on the
    // map.
    const Case cases[] = {
        {"nesting", deep, "small.json: nested deeper than 8 levels at line 1, column 9"},
        {"brackets inside texts do not count", replaced(kSmallMap, "Hello.", "[[[[[[[[[[[["), ""},
        {"not JSON", replaced(kSmallMap, "\"scene\":", "\"scene\""), "not valid JSON at line 2"},
        {"unknown key", replaced(kSmallMap, "\"size\": [100, 100]", "\"size\": [100, 100], \"colour\": 1"),
         "small.json: : unknown key \"colour\""},
        {"missing key", replaced(kSmallMap, "\"site\": [10, 0],", ""), "levels[0]: \"site\" is missing"},
        {"out of range", replaced(kSmallMap, "[100, 100]", "[100, 1e9]"),
         "size[1]: 1000000000 is outside 40 to 2000"},
        {"outside the fence", replaced(kSmallMap, "\"site\": [10, 0]", "\"site\": [10, 47]"),
         "levels[0].site: (10, 47) lies outside the fenced ground (x and z within ±46 and ±46)"},
        {"not a point", replaced(kSmallMap, "\"site\": [10, 0]", "\"site\": [10]"),
         "levels[0].site: must be an array of 2 numbers"},
        {"unknown kind", replaced(kSmallMap, "\"foot\"", "\"tank\""),
         "levels[0].kind: must be one of \"foot\", \"tractor\""},
        {"unknown field", replaced(kSmallMap, "\"field\": \"Wheat\"", "\"field\": \"wheat\""),
         "levels[0].field: must be one of \"Wheat\""},
        {"a field missing",
         replaced(kSmallMap, "\"Mix\": {\"at\": [0, 30], \"size\": [10, 10]}", "\"Rye\": {}"),
         "fields: \"Mix\" is missing"},
        {"no levels", kSmallMap.substr(0, kSmallMap.find("\"levels\"")) + "\"levels\": []}",
         "small.json: levels: a map needs at least one level"},
        {"nothing said", replaced(kSmallMap, "[\"Hello.\"]", "[]"),
         "levels[0].talks[0].lines: a conversation needs at least one line"},
        {"an empty line", replaced(kSmallMap, "\"Hello.\"", "\"\""),
         "levels[0].talks[0].lines[0]: must be a text"},
        {"a talk that ends nothing (the level's work may win it)",
         replaced(kSmallMap, "\"lines\"", "\"ends\": \"nothing\", \"lines\""), ""},
        {"a cut scene that goes on",
         replaced(kSmallMap, "\"lines\"", "\"cutscene\": true, \"ends\": \"nothing\", \"lines\""),
         "levels[0].talks[0].ends: a cut-scene conversation must end the level"},
        {"a vehicle that looks",
         replaced(replaced(kSmallMap, "\"foot\"", "\"tractor\""), "\"lines\"",
                  "\"lookAt\": [0, 1, 0], \"lines\""),
         "levels[0].talks[0].lookAt: only the farmer on foot turns to look"},
        {"a trailer on foot",
         replaced(kSmallMap, "\"field\": \"Wheat\"", "\"field\": \"Wheat\", \"trailer\": true"),
         "levels[0].trailer: only the drone carries a trailer load"},
        {"a wrong type", replaced(kSmallMap, "\"field\": \"Wheat\"", "\"field\": \"Wheat\", \"cutscene\": 1"),
         "levels[0].cutscene: must be true or false"},
        {"not a number", replaced(kSmallMap, "[0, 0]", "[0, \"north\"]"),
         "levels[0].spawn.at[1]: must be a number"},
    };
    for (const Case& c : cases) {
        const MapLayoutRead read = readMapLayout(c.text, "small.json");
        // The cases that must read stop here: searching for an empty text would succeed on any
        // errors at all.
        if (c.message[0] == '\0') {
            EXPECT_TRUE(read.layout) << c.what << ": " << allErrors(read);
            continue;
        }
        EXPECT_FALSE(read.layout) << c.what;
        // The message may be one among several. Putting "Rye" in the place of "Mix", for one,
        // takes away a needed field and adds an unknown one, so the number of errors is left open
        // here.
        EXPECT_NE(allErrors(read).find(c.message), std::string::npos) << c.what << ": " << allErrors(read);
    }
}

TEST(MapLayout, ALevelIsWonByItsWorkOrByATalkThatEndsIt) {
    // The talk now ends nothing, so this level can be won by work alone.
    const std::string quiet = replaced(kSmallMap, "\"lines\"", "\"ends\": \"nothing\", \"lines\"");
    // The new level goes in at the head of the list. Its own talk ends it, and the quiet one moves
    // to second place, which is why the message below names levels[1].
    const std::string twoLevels =
        replaced(quiet, "\"levels\": [",
                 "\"levels\": [{\"kind\": \"foot\", \"field\": \"Corn\", \"spawn\": {\"at\": [0, 0]}, "
                 "\"site\": [5, 5], "
                 "\"talks\": [{\"ends\": \"OnCompleteEvent\", \"lines\": [\"Hi.\"]}]},");
    const std::string unwon =
        "small.json: levels[1]: neither work nor a conversation ends the level, so it cannot be won";
    struct Case {
        const char* what;
        // One flag a level, in the map's order. A list that is too short counts as no work for the
        // rest, so {true} gives the same error as {true, false}.
        std::vector<bool> work;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"no work at all", {}, {unwon}},
        {"work for the level that talks only", {false, true}, {}},
        {"work for the level whose talk ends it", {true, false}, {unwon}},
        {"work for both", {true, true}, {}},
        {"work read for the first level only", {true}, {unwon}},
    };
    const MapLayoutRead read = readMapLayout(twoLevels, "small.json");
    // The layout reads although its second level cannot be won without work: the reader leaves
    // that question to unwinnableLevels, which is given the work as well.
    ASSERT_TRUE(read.layout) << allErrors(read);
    for (const Case& c : cases)
        EXPECT_EQ(unwinnableLevels(*read.layout, c.work, "small.json"), c.errors) << c.what;
}

TEST(MapLayout, EveryFaultIsReportedAtOnce) {
    std::string text = replaced(kSmallMap, "\"foot\"", "\"tank\"");
    // The two faults sit in different values of one level, an unknown kind and a site at 470, far
    // past the fence at 46.
    text = replaced(text, "\"site\": [10, 0]", "\"site\": [10, 470]");
    const MapLayoutRead read = readMapLayout(text, "small.json");
    EXPECT_FALSE(read.layout);
    // Two errors exactly: the reader goes on after the first fault, and neither fault brings a
    // further message with it.
    EXPECT_EQ(read.errors.size(), 2u) << allErrors(read);
}
