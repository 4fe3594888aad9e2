// The fixtures were written by the .NET runtime's own serialiser; each has its content as JSON.

#include <random>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "nrbf_stream_builder.h"
#include "state/canonical_reader.h"
#include "state/nrbf_graph.h"
#include "state/save_file.h"
#include "state/save_json.h"

namespace {

using test_nrbf::ReadFixture;
using test_nrbf::ReadFixtureText;

class Fixture : public ::testing::TestWithParam<const char*> {};

TEST_P(Fixture, ReadsAsTheRecordOfItsJson) {
    const std::string name = GetParam();
    const std::vector<std::uint8_t> bytes = ReadFixture(name + ".Gd");
    ASSERT_FALSE(bytes.empty());
    const save::PlayerDataReadResult read = save::ReadPlayerData(bytes);
    ASSERT_TRUE(read) << read.error;

    // ordered_json keeps members in a sequence and compares them in that order, so a member
    // written in the wrong place fails here even when its value is right.
    const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(ReadFixtureText(name + ".json"));
    EXPECT_EQ(save::PlayerDataToJson(*read.playerData), expected);

    // The opposite direction: the record made from JSON must equal the one read from bytes, so a
    // member that the JSON reader drops shows up as well.
    const save::PlayerDataReadResult fromJson = save::PlayerDataFromJson(expected);
    ASSERT_TRUE(fromJson) << fromJson.error;
    EXPECT_EQ(*read.playerData, *fromJson.playerData);
}

TEST_P(Fixture, RewritesByteForByte) {
    const std::string name = GetParam();
    const std::vector<std::uint8_t> bytes = ReadFixture(name + ".Gd");
    const save::PlayerDataReadResult read = save::ReadPlayerData(bytes);
    ASSERT_TRUE(read) << read.error;
    const std::vector<std::uint8_t> written = save::SerializePlayerData(*read.playerData);
    // The sizes must match before the loop, which runs over the fixture's length and would index
    // past the end of a shorter output.
    ASSERT_EQ(written.size(), bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The assertion stops at the first mismatch and gives its offset, which leads straight to
        // the record that was laid out differently.
        ASSERT_EQ(written[i], bytes[i]) << "first difference at byte " << i;
    }
}

TEST_P(Fixture, JsonWritesTheFixtureFileAndPrintsTheFixtureJson) {
    const std::string name = GetParam();
    const std::string jsonText = ReadFixtureText(name + ".json");
    const save::PlayerDataReadResult fromJson = save::PlayerDataFromJsonText(jsonText);
    ASSERT_TRUE(fromJson) << fromJson.error;
    // Starts from text alone, so nothing the binary reader might have kept from the file can help
    // the writer reproduce it.
    EXPECT_EQ(save::SerializePlayerData(*fromJson.playerData), ReadFixture(name + ".Gd"));

    const save::PlayerDataReadResult back =
        save::ReadPlayerData(save::SerializePlayerData(*fromJson.playerData));
    ASSERT_TRUE(back) << back.error;
    // The texts are compared as strings, so indentation, number format and the end of the file
    // count as well as the values.
    EXPECT_EQ(save::PlayerDataToJsonText(*back.playerData), jsonText);
}

// The fixtures are laid out as this game's writer lays records out, so they take the direct path;
// changed anywhere, the direct path either declines or reads exactly the record whose file the
// changed bytes are, as the general reader does.
TEST_P(Fixture, DirectPathAgreesWithTheGeneralReaderUnderEveryOneByteChange) {
    const std::vector<std::uint8_t> bytes = ReadFixture(std::string(GetParam()) + ".Gd");
    const std::optional<PlayerData> direct = save::ReadCanonicalPlayerData(bytes);
    // Declining is allowed for the changed bytes below, but not for the untouched fixture. Without
    // this check a direct path that declined everything would go unnoticed here.
    ASSERT_TRUE(direct.has_value());
    const save::PlayerDataReadResult general = save::ReadPlayerDataAnyLayout(bytes);
    ASSERT_TRUE(general) << general.error;
    EXPECT_EQ(save::SerializePlayerData(*direct), save::SerializePlayerData(*general.playerData));

    int accepted = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // 0x01 moves a number by one or swaps a letter for its neighbour. 0x80 sets or clears a
        // byte's top bit, which is the sign in the last byte of a little-endian number and the
        // continuation mark in a string's length prefix.
        for (const std::uint8_t flip : {std::uint8_t{0x01}, std::uint8_t{0x80}}) {
            std::vector<std::uint8_t> changed = bytes;
            changed[at] ^= flip;
            const std::optional<PlayerData> read = save::ReadCanonicalPlayerData(changed);
            if (!read) {
                continue;
            }
            ++accepted;
            // Comparing bytes is stricter than comparing records: flipping the top bit of a float
            // 0.0 gives -0.0, which is equal under == but differs in the file.
            ASSERT_EQ(save::SerializePlayerData(*read), changed) << "byte " << at << " ^ " << int(flip);
            const save::PlayerDataReadResult other = save::ReadPlayerDataAnyLayout(changed);
            ASSERT_TRUE(other) << "byte " << at << ": " << other.error;
            ASSERT_EQ(save::SerializePlayerData(*other.playerData), changed) << "byte " << at;
        }
    }
    // Were each changed copy declined, the loop would pass without having compared anything.
    EXPECT_GT(accepted, 0) << "changed values are still read";
}

