/*
 * Assembles .NET binary-serialization streams in memory and loads stored save fixtures. The Member
 * helpers describe the fields of a class record, and Stream appends records through chained calls,
 * so the order of the calls is the order of the bytes. Nothing checks that ids, counts or types
 * agree, so the caller must keep them consistent, or can break them on purpose. After a class
 * record the caller appends the member values in the declared order.
 */
#pragma once

// Builds small save-file streams by hand, record by record, for the reader's tests.

#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace test_nrbf {

inline constexpr std::string_view kGameLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Spells a generic list's type name with its element's assembly inside the double brackets.
inline std::string ListName(std::string_view element) {
    return "System.Collections.Generic.List`1[[" + std::string(element) + ", " + std::string(kGameLibrary) +
           "]]";
}

// One member of a class record: its name and type (binary type byte, then the extra info).
struct Member {
    // The defaults let the short helpers below give just a name and a type byte. Library id 2
    // matches the default used by the class and array records.
    Member(std::string name_, std::uint8_t binaryType_, std::uint8_t primitive_ = 0,
           std::string typeName_ = {}, std::int32_t library_ = 2)
        : name(std::move(name_)), binaryType(binaryType_), primitive(primitive_),
          typeName(std::move(typeName_)), library(library_) {}

    std::string name;
    std::uint8_t binaryType;
    std::uint8_t primitive;
    std::string typeName;
    std::int32_t library;
};

// Binary type 0 marks a primitive, and the second number is the primitive's own code: 8 here, 11
// for Single, 1 for Boolean.
inline Member Int32(std::string name) {
    return {std::move(name), 0, 8};
}
inline Member Single(std::string name) {
    return {std::move(name), 0, 11};
}
inline Member Boolean(std::string name) {
    return {std::move(name), 0, 1};
}
inline Member String(std::string name) {
    return {std::move(name), 1};
}
inline Member ObjectMember(std::string name) {
    return {std::move(name), 2};
}
// Binary type 3 is a system class: its type name is written, but no library id.
inline Member ListOf(std::string name, std::string_view element) {
    return {std::move(name), 3, 0, ListName(element)};
}
// Binary type 4 is a class from a library, so both the type name and the library id are written.
// The id should match a library record in the stream.
inline Member ClassMember(std::string name, std::string typeName, std::int32_t library = 2) {
    return {std::move(name), 4, 0, std::move(typeName), library};
}

