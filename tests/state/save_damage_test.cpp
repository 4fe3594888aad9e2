// Damaged and hostile inputs: each must fail with a message that says what is wrong, and none
// may crash, hang or allocate without bound.

#include <algorithm>
#include <cstdint>

#include <gtest/gtest.h>

#include "nrbf_stream_builder.h"
#include "state/canonical_reader.h"
#include "state/save_file.h"

namespace {

using namespace test_nrbf;

// The first occurrence of `from` in `bytes` replaced by `to` (same length or not).
std::vector<std::uint8_t> Patch(std::vector<std::uint8_t> bytes, std::string_view from, std::string_view to) {
    // The vector is taken by value, so the caller's fixture stays intact and can be patched again
    // for the next case.
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    EXPECT_NE(at, bytes.end()) << "pattern not in the fixture";
    // EXPECT_NE records the failure but does not return, and erasing from end() would be undefined
    // behaviour, so the bytes go back unchanged.
    if (at == bytes.end()) {
        return bytes;
    }
    // The position is kept as an offset because erase invalidates the iterator; insert then gets a
    // fresh one.
    const auto offset = at - bytes.begin();
    bytes.erase(at, at + static_cast<std::ptrdiff_t>(from.size()));
    bytes.insert(bytes.begin() + offset, to.begin(), to.end());
    return bytes;
}

// Builds a view with an explicit size for patterns that contain zero bytes. A plain conversion
// from const char* would stop at the first zero and shorten the pattern.
std::string_view Raw(const char* text, std::size_t size) {
    return {text, size};
}

TEST(SaveDamage, EveryTruncationFailsCleanly) {
    for (const char* name : {"default.Gd", "progress.Gd", "nulls.Gd"}) {
        const std::vector<std::uint8_t> bytes = ReadFixture(name);
        ASSERT_FALSE(bytes.empty());
        // Runs from 0 to one byte short of the full size, so the complete file is the one length
        // left out. The ASSERTs below stop at the first accepted cut instead of reporting
        // thousands.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            const save::PlayerDataReadResult read =
                save::ReadPlayerData(std::span<const std::uint8_t>(bytes.data(), length));
            ASSERT_FALSE(read) << name << " cut to " << length << " bytes was accepted";
            ASSERT_FALSE(read.error.empty());
        }
    }
}

// A PlayerData root with the given members, its values and further records, then MessageEnd.
Stream Root(const std::vector<Member>& members, const std::function<void(Stream&)>& rest) {
    Stream s;
    // The root record is object 1 and belongs to library 2, so further records written by a case
    // use other ids unless a clash is the point.
    s.header().library(2);
    s.classRecord(1, "PlayerData", members);
    // The values of a class record follow it directly and in the order of its members, so the
    // callback writes those first and any referenced records after them.
    rest(s);
    return s.end();
}

// One damaged file. The label and the message point to string literals, so they outlive the vector
// of cases without being owned by it.
struct DamageCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message; // a part of the expected error
};