// Runs each TEST_P above once per name. A name added here needs both a .Gd and a .json file, and
// its bytes must be in the layout that the direct path accepts.
INSTANTIATE_TEST_SUITE_P(Save, Fixture, ::testing::Values("default", "progress", "nulls"));

// Checked member by member, apart from the JSON code, so that a fault shared by the reader and
// the JSON conversion cannot hide.
TEST(FixtureContent, ProgressHoldsWhatItsReadmeDescribes) {
    const save::PlayerDataReadResult read = save::ReadPlayerData(ReadFixture("progress.Gd"));
    ASSERT_TRUE(read) << read.error;
    const PlayerData& data = *read.playerData;
    EXPECT_EQ(data.playerCash, 1234.5f);
    // The name is spelt as UTF-8 bytes, with characters of two and three bytes. A hex escape
    // swallows any hex digits after it, so \x9C can be followed by n but could not be followed by
    // a letter from a to f.
    EXPECT_EQ(data.playerName, "Zo\xC3\xAB \xC3\x9Cnal \xE8\xBE\xB2\xE5\xAE\xB6");
    EXPECT_EQ(data.rateUS, 3);
    EXPECT_EQ(data.gameVolume, 0.8f);
    EXPECT_EQ(data.cameraSensitivity, 0.25f);
    EXPECT_EQ(data.controlsType, ControlsType::Tilt);
    EXPECT_EQ(data.quality, Quality::High);
    EXPECT_FALSE(data.isBackgroundMusicOn);
    ASSERT_TRUE(data.maps.has_value());
    ASSERT_EQ(data.maps->size(), 3u);
    EXPECT_EQ((*data.maps)[0].levelCompleted, 3);
    // A null and an empty value are different states: this description is absent, while the routes
    // of the same map are present with no elements. A reader that merged the two would fail on one
    // of these lines.
    EXPECT_FALSE((*data.maps)[2].mapDescription.has_value());
    ASSERT_TRUE((*data.maps)[2].routes.has_value());
    EXPECT_TRUE((*data.maps)[2].routes->empty());
    ASSERT_EQ((*data.maps)[1].routes->size(), 10u);
    EXPECT_EQ((*(*data.maps)[1].routes)[9].reward, 1400);
    ASSERT_TRUE(data.farmers.has_value());
    EXPECT_EQ((*data.farmers)[3].farmerName, "Dario");
}

TEST(FixtureContent, NullsIsAConstructorMadeRecord) {
    const save::PlayerDataReadResult read = save::ReadPlayerData(ReadFixture("nulls.Gd"));
    ASSERT_TRUE(read) << read.error;
    // A default-constructed PlayerData is the expected value, so changing a default in the type
    // breaks this test until the fixture agrees.
    EXPECT_EQ(*read.playerData, PlayerData{});
}

// --- records that no fixture covers, through write and read ---

PlayerData RandomRecord(std::uint32_t seed) {
    // The engine is seeded from the argument alone, so a seed named in a failure message gives the
    // same record again with the same standard library.
    std::mt19937 random(seed);
    // Both bounds are included, so number(0, 5) can pick any of the six text pieces and number(0,
    // 9) any of the ten level counts.
    auto number = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto text = [&]() -> std::optional<std::string> {
        static const char* const pieces[] = {"a", "Zo\xC3\xAB", "\xE8\xBE\xB2", "\xF0\x9F\x8C\xBE",
                                             " ", "field"};
        // One text in five is null. The others have 0 to 40 pieces, so they can be empty or reach
        // 200 bytes (40 times "field"), past the 127 that a one-byte length prefix can hold.
        if (number(0, 4) == 0) {
            return std::nullopt;
        }
        std::string out;
        for (int i = number(0, 40); i > 0; --i) {
            out += pieces[number(0, 5)];
        }
        return out;
    };
    PlayerData data;
    // Dividing by 7 gives mostly values with no exact decimal or binary form, which tests the
    // float text harder than whole numbers would.
    data.playerCash = static_cast<float>(number(-100000, 100000)) / 7.0f;
    data.playerName = text();
    data.controlsType = static_cast<ControlsType>(number(0, 2));
    data.quality = static_cast<Quality>(number(0, 2));
    data.gameVolume = static_cast<float>(number(0, 100)) / 100.0f;
    data.isMirrorOn = number(0, 1) == 1;
    // One record in six has no list at all. Otherwise the count starts at 0, so both a null list
    // and an empty one turn up.
    if (number(0, 5) != 0) {
        data.farmers.emplace();
        for (int i = number(0, 9); i > 0; --i) {
            data.farmers->push_back({.id = number(-5, 50),
                                     .unlockPrice = number(0, 9999),
                                     .isLocked = number(0, 1) == 1,
                                     .farmerName = text()});
        }
    }
    if (number(0, 5) != 0) {
        data.maps.emplace();
        // Sizes around each capacity step: 0, 4, 8, 16, ...
        static const int kLevelCounts[] = {0, 1, 3, 4, 5, 8, 9, 16, 17, 33};
        for (int i = number(0, 6); i > 0; --i) {
            Map map{.id = number(0, 9),
                    .isLocked = number(0, 1) == 1,
                    .mapName = text(),
                    .unlockPrice = number(0, 50000),
                    .levelCompleted = number(0, 9),
                    .mapDescription = text(),
                    .routes = std::nullopt};
            if (number(0, 4) != 0) {
                map.routes.emplace();
                // A count just past a step leaves the most unused slots: 5 levels need a capacity
                // of 8 and so end in three nulls, while 4 or 8 leave none.
                for (int l = kLevelCounts[number(0, 9)]; l > 0; --l) {
                    map.routes->push_back({.id = l,
                                           .isLocked = number(0, 1) == 1,
                                           .reward = number(0, 5000),
                                           .isPlayed = number(0, 1) == 1});
                }
            }
            data.maps->push_back(std::move(map));
        }
    }
    return data;
}

