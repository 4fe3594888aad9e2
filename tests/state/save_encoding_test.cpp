// Other writers of the format express the same graph with other valid record kinds; the reader
// takes all of them. Each stream here is built by hand.

#include <gtest/gtest.h>

#include "nrbf_stream_builder.h"
#include "state/save_file.h"

namespace {

using namespace test_nrbf;

// Since this returns a value it cannot use ASSERT. A refused stream is recorded as a failure and
// default data is returned, so the caller continues without dereferencing an empty result.
PlayerData ReadOrFail(const Stream& stream) {
    const save::PlayerDataReadResult read = save::ReadPlayerData(stream.bytes);
    EXPECT_TRUE(read) << read.error;
    return read ? *read.playerData : PlayerData{};
}

// Values written after a record with these members must keep this order: two integers, one byte
// for the flag, then the name.
const std::vector<Member> kFarmerMembers = {Int32("id"), Int32("unlockPrice"), Boolean("isLocked"),
                                            String("farmerName")};

TEST(SaveEncodings, RepeatedStringAsReferenceClassWithIdAndLongNullRun) {
    Stream s;
    s.header().library(2);
    s.classRecord(1, "PlayerData", {String("playerName"), ListOf("farmers", "PlayerFarmer")});
    s.string(3, "Ann").ref(4);
    s.list(4, "PlayerFarmer", 5, 2, 7);
    // Two references and 298 nulls fill the 300 slots. More than 255 nulls do not fit the short
    // run's one-byte count, so the long form is needed. The list's size of 2 keeps the nulls out
    // of the result.
    s.array(5, 300, "PlayerFarmer").ref(6).ref(7).nulls(298);
    s.classRecord(6, "PlayerFarmer", kFarmerMembers).i32(10).i32(100).u8(1).ref(3); // the same string again
    // Reuses the layout of object 6, so the values follow without any member names or types.
    s.classWithId(7, 6).i32(11).i32(200).u8(0).string(8, "Bo");
    s.end();

    const PlayerData data = ReadOrFail(s);
    EXPECT_EQ(data.playerName, "Ann");
    ASSERT_TRUE(data.farmers.has_value());
    ASSERT_EQ(data.farmers->size(), 2u);
    EXPECT_EQ((*data.farmers)[0],
              (PlayerFarmer{.id = 10, .unlockPrice = 100, .isLocked = true, .farmerName = "Ann"}));
    EXPECT_EQ((*data.farmers)[1],
              (PlayerFarmer{.id = 11, .unlockPrice = 200, .isLocked = false, .farmerName = "Bo"}));
    // Members the file does not have keep the constructor values.
    EXPECT_EQ(data.maxGifts, 10);
    EXPECT_EQ(data.socialReward, 150);
    EXPECT_FALSE(data.maps.has_value());
}

TEST(SaveEncodings, ShortNullRunsAndSingleNullsMixed) {
    Stream s;
    s.header().library(2);
    s.classRecord(1, "PlayerData", {ListOf("maps", "Map")}).ref(3);
    s.list(3, "Map", 4, 1, 1);
    // One reference and runs of 1, 3, 1 and 2 nulls add up to the 8 slots, so the reader has to
    // count across all three ways of writing nulls.
    s.array(4, 8, "Map").ref(5).null().nulls256(3).null().nulls(2);
    s.classRecord(5, "Map", {Int32("id")}).i32(42);
    s.end();

    const PlayerData data = ReadOrFail(s);
    ASSERT_TRUE(data.maps.has_value());
    ASSERT_EQ(data.maps->size(), 1u);
    EXPECT_EQ((*data.maps)[0].id, 42);
    // The map record has no routes member, which leaves the list absent, unlike a stored list with
    // no items.
    EXPECT_FALSE((*data.maps)[0].routes.has_value());
}

TEST(SaveEncodings, UntypedClassRecordsWithTypedPrimitives) {
    Stream s;
    s.header().library(2);
    s.untypedClassRecord(1, "PlayerData",
                         {"playerCash", "isMirrorOn", "playerName", "farmers", "controlsType"});
    // With no declared types, each primitive brings its own type code. The first four member
    // values are here, and the enum record on the next line is the fifth, written in place.
    s.typedSingle(12.5f).typedBoolean(false).string(3, "Cy").ref(4);
    s.untypedClassRecord(-5, "ControlsType", {"value__"}).typedInt32(1);
    s.untypedClassRecord(4, ListName("PlayerFarmer"), {"_items", "_size", "_version"}, -1);
    s.ref(6).typedInt32(1).typedInt32(1);
    s.array(6, 4, "PlayerFarmer").ref(7).nulls256(3);
    s.untypedClassRecord(7, "PlayerFarmer", {"id", "farmerName"}).typedInt32(3).null();
    s.end();

    const PlayerData data = ReadOrFail(s);
    EXPECT_EQ(data.playerCash, 12.5f);
    EXPECT_FALSE(data.isMirrorOn);
    EXPECT_EQ(data.playerName, "Cy");
    EXPECT_EQ(data.controlsType, ControlsType::Steering);
    ASSERT_TRUE(data.farmers.has_value());
    ASSERT_EQ(data.farmers->size(), 1u);
    EXPECT_EQ((*data.farmers)[0].id, 3);
    EXPECT_FALSE((*data.farmers)[0].farmerName.has_value());
}

TEST(SaveEncodings, ObjectTypedMembersHoldTypedPrimitivesAndRecords) {
    Stream s;
    s.header().library(2);
    // Members declared as plain objects say nothing about their content, so the reader must judge
    // the value itself: a typed integer, a string record and an enum record.
    s.classRecord(1, "PlayerData",
                  {ObjectMember("rateUS"), ObjectMember("playerName"), ObjectMember("quality")});
    s.typedInt32(3).string(2, "Di");
    s.classRecord(3, "Quality", {Int32("value__")}).i32(2);
    s.end();

    const PlayerData data = ReadOrFail(s);
    EXPECT_EQ(data.rateUS, 3);
    EXPECT_EQ(data.playerName, "Di");
    EXPECT_EQ(data.quality, Quality::High);
}

TEST(SaveEncodings, PositiveNestedIdsAndEnumLayoutReusedByClassWithId) {
    Stream s;
    s.header().library(2);
    s.classRecord(1, "PlayerData",
                  {ClassMember("controlsType", "ControlsType"), ClassMember("formerControls", "ControlsType"),
                   ClassMember("quality", "Quality")});
    s.classRecord(50, "ControlsType", {Int32("value__")}).i32(2);
    // Although ignored, the value must still be consumed in full, or the quality record after it
    // would be taken for the wrong member.
    s.classWithId(51, 50).i32(1); // an extra member, read and ignored
    s.classRecord(52, "Quality", {Int32("value__")}).i32(1);
    s.end();

    const PlayerData data = ReadOrFail(s);
    EXPECT_EQ(data.controlsType, ControlsType::Tilt);
    EXPECT_EQ(data.quality, Quality::Medium);
}

TEST(SaveEncodings, LibrariesDeclaredLaterOrInsideMemberValues) {
    Stream s;
    s.header();
    // The root uses library 2 and its quality member library 7 before either is declared, so
    // library ids can only be resolved after the records that use them have been read.
    s.classRecord(1, "PlayerData", {ClassMember("quality", "Quality", 7), ListOf("farmers", "PlayerFarmer")},
                  2);
    // A second library id for the same library, declared just before the record that uses it.
    s.library(7, "Assembly-CSharp, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
    s.classRecord(-3, "Quality", {Int32("value__")}, 7).i32(2);
    s.ref(4);
    s.list(4, "PlayerFarmer", 5, 0, 0);
    s.array(5, 0, "PlayerFarmer");
    s.library(2); // the root's library, declared last
    s.end();

    const PlayerData data = ReadOrFail(s);
    EXPECT_EQ(data.quality, Quality::High);
    ASSERT_TRUE(data.farmers.has_value());
    EXPECT_TRUE(data.farmers->empty());
}

TEST(SaveEncodings, ObjectsInAnyOrderAndInlineLists) {
    Stream s;
    s.header().library(2);
    s.classRecord(1, "PlayerData", {ListOf("maps", "Map")});
    // The list written in place instead of referenced.
    s.list(3, "Map", 9, 1, 1);
    // Depth first and backwards: the level before its array, the array before its list.
    s.classRecord(20, "Level", {Int32("id"), Int32("reward")}).i32(4).i32(800);
    // Level 20 is already known here, whereas array 9 below refers to map 12 ahead of its record.
    // References must resolve in both directions.
    s.array(11, 4, "Level").ref(20).nulls256(3);
    s.list(10, "Level", 11, 1, 1);
    s.array(9, 1, "Map").ref(12);
    s.classRecord(12, "Map", {String("mapName"), ListOf("routes", "Level")}).string(13, "Hill").ref(10);
    s.end();

    const PlayerData data = ReadOrFail(s);
    ASSERT_TRUE(data.maps.has_value());
    ASSERT_EQ(data.maps->size(), 1u);
    EXPECT_EQ((*data.maps)[0].mapName, "Hill");
    ASSERT_TRUE((*data.maps)[0].routes.has_value());
    ASSERT_EQ((*data.maps)[0].routes->size(), 1u);
    // The stored level has just an id and a reward, so both flags are expected at their
    // constructor value of false.
    EXPECT_EQ((*(*data.maps)[0].routes)[0],
              (Level{.id = 4, .isLocked = false, .reward = 800, .isPlayed = false}));
}

TEST(SaveEncodings, TwoEmptyListsSharingTheEmptyArray) {
    Stream s;
    s.header().library(2);
    s.classRecord(1, "PlayerData", {ListOf("maps", "Map")}).ref(3);
    s.list(3, "Map", 4, 2, 2);
    // Maps 5 and 6 have separate lists, 7 and 8, which name the same array 9. Sharing the array is
    // accepted, while two maps sharing one list is refused as a second visit.
    s.array(4, 4, "Map").ref(5).ref(6).nulls256(2);
    s.classRecord(5, "Map", {ListOf("routes", "Level")}).ref(7);
    s.classWithId(6, 5).ref(8);
    s.list(7, "Level", 9, 0, 0);
    // Takes the layout of list 7, so the values are the item array, the size and the version.
    s.classWithId(8, 7).ref(9).i32(0).i32(0);
    s.array(9, 0, "Level");
    s.end();

    const PlayerData data = ReadOrFail(s);
    ASSERT_TRUE(data.maps.has_value());
    ASSERT_EQ(data.maps->size(), 2u);
    for (const Map& map : *data.maps) {
        ASSERT_TRUE(map.routes.has_value());
        EXPECT_TRUE(map.routes->empty());
    }
}

TEST(SaveEncodings, IdsSpreadOverTheWholeRange) {
    Stream s;
    // The root id is negative, so neither the sign nor the distance between ids may matter when
    // references are looked up.
    s.header(-2000000000).library(2);
    s.classRecord(-2000000000, "PlayerData", {String("playerName"), ListOf("farmers", "PlayerFarmer")});
    s.string(2000000000, "Far").ref(7);
    s.list(7, "PlayerFarmer", 1000000, 1, 1);
    s.array(1000000, 1, "PlayerFarmer").ref(-5);
    // The farmer refers to the string the root stored under 2000000000, so both names must come
    // out equal.
    s.classRecord(-5, "PlayerFarmer", {String("farmerName")}).ref(2000000000);
    s.end();

    const PlayerData data = ReadOrFail(s);
    EXPECT_EQ(data.playerName, "Far");
    ASSERT_TRUE(data.farmers.has_value());
    ASSERT_EQ(data.farmers->size(), 1u);
    EXPECT_EQ((*data.farmers)[0].farmerName, "Far");
}

TEST(SaveEncodings, HugeCapacityOfNullsDoesNotAllocate) {
    Stream s;
    s.header().library(2);
    s.classRecord(1, "PlayerData", {ListOf("farmers", "PlayerFarmer")}).ref(3);
    s.list(3, "PlayerFarmer", 4, 1, 1);
    // One reference and 2147483646 nulls make up the claimed length of 2147483647. The stream
    // takes a few bytes for this, so the run must be counted and not expanded.
    s.array(4, 0x7FFFFFFF, "PlayerFarmer").ref(5).nulls(0x7FFFFFFE);
    s.classRecord(5, "PlayerFarmer", {Int32("id")}).i32(9);
    s.end();

    const PlayerData data = ReadOrFail(s);
    ASSERT_TRUE(data.farmers.has_value());
    ASSERT_EQ(data.farmers->size(), 1u);
    EXPECT_EQ((*data.farmers)[0].id, 9);
}

TEST(SaveMembers, ExtraMembersAreIgnoredAndMissingOnesKeepConstructorValues) {
    Stream s;
    s.header().library(2);
    // A newer build's record: members added (of every kind), some dropped, order changed.
    s.classRecord(1, "PlayerData",
                  {Int32("stars"), ListOf("maps", "Map"), String("nickname"), Single("playerCash"),
                   Member{"history", 7, 8}, ObjectMember("extra"), ClassMember("lastLevel", "Level")});
    // One value for each of the seven members, in declared order. History and lastLevel are null,
    // and extra holds an integer with its own type code.
    s.i32(5).ref(3).string(2, "x").f32(99.5f).null().typedInt32(1).null();
    s.list(3, "Map", 4, 1, 1);
    s.array(4, 4, "Map").ref(5).nulls256(3);
    s.classRecord(5, "Map",
                  {Int32("id"), Member{"visits", 0, 9}, ListOf("routes", "Level"), Boolean("isNew")});
    // The second member is a 64-bit integer, written as a low half of 1 and a high half of 0.
    // Skipping only four bytes would make the next value be read from the wrong place.
    s.i32(8).i32(1).i32(0).ref(6).u8(1);
    s.list(6, "Level", 7, 1, 1);
    s.array(7, 4, "Level").ref(8).nulls256(3);
    s.classRecord(8, "Level", {Int32("id"), Boolean("isPlayed"), Int32("stars")}).i32(3).u8(1).i32(2);
    s.end();

    const PlayerData data = ReadOrFail(s);
    PlayerData expected;
    expected.playerCash = 99.5f;
    Level level;
    level.id = 3;
    level.isPlayed = true;
    Map map;
    map.id = 8;
    map.routes = std::vector<Level>{level};
    expected.maps = std::vector<Map>{map};
    // Comparing whole objects proves both halves of the rule: the stored values arrived, and all
    // other fields still hold what the constructor gave them.
    EXPECT_EQ(data, expected);
}

} // namespace