std::vector<DamageCase> DamageCases() {
    const std::vector<std::uint8_t> fixture = ReadFixture("default.Gd");
    const std::vector<std::uint8_t> nulls = ReadFixture("nulls.Gd");
    std::vector<DamageCase> cases;
    auto add = [&](const char* what, std::vector<std::uint8_t> bytes, const char* message) {
        cases.push_back({what, std::move(bytes), message});
    };

    add("empty file", {}, "ends inside the header");
    add("not a stream", {'{', '"', 'a', '"', '}'}, "does not start with a stream header");
    // The first argument is the root id and the second the major version, hence 2.0 in the
    // message.
    add("other format version", Stream().header(1, 2).end().bytes, "version is 2.0");
    add("missing MessageEnd", std::vector<std::uint8_t>(fixture.begin(), fixture.end() - 1), "no MessageEnd");
    {
        // The fixture's last byte is its MessageEnd record, so overwriting it with 10 puts an
        // ObjectNull record in that place.
        std::vector<std::uint8_t> bytes = fixture;
        bytes.back() = 10;
        add("null record instead of MessageEnd", bytes, "ObjectNull (record type 10) is not expected here");
    }
    // Twelve is the length of the name and the final 4 is the low byte of the member count that
    // follows it, which ties the match to the class record. The changed name is equally long, so
    // the length prefix still holds and only the name is wrong.
    add("wrong class name", Patch(fixture, Raw("\x0cPlayerFarmer\x04", 14), Raw("\x0cPlayerFarmeX\x04", 14)),
        "class PlayerFarmeX of library \"Assembly-CSharp");
    add("foreign system class",
        Stream().header().systemClassRecord(1, "System.Uri", {String("m_String")}).null().end().bytes,
        "system class System.Uri is not a save-file class");
    // Both names have 15 characters, so the length prefix of the library string remains correct.
    add("foreign library", Patch(fixture, "Assembly-CSharp, Version", "Evil-Library-00, Version"),
        "library \"Evil-Library-00");
    // The member's value is null, so the refusal has to come from the declared type alone.
    add("list of a foreign element", Root({ListOf("farmers", "Malware")}, [](Stream& s) { s.null(); }).bytes,
        "is not a save-file type");
    add("member of a foreign class type",
        Root({ClassMember("payload", "System.Diagnostics.Process")}, [](Stream& s) { s.null(); }).bytes,
        "is not a save-file type");
    add("undeclared library",
        Stream().header().classRecord(1, "PlayerData", {Int32("rateUS")}, 9).i32(1).end().bytes,
        "library 9, which is not declared");
    // A length prefix carries seven bits per byte, lowest first. Four FF bytes give 28 one bits
    // and the final 07 adds three more, which makes 2^31 - 1, or 2147483647, with no text behind
    // it.
    add("huge string length",
        Root({String("playerName")},
             [](Stream& s) { s.u8(6).i32(3).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x07); })
            .bytes,
        "claims 2147483647 bytes");
    // Ending in 0F instead of 07 sets bit 31 as well, so the length no longer fits a signed 32-bit
    // number.
    add("string length past 2^31",
        Root({String("playerName")},
             [](Stream& s) { s.u8(6).i32(3).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x0F); })
            .bytes,
        "not a valid length prefix");
    // The record is written field by field, because classRecord takes an actual member list and
    // the count here must claim members that do not exist.
    add("huge member count",
        Stream().header().library(2).u8(5).i32(1).lps("PlayerData").i32(0x7FFFFFFF).end().bytes,
        "claims 2147483647 members");
    add("negative member count",
        Stream().header().library(2).u8(5).i32(1).lps("PlayerData").i32(-1).end().bytes, "claims -1 members");
    // The list arguments are its id, element class, array id, size and version. The size is 0
    // while the array claims 2147483632 items, so the claim must fail on the missing items and not
    // lead to an allocation of that length.
    add("huge array length without items",
        Root({ListOf("maps", "Map")},
             [](Stream& s) { s.ref(3).list(3, "Map", 4, 0, 0).array(4, 0x7FFFFFF0, "Map"); })
            .bytes,
        "message ends before all items");
    add("negative array length",
        Root({ListOf("maps", "Map")}, [](Stream& s) { s.ref(3).list(3, "Map", 4, 0, 0).array(4, -1, "Map"); })
            .bytes,
        "negative length -1");
    add("null run longer than the array",
        Root({ListOf("maps", "Map")},
             [](Stream& s) { s.ref(3).list(3, "Map", 4, 0, 0).array(4, 4, "Map").nulls(5); })
            .bytes,
        "run of 5 nulls does not fit the 4 items");
    add("negative null run",
        Root({ListOf("maps", "Map")},
             [](Stream& s) { s.ref(3).list(3, "Map", 4, 0, 0).array(4, 4, "Map").nulls(-5); })
            .bytes,
        "run of -5 nulls");
    // A run of two nulls would fill more than the one member waiting for a value.
    add("null run as a member", Root({String("playerName")}, [](Stream& s) { s.nulls256(2); }).bytes,
        "cannot stand for a member");
    add("dangling reference", Root({ListOf("farmers", "PlayerFarmer")}, [](Stream& s) { s.ref(99); }).bytes,
        "PlayerData.farmers refers to object 99, which is not in the file");
    // The list names object 1, the root itself, as its item array. The check on the kind of object
    // stops this loop before it is followed.
    add("list items referring back to the root",
        Root({ListOf("farmers", "PlayerFarmer")},
             [](Stream& s) { s.ref(3).list(3, "PlayerFarmer", 1, 1, 1); })
            .bytes,
        "must be an array of PlayerFarmer but object 1 is not");
    // The routes member is declared as a plain object so that its declaration passes. The wrong
    // list type is then found when the reference back to list 3 is resolved, which also breaks the
    // cycle.
    add("map list inside its own map",
        Root({ListOf("maps", "Map")},
             [](Stream& s) {
                 s.ref(3).list(3, "Map", 4, 1, 1).array(4, 1, "Map").ref(5);
                 s.classRecord(5, "Map", {ObjectMember("routes")}).ref(3);
             })
            .bytes,
        "PlayerData.maps[0].routes must be System.Collections.Generic.List`1[[Level");
    // Maps 5 and 6 both name list 7 as their routes. The list is empty, so it is the second visit
    // that is refused, whatever the list holds.
    add("one level in two lists (shared or cyclic)",
        Root({ListOf("maps", "Map")},
             [](Stream& s) {
                 s.ref(3).list(3, "Map", 4, 2, 2).array(4, 4, "Map").ref(5).ref(6).nulls256(2);
                 s.classRecord(5, "Map", {ListOf("routes", "Level")}).ref(7);
                 s.classWithId(6, 5).ref(7);
                 s.list(7, "Level", 8, 0, 0).array(8, 0, "Level");
             })
            .bytes,
        "reaches object 7 a second time");
    // The pattern is a reference to object 7 followed by the list's size. Raising that size from 4
    // to 5 leaves the array record untouched, so the two disagree by one.
    add("size beyond the array",
        Patch(fixture, Raw("\x09\x07\x00\x00\x00\x04\x00\x00\x00", 9),
              Raw("\x09\x07\x00\x00\x00\x05\x00\x00\x00", 9)),
        "has size 5 but its array holds only 4 items");
    add("negative size",
        Root({ListOf("farmers", "PlayerFarmer")},
             [](Stream& s) { s.ref(3).list(3, "PlayerFarmer", 4, -1, 0).array(4, 0, "PlayerFarmer"); })
            .bytes,
        "negative size -1");
    // Nulls are ordinary in the spare capacity behind the size. Here the size is 2, so items 0 and
    // 1 must be real objects and item 0 is reported.
    add("null item inside the size",
        Root({ListOf("farmers", "PlayerFarmer")},
             [](Stream& s) {
                 s.ref(3).list(3, "PlayerFarmer", 4, 2, 2).array(4, 4, "PlayerFarmer").nulls256(4);
             })
            .bytes,
        "PlayerData.farmers[0] is null");
    add("list without _size",
        Root({ListOf("farmers", "PlayerFarmer")},
             [](Stream& s) {
                 s.ref(3).systemClassRecord(3, ListName("PlayerFarmer"),
                                            {ClassMember("_items", "PlayerFarmer[]")});
                 s.ref(4).array(4, 0, "PlayerFarmer");
             })
            .bytes,
        "lacks its _items or _size");
    // The literals are split because a hex escape takes in every hex digit after it, and the
    // letters of the name are hex digits too. The replacement keeps three bytes, so the prefix of
    // 3 stays true.
    add("bad UTF-8 in a name",
        Patch(fixture,
              "\x03"
              "Ada",
              "\x03"
              "A\xFF"
              "a"),
        "is not valid UTF-8");
    // C0 AF spells the slash, 2F, in two bytes where one is enough, a form UTF-8 forbids.
    add("overlong UTF-8", Root({String("playerName")}, [](Stream& s) { s.string(3, "\xC0\xAF"); }).bytes,
        "is not valid UTF-8");
    // ED A0 80 would decode to D800, a surrogate, which is not a character of its own.
    add("UTF-8 surrogate", Root({String("playerName")}, [](Stream& s) { s.string(3, "\xED\xA0\x80"); }).bytes,
        "is not valid UTF-8");
    add("bad UTF-8 in a member name", Root({Int32("rate\xFF")}, [](Stream& s) { s.i32(1); }).bytes,
        "member name is not valid UTF-8");
    add("member declared with the wrong type", Root({Int32("playerCash")}, [](Stream& s) { s.i32(1); }).bytes,
        "member playerCash of class PlayerData has the type Int32; it must be Single");
    // An untyped record declares no member types, so the mismatch can only be noticed once the
    // value with its own type arrives. The case before this one fails at the declaration.
    add("untyped member with the wrong primitive",
        Stream()
            .header()
            .library(2)
            .untypedClassRecord(1, "PlayerData", {"playerCash"})
            .typedInt32(5)
            .end()
            .bytes,
        "PlayerData.playerCash must be Single but is Int32");
    // Declared as an object, the member may hold a record of another kind, so the check has to
    // look at object 3 itself.
    add("string member holding an object",
        Root({ObjectMember("playerName")},
             [](Stream& s) { s.classRecord(3, "Quality", {Int32("value__")}).i32(0); })
            .bytes,
        "PlayerData.playerName must be a string but object 3 is not one");
    add("list member typed as another list",
        Root({ListOf("maps", "Level")}, [](Stream& s) { s.null(); }).bytes,
        "member maps of class PlayerData has the type System.Collections.Generic.List`1[[Level");
    add("enum member holding null",
        Root({ClassMember("quality", "Quality")}, [](Stream& s) { s.null(); }).bytes,
        "PlayerData.quality must be a Quality value");
    // The pattern is the end of an enum's class record: the Int32 type code, library 2 and the
    // stored value 0. Its first occurrence belongs to controlsType, and only the value changes, to
    // 7.
    add("enum value out of range",
        Patch(nulls, Raw("\x08\x02\x00\x00\x00\x00\x00\x00\x00", 9),
              Raw("\x08\x02\x00\x00\x00\x07\x00\x00\x00", 9)),
        "PlayerData.controlsType is 7, which is not a ControlsType value");
    add("member declared twice",
        Root({Int32("rateUS"), Int32("rateUS")}, [](Stream& s) { s.i32(1).i32(2); }).bytes,
        "declares member rateUS twice");
    add("duplicate object id",
        Root({String("playerName"), String("playerName2")},
             [](Stream& s) { s.string(3, "a").string(3, "b"); })
            .bytes,
        "object id 3 is used by two records");
    // The two equal ids are separated by one four billion lower, so the duplicate must be found
    // without relying on neighbouring records or on a table indexed by id.
    add("duplicate object id among widely spread ids",
        Root({String("playerName"), String("playerName2"), String("playerName3")},
             [](Stream& s) { s.string(2000000000, "a").string(-2000000000, "b").string(2000000000, "c"); })
            .bytes,
        "object id 2000000000 is used by two records");
    add("duplicate library id",
        Stream().header().library(2).library(2).classRecord(1, "PlayerData", {}).end().bytes,
        "library id 2 is declared twice");
    // The second argument names the object whose layout is reused, and no object 77 came before.
    add("ClassWithId without an earlier layout", Stream().header().library(2).classWithId(1, 77).end().bytes,
        "takes its layout from object 77");
    // The header makes list 4 the root. A PlayerData record does exist as object 1, but it must
    // not be picked in place of the named root.
    add("root of another class",
        Stream()
            .header(4)
            .library(2)
            .classRecord(1, "PlayerData", {})
            .list(4, "Map", 5, 0, 0)
            .array(5, 0, "Map")
            .end()
            .bytes,
        "PlayerData must be PlayerData but object 4 is System.Collections.Generic.List");
    add("root not in the file", Stream().header(99).library(2).classRecord(1, "PlayerData", {}).end().bytes,
        "the root object 99 is not in the file");
    // Written by hand: record type 15, id 5, length 1, element type Int32 and one value. Nothing
    // refers to it, yet the record kind alone is enough to refuse the file.
    add("primitive array record",
        Stream()
            .header()
            .library(2)
            .classRecord(1, "PlayerData", {})
            .u8(15)
            .i32(5)
            .i32(1)
            .u8(8)
            .i32(0)
            .end()
            .bytes,
        "ArraySinglePrimitive records are not used by save files");
    add("array in place of a member",
        Root({ObjectMember("extra")}, [](Stream& s) { s.array(3, 0, "Level"); }).bytes,
        "arrays must be referenced");
    // The fields are id 3, a rectangular array of rank 2 and a length of 1 for each dimension. The
    // element type is an accepted one, so only the shape is at fault.
    add("multi-dimensional array",
        Root({}, [](Stream& s) { s.u8(7).i32(3).u8(2).i32(2).i32(1).i32(1).u8(4).lps("Level").i32(2); })
            .bytes,
        "only single-dimensional arrays");
    // The root has no members and never reaches this array, so element types are checked while
    // records are read.
    add("array of a foreign element type",
        Root({}, [](Stream& s) { s.array(3, 0, "System.Diagnostics.Process"); }).bytes,
        "is not a save-file type");
    add("unknown record type", Root({}, [](Stream& s) { s.u8(19); }).bytes, "record type 19");
    {
        // Each level's one member holds the next level in place: deeper than any save file.
        Stream s;
        s.header().library(2);
        s.classRecord(1, "PlayerData", {ObjectMember("next")});
        for (int depth = 0; depth < 100; ++depth) {
            // Reusing layout 1 gives every record the single member next, so each new record
            // becomes the value of the one before. Ids run from -10 to -109 and stay distinct.
            s.classWithId(-(depth + 10), 1);
        }
        add("records nested too deep", s.end().bytes, "nested more than 16 deep");
    }
    {
        // One long name referenced by many farmers: the copies would far exceed the file.
        Stream s;
        s.header().library(2);
        s.classRecord(1, "PlayerData", {String("playerName"), ListOf("farmers", "PlayerFarmer")});
        // One string of 1 MiB is stored once but named by 64 farmers, so copying it for each would
        // take 64 MiB from a file only slightly larger than 1 MiB.
        s.string(2, std::string(std::size_t{1} << 20, 'x')).ref(3);
        s.list(3, "PlayerFarmer", 4, 64, 64).array(4, 64, "PlayerFarmer");
        for (int i = 0; i < 64; ++i) {
            s.ref(100 + i);
        }
        // Farmer 100 carries the layout that the other 63 reuse, so it has to be written first.
        s.classRecord(100, "PlayerFarmer", {String("farmerName")}).ref(2);
        for (int i = 1; i < 64; ++i) {
            s.classWithId(100 + i, 100).ref(2);
        }
        add("repeated references to a long string", s.end().bytes,
            "add up to more than a save file can hold");
    }
    // One byte over the limit. The expected message is about the size, so the length has to be
    // judged before the content.
    add("file too large", std::vector<std::uint8_t>(save::kMaxSaveFileBytes + 1, 0),
        "more than a save file may have");
    return cases;
}

