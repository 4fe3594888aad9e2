/*
 * Tests the conversion between a record and JSON in memory, without touching save files. Records
 * go out as text or as a tree and come back, which pins down how floats are printed and that no
 * bit of them is lost. Hand-written JSON then goes in to show what missing members become and
 * which message, with the path of the member, a bad value gives.
 */
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "state/save_json.h"

namespace {

TEST(SaveJson, FloatsPrintInTheFixturesWay) {
    PlayerData data;
    data.playerCash = 1500.0f;
    data.totalCashEarned = 99.25f;
    data.totalCashSpend = -0.0f;
    data.gameVolume = 0.8f;
    data.cameraSensitivity = 1e-7f;
    const std::string text = save::PlayerDataToJsonText(data);
    // The comma in the searched text marks the end of the number, so 1500.0 would not match here,
    // nor would 0.800000012 match the volume below.
    EXPECT_NE(text.find("\"playerCash\": 1500,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"totalCashEarned\": 99.25,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"totalCashSpend\": -0.0,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"gameVolume\": 0.8,"), std::string::npos) << text;

    const save::PlayerDataReadResult back = save::PlayerDataFromJsonText(text);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.playerData, data);
    // -0.0 == 0.0 holds, so the record comparison above cannot notice a lost sign; signbit can.
    EXPECT_TRUE(std::signbit(back.playerData->totalCashSpend));
}

TEST(SaveJson, ShortestFloatTextReadsBackAsTheSameFloat) {
    // A spread of bit patterns (normal, subnormal and huge values alike, both signs), and the
    // floats whose shortest text, read as a double, rounds to a neighbouring float.
    std::vector<std::uint32_t> patterns = {0x15AE43FDu, 0x95AE43FDu, 0x00000001u, 0x7F7FFFFFu, 0x80800000u};
    // The counter has 64 bits because a 32-bit one would wrap round and never pass the limit. The
    // step is 5 less than 2^18, so the low bits change along with the high ones, and the loop adds
    // 16385 patterns.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 262139) {
        patterns.push_back(static_cast<std::uint32_t>(bits));
    }
    for (const std::uint32_t bits : patterns) {
        const float value = std::bit_cast<float>(bits);
        // Patterns with all exponent bits set are infinities and NaNs, which JSON numbers cannot
        // express.
        if (!std::isfinite(value)) {
            continue;
        }
        PlayerData data;
        data.playerCash = value;
        const save::PlayerDataReadResult back = save::PlayerDataFromJson(save::PlayerDataToJson(data));
        ASSERT_TRUE(back) << back.error;
        // Compared as bits, since == would accept 0.0 in place of -0.0.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back.playerData->playerCash),
                  static_cast<std::uint32_t>(bits));
    }
}

TEST(SaveJson, NonFiniteFloatsAreFound) {
    PlayerData data;
    EXPECT_EQ(save::FindNonFiniteFloat(data), "");
    data.gameVolume = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(save::FindNonFiniteFloat(data), "PlayerData.gameVolume");
    data.playerCash = std::numeric_limits<float>::infinity();
    // gameVolume is still NaN here, so with two bad members a single name is reported, and
    // playerCash comes before gameVolume.
    EXPECT_EQ(save::FindNonFiniteFloat(data), "PlayerData.playerCash");
}

TEST(SaveJson, MissingMembersKeepConstructorValues) {
    const save::PlayerDataReadResult read =
        save::PlayerDataFromJsonText(R"({"rateUS": 3, "maps": [{"id": 2, "routes": [{"reward": 9}]}]})");
    ASSERT_TRUE(read) << read.error;
    // Starts from default-constructed objects and sets just the members named in the JSON, so the
    // rule is checked for the record, a map and a level alike.
    PlayerData expected;
    expected.rateUS = 3;
    Level level;
    level.reward = 9;
    Map map;
    map.id = 2;
    map.routes = std::vector<Level>{level};
    expected.maps = std::vector<Map>{map};
    EXPECT_EQ(*read.playerData, expected);
}

TEST(SaveJson, BadJsonNamesTheMember) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Nesting past any record's (the levels of a map sit five deep) is refused before a tree is
    // built: code that walks trees recursively would overflow the stack on it.
    const std::string deep = R"({"playerCash": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // One level past the limit: the record, the maps list, a map, its routes list and a level make
    // five, and the four inner arrays bring it to nine.
    const std::string nine = R"({"maps": [{"routes": [{"id": [[[[1]]]]}]}]})";
    // The first two entries point into the strings above, which must outlive this table. The
    // integer cases lie one step outside the range on either side, and 1e39 is a valid double but
    // exceeds the largest float, about 3.4e38.
    const Case cases[] = {
        {deep.c_str(), "arrays and objects nest deeper than 8 levels"},
        {nine.c_str(), "arrays and objects nest deeper than 8 levels"},
        {"{", "not valid JSON"},
        {"[]", "PlayerData: must be an object"},
        {R"({"playerCahs": 1})", "PlayerData.playerCahs: is not a member of the record"},
        {R"({"rateUS": "3"})", "PlayerData.rateUS: must be an integer"},
        {R"({"rateUS": 1.5})", "PlayerData.rateUS: must be a 32-bit integer"},
        {R"({"rateUS": 2147483648})", "PlayerData.rateUS: is out of the range of a 32-bit integer"},
        {R"({"rateUS": -2147483649})", "PlayerData.rateUS: is out of the range of a 32-bit integer"},
        {R"({"playerCash": 1e39})", "PlayerData.playerCash: is out of the range of a single-precision float"},
        {R"({"playerCash": null})", "PlayerData.playerCash: must be a number"},
        {R"({"isMirrorOn": 1})", "PlayerData.isMirrorOn: must be true or false"},
        {R"({"playerName": 5})", "PlayerData.playerName: must be a string or null"},
        {R"({"controlsType": 3})", "PlayerData.controlsType: 3 is not a valid value (0 to 2)"},
        {R"({"quality": -1})", "PlayerData.quality: -1 is not a valid value (0 to 2)"},
        {R"({"farmers": {}})", "PlayerData.farmers: must be a list or null"},
        {R"({"farmers": [{"id": 1}, 7]})", "PlayerData.farmers[1]: must be an object"},
        {R"({"maps": [{"routes": [{"isLocked": "no"}]}]})",
         "PlayerData.maps[0].routes[0].isLocked: must be true or false"},
        {R"({"maps": [{"colour": 1}]})", "PlayerData.maps[0].colour: is not a member of the record"},
    };
    for (const Case& c : cases) {
        const save::PlayerDataReadResult read = save::PlayerDataFromJsonText(c.json);
        EXPECT_FALSE(read) << c.json;
        // Searches for the message as a part of the error, so the reader may add details such as a
        // parse position without breaking the case.
        EXPECT_NE(read.error.find(c.message), std::string::npos) << c.json << " gave: " << read.error;
    }
}

} // namespace