class Stream {
public:
    Stream& u8(std::uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    // Writes the low byte first: 0x01020304 becomes 04 03 02 01. Going through unsigned keeps the
    // shifts free of sign extension, and -1 becomes four FF bytes.
    Stream& i32(std::int32_t value) {
        const auto raw = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(raw >> (8 * i)));
        }
        return *this;
    }
    // Keeps the exact bit pattern: 1.0f is 0x3F800000 and is written as 00 00 80 3F.
    Stream& f32(float value) { return i32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value))); }
    // Writes seven bits per byte, lowest group first, with the top bit set while more follow. 300
    // becomes AC 02, and 0 is a single zero byte.
    Stream& varint(std::uint64_t length) {
        while (length >= 0x80) {
            u8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        return u8(static_cast<std::uint8_t>(length));
    }
    // The length prefix counts bytes, not characters, which differ for non-ASCII UTF-8 text.
    Stream& lps(std::string_view text) {
        varint(text.size());
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }

    // One tag byte and four integers make 17 bytes. The root argument is the id of the object the
    // stream stands for.
    Stream& header(std::int32_t root = 1, std::int32_t major = 1) {
        return u8(0).i32(root).i32(-1).i32(major).i32(0);
    }
    Stream& library(std::int32_t id, std::string_view name = kGameLibrary) {
        return u8(12).i32(id).lps(name);
    }
    Stream& end() { return u8(11); }

    // ClassWithMembersAndTypes (5), or SystemClassWithMembersAndTypes (4) when library < 0.
    Stream& classRecord(std::int32_t id, std::string_view name, const std::vector<Member>& members,
                        std::int32_t library = 2) {
        u8(library < 0 ? 4 : 5).i32(id).lps(name).i32(static_cast<std::int32_t>(members.size()));
        // The format groups members by column: all names, then all type bytes, then the extra
        // info. Merging these loops would interleave the columns and make the record unreadable.
        for (const Member& m : members) {
            lps(m.name);
        }
        for (const Member& m : members) {
            u8(m.binaryType);
        }
        for (const Member& m : members) {
            // Strings (1) and plain objects (2) carry no extra info, so they write nothing in this
            // pass.
            if (m.binaryType == 0 || m.binaryType == 7) {
                u8(m.primitive);
            } else if (m.binaryType == 3) {
                lps(m.typeName);
            } else if (m.binaryType == 4) {
                lps(m.typeName).i32(m.library);
            }
        }
        // A negative library chooses the system record and is not written itself.
        if (library >= 0) {
            i32(library);
        }
        return *this;
    }
    Stream& systemClassRecord(std::int32_t id, std::string_view name, const std::vector<Member>& members) {
        return classRecord(id, name, members, -1);
    }
    // ClassWithMembers (3), or SystemClassWithMembers (2) when library < 0: names only.
    Stream& untypedClassRecord(std::int32_t id, std::string_view name,
                               const std::vector<std::string>& members, std::int32_t library = 2) {
        u8(library < 0 ? 2 : 3).i32(id).lps(name).i32(static_cast<std::int32_t>(members.size()));
        for (const std::string& m : members) {
            lps(m);
        }
        if (library >= 0) {
            i32(library);
        }
        return *this;
    }
    // Reuses the member layout of the earlier class record whose id is metadataId, so just the
    // values follow.
    Stream& classWithId(std::int32_t id, std::int32_t metadataId) { return u8(1).i32(id).i32(metadataId); }
    Stream& string(std::int32_t id, std::string_view text) { return u8(6).i32(id).lps(text); }
    Stream& ref(std::int32_t id) { return u8(9).i32(id); }
    Stream& null() { return u8(10); }
    Stream& nulls256(std::uint8_t count) { return u8(13).u8(count); }
    Stream& nulls(std::int32_t count) { return u8(14).i32(count); }
    // Puts the primitive's type code before its value, for slots whose class record does not say
    // which primitive they hold.
    Stream& typedInt32(std::int32_t value) { return u8(8).u8(8).i32(value); }
    Stream& typedSingle(float value) { return u8(8).u8(11).f32(value); }
    Stream& typedBoolean(bool value) { return u8(8).u8(1).u8(value ? 1 : 0); }
    // BinaryArray, single, rank 1, items of the game class `element`.
    Stream& array(std::int32_t id, std::int32_t length, std::string_view element, std::int32_t library = 2) {
        return u8(7).i32(id).u8(0).i32(1).i32(length).u8(4).lps(element).i32(library);
    }
    // The standard list record with members _items, _size, _version, its values following.
    Stream& list(std::int32_t id, std::string_view element, std::int32_t itemsId, std::int32_t size,
                 std::int32_t version) {
        systemClassRecord(
            id, ListName(element),
            {ClassMember("_items", std::string(element) + "[]"), Int32("_size"), Int32("_version")});
        return ref(itemsId).i32(size).i32(version);
    }

    std::vector<std::uint8_t> bytes;
};

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty vector, not
// an error.
inline std::vector<std::uint8_t> ReadFixture(const std::string& name) {
    std::ifstream file(std::string(FARM_FIXTURES_DIR) + "/save/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::string ReadFixtureText(const std::string& name) {
    const std::vector<std::uint8_t> bytes = ReadFixture(name);
    return {bytes.begin(), bytes.end()};
}

} // namespace test_nrbf