TEST(SaveDamage, DamagedFilesAreRefusedWithAClearMessage) {
    for (const DamageCase& c : DamageCases()) {
        const save::PlayerDataReadResult read = save::ReadPlayerData(c.bytes);
        // EXPECT is used so that one wrong case does not hide the results of those after it.
        EXPECT_FALSE(read) << c.what << " was accepted";
        EXPECT_NE(read.error.find(c.message), std::string::npos)
            << c.what << ": the error \"" << read.error << "\" does not say \"" << c.message << "\"";
    }
}

// Tables are indexed by the stored enumeration values, so each reader takes 0 to the last member
// and nothing past either end. The files come from the writer, which stores whatever it is given.
TEST(SaveDamage, EnumerationValuesPastEitherEndAreRefused) {
    struct Case {
        std::int32_t value;
        bool accepted;
    };
    // Both enumerations end at 2, so 2 and 3 sit on either side of the upper edge and 0 and -1 on
    // either side of the lower one. The extremes catch a check that overflows or ignores the sign.
    const Case cases[] = {{0, true},   {2, true},          {3, false},
                          {-1, false}, {INT32_MAX, false}, {INT32_MIN, false}};
    for (const bool quality : {false, true}) {
        for (const Case& c : cases) {
            PlayerData data;
            if (quality) {
                data.quality = static_cast<Quality>(c.value);
            } else {
                data.controlsType = static_cast<ControlsType>(c.value);
            }
            const std::vector<std::uint8_t> bytes = save::SerializePlayerData(data);
            const std::string what =
                std::string(quality ? "quality " : "controlsType ") + std::to_string(c.value);
            // The canonical reader reports refusal by an empty result without a message, so the
            // text is checked on the other reader only. Both must agree on which values pass.
            EXPECT_EQ(save::ReadCanonicalPlayerData(bytes).has_value(), c.accepted) << what;
            const save::PlayerDataReadResult read = save::ReadPlayerDataAnyLayout(bytes);
            EXPECT_EQ(read.playerData.has_value(), c.accepted) << what;
            if (c.accepted) {
                // Comparing the whole object also shows that the other fields survive writing and
                // reading.
                EXPECT_EQ(read.playerData, data) << what;
            } else {
                const std::string message = quality
                                                ? "PlayerData.quality is " + std::to_string(c.value) +
                                                      ", which is not a Quality value"
                                                : "PlayerData.controlsType is " + std::to_string(c.value) +
                                                      ", which is not a ControlsType value";
                EXPECT_NE(read.error.find(message), std::string::npos) << what << ": " << read.error;
            }
        }
    }
}

TEST(SaveDamage, BytesAfterMessageEndAreIgnoredAsTheRuntimeDoes) {
    std::vector<std::uint8_t> bytes = ReadFixture("nulls.Gd");
    bytes.insert(bytes.end(), {0xDE, 0xAD, 0xBE, 0xEF});
    const save::PlayerDataReadResult read = save::ReadPlayerData(bytes);
    ASSERT_TRUE(read) << read.error;
    // The fixture reads back as a constructed PlayerData, so a trailing byte that leaked into a
    // field would break the equality.
    EXPECT_EQ(*read.playerData, PlayerData{});
}

} // namespace