TEST(SaveRoundTrip, RecordsReadBackEqual) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        const PlayerData data = RandomRecord(seed);
        const std::vector<std::uint8_t> bytes = save::SerializePlayerData(data);
        // Both ways of reading: the direct one that takes the writer's own layout, and the general one.
        const std::optional<PlayerData> direct = save::ReadCanonicalPlayerData(bytes);
        // The writer's own output must be taken by the direct path; falling back to the general
        // reader would hide a layout mismatch.
        ASSERT_TRUE(direct.has_value()) << "seed " << seed;
        ASSERT_EQ(*direct, data) << "seed " << seed;
        const save::PlayerDataReadResult read = save::ReadPlayerDataAnyLayout(bytes);
        ASSERT_TRUE(read) << "seed " << seed << ": " << read.error;
        ASSERT_EQ(*read.playerData, data) << "seed " << seed;
        const save::PlayerDataReadResult json =
            save::PlayerDataFromJsonText(save::PlayerDataToJsonText(data));
        ASSERT_TRUE(json) << "seed " << seed << ": " << json.error;
        ASSERT_EQ(*json.playerData, data) << "seed " << seed;
    }
}

int CountArrays(const std::vector<std::uint8_t>& bytes) {
    save::nrbf::Graph graph;
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a function that returns int.
    EXPECT_TRUE(save::nrbf::ParseGraph(bytes, graph, error)) << error;
    int arrays = 0;
    for (const save::nrbf::Object& object : graph.objects) {
        arrays += object.kind == save::nrbf::ObjectKind::Array ? 1 : 0;
    }
    return arrays;
}

TEST(SaveRoundTrip, EmptyListsShareOneEmptyArrayAsTheRuntimeDoes) {
    PlayerData data;
    data.farmers.emplace();
    data.maps.emplace();
    for (int i = 0; i < 3; ++i) {
        Map map;
        map.id = i;
        map.routes.emplace();
        data.maps->push_back(map);
    }
    // With an array for each list the count would be 5: one for farmers, one for maps and three
    // for routes.
    const std::vector<std::uint8_t> bytes = save::SerializePlayerData(data);
    // Farmers' empty array, the maps' array, one empty Level array for all three maps.
    EXPECT_EQ(CountArrays(bytes), 3);
    const save::PlayerDataReadResult read = save::ReadPlayerData(bytes);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(*read.playerData, data);
}

TEST(SaveRoundTrip, LongListsUseTheLongNullRun) {
    PlayerData data;
    data.maps.emplace();
    Map& map = data.maps->emplace_back();
    // 513 is the first size whose doubled capacity leaves more than 255 nulls, the limit of a
    // one-byte count: 257 elements leave 512 - 257 = 255, and 513 leave 1024 - 513 = 511.
    map.routes.emplace(513); // capacity 1024, 511 trailing nulls
    const std::vector<std::uint8_t> bytes = save::SerializePlayerData(data);
    // Record type 14 is followed by a four-byte little-endian count: 511 is 0x1FF, hence FF 01 00
    // 00.
    const std::uint8_t longRun[] = {14, 0xFF, 0x01, 0, 0};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), std::begin(longRun), std::end(longRun)), bytes.end());
    const save::PlayerDataReadResult read = save::ReadPlayerData(bytes);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(*read.playerData, data);
}

TEST(SaveRoundTrip, InvalidUtf8IsWrittenAsReplacementCharacters) {
    PlayerData data;
    // 0xFF cannot occur in UTF-8, and 0xC3 opens a two-byte character that the end of the string
    // cuts off. Each becomes one U+FFFD, so the four bytes read back as eight and the record does
    // not round-trip unchanged.
    data.playerName = std::string("ok\xFF\xC3", 4);
    const save::PlayerDataReadResult read = save::ReadPlayerData(save::SerializePlayerData(data));
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.playerData->playerName, "ok\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
