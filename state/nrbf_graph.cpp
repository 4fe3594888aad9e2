/*
 * Parses a .NET binary-formatter stream into the flat tables of a Graph and looks objects,
 * libraries, strings and values up in them. ParseGraph runs a Parser, which reads record after
 * record and keeps the half-read objects on a stack of its own instead of recursing. Objects point
 * into the tables by index, and references stay plain ids. At the end record finish builds the id
 * index, sorts the libraries and checks library ids and the root, so the lookups hold only after a
 * successful parse. Names and strings are views into the input, which must outlive the Graph.
 */
#include "state/nrbf_graph.h"

#include <algorithm>
#include <unordered_map>

#include <fmt/format.h>

namespace save::nrbf {

std::string_view RecordTypeName(std::uint8_t type) {
    switch (static_cast<RecordType>(type)) {
    case RecordType::SerializedStreamHeader:
        return "SerializedStreamHeader";
    case RecordType::ClassWithId:
        return "ClassWithId";
    case RecordType::SystemClassWithMembers:
        return "SystemClassWithMembers";
    case RecordType::ClassWithMembers:
        return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes:
        return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes:
        return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString:
        return "BinaryObjectString";
    case RecordType::BinaryArray:
        return "BinaryArray";
    case RecordType::MemberPrimitiveTyped:
        return "MemberPrimitiveTyped";
    case RecordType::MemberReference:
        return "MemberReference";
    case RecordType::ObjectNull:
        return "ObjectNull";
    case RecordType::MessageEnd:
        return "MessageEnd";
    case RecordType::BinaryLibrary:
        return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256:
        return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple:
        return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive:
        return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject:
        return "ArraySingleObject";
    case RecordType::ArraySingleString:
        return "ArraySingleString";
    case RecordType::MethodCall:
        return "MethodCall";
    case RecordType::MethodReturn:
        return "MethodReturn";
    }
    return "an unknown record type";
}

std::string_view BinaryTypeName(BinaryType type) {
    switch (type) {
    case BinaryType::Primitive:
        return "Primitive";
    case BinaryType::String:
        return "String";
    case BinaryType::Object:
        return "Object";
    case BinaryType::SystemClass:
        return "SystemClass";
    case BinaryType::Class:
        return "Class";
    case BinaryType::ObjectArray:
        return "ObjectArray";
    case BinaryType::StringArray:
        return "StringArray";
    case BinaryType::PrimitiveArray:
        return "PrimitiveArray";
    case BinaryType::Untyped:
        return "untyped";
    }
    return "unknown";
}

std::string_view PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::None:
        return "none";
    case PrimitiveType::Boolean:
        return "Boolean";
    case PrimitiveType::Byte:
        return "Byte";
    case PrimitiveType::Char:
        return "Char";
    case PrimitiveType::Decimal:
        return "Decimal";
    case PrimitiveType::Double:
        return "Double";
    case PrimitiveType::Int16:
        return "Int16";
    case PrimitiveType::Int32:
        return "Int32";
    case PrimitiveType::Int64:
        return "Int64";
    case PrimitiveType::SByte:
        return "SByte";
    case PrimitiveType::Single:
        return "Single";
    case PrimitiveType::TimeSpan:
        return "TimeSpan";
    case PrimitiveType::DateTime:
        return "DateTime";
    case PrimitiveType::UInt16:
        return "UInt16";
    case PrimitiveType::UInt32:
        return "UInt32";
    case PrimitiveType::UInt64:
        return "UInt64";
    case PrimitiveType::Null:
        return "Null";
    case PrimitiveType::String:
        return "String";
    }
    return "unknown";
}

// Checks the lead byte for the character's length, then the second byte against a range that
// depends on the lead, then the rest as plain continuation bytes. E2 82 AC passes: E2 asks for two
// more, 82 lies in 80 to BF, AC has the top bits 10, and p moves on by three. Empty text is valid
// and so is a zero byte, as the length comes from the view.
bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        // ASCII runs are the common case; take eight bytes at a time.
        while (end - p >= 8) {
            // Built byte by byte, so the text needs no alignment. The mask holds the top bit of
            // each of the eight bytes; one set bit hands the block to the code below, which steps
            // through its ASCII bytes singly up to the first longer character.
            std::uint64_t chunk = 0;
            for (int i = 0; i < 8; ++i) {
                chunk |= std::uint64_t{p[i]} << (8 * i);
            }
            if ((chunk & 0x8080808080808080ull) != 0) {
                break;
            }
            p += 8;
        }
        if (p >= end) {
            break;
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        // These bounds apply to the second byte alone. The leads E0, ED, F0 and F4 narrow them
        // below; the overlong two-byte forms are kept out by starting that range at C2, as C0 and
        // C1 could encode only values under 0x80.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) {
                low = 0xA0; // overlong
            } else if (c == 0xED) {
                high = 0x9F; // surrogates
            }
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) {
                low = 0x90; // overlong
            } else if (c == 0xF4) {
                high = 0x8F; // past U+10FFFF
            }
        } else {
            return false;
        }
        // The character takes extra + 1 bytes. With extra 2 and two bytes left, 2 <= 2 refuses it
        // before p[2] is read.
        if (end - p <= extra) {
            return false;
        }
        if (p[1] < low || p[1] > high) {
            return false;
        }
        for (int i = 2; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                return false;
            }
        }
        p += extra + 1;
    }
    return true;
}

// Uses whichever index buildIdIndex filled: the table by id when the ids lie close together, the
// sorted pairs otherwise. With both empty it takes the first way, where the bounds check gives
// null. The pointer is into objects and lasts until that vector grows.
const Object* Graph::findObject(std::int32_t id) const {
    if (!denseIndex.empty() || idIndex.empty()) {
        // The difference is taken in 64 bits because ids can be negative and far apart. With
        // denseBase -3, id 2 has slot 5.
        const std::int64_t slot = std::int64_t{id} - denseBase;
        if (slot < 0 || slot >= static_cast<std::int64_t>(denseIndex.size())) {
            return nullptr;
        }
        const std::uint32_t index = denseIndex[static_cast<std::size_t>(slot)];
        return index == kNoObject ? nullptr : &objects[index];
    }
    auto it = std::lower_bound(idIndex.begin(), idIndex.end(), id,
                               [](const std::pair<std::int32_t, std::uint32_t>& entry, std::int32_t key) {
                                   return entry.first < key;
                               });
    if (it == idIndex.end() || it->first != id) {
        return nullptr;
    }
    return &objects[it->second];
}

const Library* Graph::findLibrary(std::int32_t id) const {
    // The binary search needs libraries in id order, which finish sets up; during the parse they
    // are still in file order.
    auto it = std::lower_bound(libraries.begin(), libraries.end(), id,
                               [](const Library& library, std::int32_t key) { return library.id < key; });
    if (it == libraries.end() || it->id != id) {
        return nullptr;
    }
    return &*it;
}

// For an object of kind String only: first is then a byte offset into the input and count a byte
// length, while for the other kinds first is a position in a table.
std::string_view Graph::stringOf(const Object& object) const {
    return {reinterpret_cast<const char*>(input.data()) + object.first, object.count};
}

// For an array the count is that of stored entries, not of items, since a run of nulls is kept as
// one Value. An array of length 8 with five references and a run of three nulls gives six values,
// so a caller looking for an item's position counts Value::count for a null and one for anything
// else. A String object gives an empty span.
std::span<const Value> Graph::valuesOf(const Object& object) const {
    if (object.kind == ObjectKind::Class) {
        return std::span<const Value>(memberValues).subspan(object.first, object.count);
    }
    if (object.kind == ObjectKind::Array) {
        return std::span<const Value>(arrayItems).subspan(object.first, object.count);
    }
    return {};
}

std::span<const MemberInfo> Graph::membersOf(const ClassLayout& layout) const {
    return std::span<const MemberInfo>(members).subspan(layout.firstMember, layout.memberCount);
}

namespace {

// Where a record is being read; decides which record kinds may appear.
enum class Place : std::uint8_t { TopLevel, Member, ArrayItem };

// One object whose values are still being read. It names the object by index, because the tables
// may move as they grow. For an array a run of nulls takes several off remaining at once, and next
// stays 0.
struct Frame {
    std::uint32_t object = 0;    // index into objects
    std::uint32_t next = 0;      // class: next member position
    std::uint32_t remaining = 0; // class: members left; array: items left
    bool array = false;
};

// Holds the state of one parse. The reading methods return false after writing the error, and
// their callers pass that on at once, so the first error is the one reported.
class Parser {
public:
    Parser(std::span<const std::uint8_t> input, Graph& graph, std::string& error, const ParseLimits& limits)
        : input_(input), graph_(graph), error_(error), limits_(limits) {}

    bool run();

private:
    // pos_ moves forward only over bytes already checked against this, so it stays within the
    // input and the subtraction cannot wrap.
    std::size_t left() const { return input_.size() - pos_; }

    bool fail(std::size_t offset, std::string_view message) {
        error_ = fmt::format("at byte {}: {}", offset, message);
        return false;
    }

    bool needBytes(std::size_t count, std::string_view what) {
        if (count > left()) {
            return fail(pos_, fmt::format("the file ends inside {}", what));
        }
        return true;
    }

    bool readU8(std::uint8_t& out, std::string_view what) {
        if (!needBytes(1, what)) {
            return false;
        }
        out = input_[pos_++];
        return true;
    }

    bool readI32(std::int32_t& out, std::string_view what) {
        if (!needBytes(4, what)) {
            return false;
        }
        const std::uint32_t raw = std::uint32_t{input_[pos_]} | (std::uint32_t{input_[pos_ + 1]} << 8) |
                                  (std::uint32_t{input_[pos_ + 2]} << 16) |
                                  (std::uint32_t{input_[pos_ + 3]} << 24);
        out = static_cast<std::int32_t>(raw);
        pos_ += 4;
        return true;
    }

    // A length-prefixed UTF-8 string: 7-bit groups, low first, at most five bytes, below 2^31.
    bool readString(std::string_view& out, std::string_view what) {
        const std::size_t start = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t byte = 0;
            if (!readU8(byte, what)) {
                return false;
            }
            // The fifth byte supplies bits 28 to 30, so 7 is the most it may hold. The test also
            // refuses a continuation bit there, which ends the loop after five bytes at the
            // latest.
            if (i == 4 && byte > 0x07) {
                return fail(start, fmt::format("the length of {} is not a valid length prefix", what));
            }
            // AC 02 gives 0x2C | 2 << 7 = 300. A prefix padded with zero groups, such as 80 00 for
            // 0, is accepted here, though the canonical reader declines it.
            length |= std::uint32_t{byte & 0x7Fu} << (7 * i);
            if ((byte & 0x80) == 0) {
                break;
            }
        }
        if (length > left()) {
            return fail(start, fmt::format("{} claims {} bytes but only {} are left", what, length, left()));
        }
        out = {reinterpret_cast<const char*>(input_.data()) + pos_, length};
        if (!IsValidUtf8(out)) {
            return fail(pos_, fmt::format("{} is not valid UTF-8", what));
        }
        pos_ += length;
        return true;
    }

    // A primitive of a fixed size whose bytes the caller has checked are there.
    void readFixedPrimitive(PrimitiveType type, Value& out) {
        out.kind = ValueKind::Primitive;
        out.primitive = type;
        out.offset = static_cast<std::uint32_t>(pos_);
        const std::uint8_t* p = input_.data() + pos_;
        const int size = PrimitiveFixedSize(type);
        // The value goes zero-extended into bits: an Int16 of -1 becomes 0xFFFF, and whoever reads
        // it has to cast back by the primitive type. The default branch reads eight bytes, so a
        // new fixed size needs a case of its own.
        switch (size) {
        case 1:
            out.bits = p[0];
            break;
        case 2:
            out.bits = std::uint64_t{p[0]} | (std::uint64_t{p[1]} << 8);
            break;
        case 4:
            out.bits = std::uint64_t{p[0]} | (std::uint64_t{p[1]} << 8) | (std::uint64_t{p[2]} << 16) |
                       (std::uint64_t{p[3]} << 24);
            break;
        default:
            out.bits = 0;
            for (int i = 0; i < 8; ++i) {
                out.bits |= std::uint64_t{p[i]} << (8 * i);
            }
            break;
        }
        pos_ += static_cast<std::size_t>(size);
    }

    // The types of fixed size share readFixedPrimitive. Char and Decimal vary in length; for them
    // just the kind, the type and the offset are stored, and the text has to be decoded from the
    // input again.
    bool readPrimitiveValue(PrimitiveType type, Value& out) {
        const int size = PrimitiveFixedSize(type);
        if (size > 0) {
            if (!needBytes(static_cast<std::size_t>(size), "a primitive value")) {
                return false;
            }
            readFixedPrimitive(type, out);
            return true;
        }
        out.kind = ValueKind::Primitive;
        out.primitive = type;
        out.offset = static_cast<std::uint32_t>(pos_);
        if (type == PrimitiveType::Char) {
            std::uint8_t lead = 0;
            if (!readU8(lead, "a Char value")) {
                return false;
            }
            // The lead byte gives the length roughly: a stray continuation byte also counts as the
            // start of two bytes. The UTF-8 check on the whole then refuses it. readU8 has already
            // passed the lead, hence the - 1 below.
            const std::size_t extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
            if (!needBytes(extra, "a Char value")) {
                return false;
            }
            const std::string_view text(reinterpret_cast<const char*>(input_.data()) + pos_ - 1, extra + 1);
            if (!IsValidUtf8(text)) {
                return fail(pos_ - 1, "a Char value is not valid UTF-8");
            }
            pos_ += extra;
            return true;
        }
        if (type == PrimitiveType::Decimal) {
            std::string_view text;
            return readString(text, "a Decimal value");
        }
        return fail(pos_, fmt::format("primitive type {} is not a value type", static_cast<int>(type)));
    }

    bool readPrimitiveType(PrimitiveType& out, std::string_view what) {
        const std::size_t at = pos_;
        std::uint8_t raw = 0;
        if (!readU8(raw, what)) {
            return false;
        }
        out = static_cast<PrimitiveType>(raw);
        if (!IsValuePrimitive(out)) {
            return fail(at, fmt::format("{} has the invalid primitive type {}", what, raw));
        }
        return true;
    }

    bool readBinaryType(BinaryType& out, std::string_view what) {
        const std::size_t at = pos_;
        std::uint8_t raw = 0;
        if (!readU8(raw, what)) {
            return false;
        }
        if (raw > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            return fail(at, fmt::format("{} has the invalid member type {}", what, raw));
        }
        out = static_cast<BinaryType>(raw);
        return true;
    }

    // The extra information that follows a type byte (primitive kind, class name, library).
    bool readTypeExtras(TypeInfo& type, std::string_view what) {
        // What is read depends on the type, and reading too little or too much would shift
        // everything after it. String, Object, ObjectArray and StringArray have no extras. The
        // library id is not looked up yet, since its record may come later.
        switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return readPrimitiveType(type.primitive, what);
        case BinaryType::SystemClass:
            return readString(type.typeName, "a class name in member types");
        case BinaryType::Class:
            return readString(type.typeName, "a class name in member types") &&
                   readI32(type.libraryId, "the library id of a member type");
        default:
            return true;
        }
    }

    bool checkObjectBudget() {
        if (graph_.objects.size() >= limits_.maxObjects) {
            return fail(pos_, fmt::format("the file holds more than {} objects", limits_.maxObjects));
        }
        return true;
    }

    bool registerLayoutId(std::int32_t id, std::uint32_t layout, std::size_t at) {
        // emplace leaves the first entry in place and reports the clash, so two class records with
        // layouts under one id fail here. Other shared ids come out in buildIdIndex.
        if (!layoutById_.emplace(id, layout).second) {
            return fail(at, fmt::format("object id {} is used by two records", id));
        }
        return true;
    }

    bool readLibrary(std::size_t at) {
        Library library;
        library.offset = static_cast<std::uint32_t>(at);
        if (!readI32(library.id, "a library record") || !readString(library.name, "a library name")) {
            return false;
        }
        graph_.libraries.push_back(library);
        return true;
    }

    bool readClassRecord(RecordType type, std::size_t at, std::uint32_t& objectIndex);
    bool readStringRecord(std::size_t at, std::uint32_t& objectIndex);
    bool readArrayRecord(std::size_t at);
    bool readValueRecord(Place place, const TypeInfo& type, Value& out, std::uint32_t itemsLeft);
    bool buildIdIndex();
    bool finish();

    std::span<const std::uint8_t> input_;
    Graph& graph_;
    std::string& error_;
    const ParseLimits& limits_;
    std::size_t pos_ = 0;
    std::vector<Frame> stack_;
    // Bytes that the open frames still need at the least (one per unread member, one for an
    // array with items left): member slots are only allocated within the bytes not yet claimed.
    std::size_t pending_ = 0;
    std::unordered_map<std::int32_t, std::uint32_t> layoutById_;
    // The last ClassWithId lookup.
    bool haveLast_ = false;
    // An entry of layoutById_ is not changed once made, so the cached pair cannot go stale.
    // haveLast_ is needed besides, because an id of 0 could come from the file.
    std::int32_t lastMetadataId_ = 0;
    std::uint32_t lastLayout_ = 0;
};

// Takes the layout from an earlier object or reads a new one, then allots the object's member
// slots and reads its leading primitives. The other members are left to run through the frame
// pushed at the end, so on return the object may still be incomplete. objectIndex receives its
// place in objects.
bool Parser::readClassRecord(RecordType type, std::size_t at, std::uint32_t& objectIndex) {
    if (!checkObjectBudget()) {
        return false;
    }
    Object object;
    object.kind = ObjectKind::Class;
    object.offset = static_cast<std::uint32_t>(at);
    std::uint32_t layoutIndex = 0;

    if (type == RecordType::ClassWithId) {
        std::int32_t metadataId = 0;
        if (!readI32(object.id, "a ClassWithId record") || !readI32(metadataId, "a ClassWithId record")) {
            return false;
        }
        // Objects of one class tend to follow each other, so the last lookup is kept.
        if (haveLast_ && metadataId == lastMetadataId_) {
            layoutIndex = lastLayout_;
        } else {
            // A layout must come before its first use; unlike a reference it cannot be put off,
            // because without it the length of the record is unknown.
            auto it = layoutById_.find(metadataId);
            if (it == layoutById_.end()) {
                return fail(at,
                            fmt::format("ClassWithId object {} takes its layout from object {}, which has "
                                        "no class record before it",
                                        object.id, metadataId));
            }
            layoutIndex = it->second;
            haveLast_ = true;
            lastMetadataId_ = metadataId;
            lastLayout_ = layoutIndex;
        }
    } else {
        ClassLayout layout;
        layout.offset = static_cast<std::uint32_t>(at);
        layout.system =
            type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
        layout.typed = type == RecordType::SystemClassWithMembersAndTypes ||
                       type == RecordType::ClassWithMembersAndTypes;
        std::int32_t memberCount = 0;
        if (!readI32(object.id, "a class record") || !readString(layout.name, "a class name") ||
            !readI32(memberCount, "a class record's member count")) {
            return false;
        }
        layout.definingId = object.id;
        // Each member has a name, and its length prefix alone takes a byte, so a count above the
        // bytes left cannot be true. The test stands before the resize, which would otherwise
        // allocate whatever the count says.
        if (memberCount < 0 || static_cast<std::size_t>(memberCount) > left()) {
            return fail(at, fmt::format("class {} claims {} members, more than the {} bytes left",
                                        layout.name, memberCount, left()));
        }
        layout.firstMember = static_cast<std::uint32_t>(graph_.members.size());
        layout.memberCount = static_cast<std::uint32_t>(memberCount);
        graph_.members.resize(graph_.members.size() + layout.memberCount);
        MemberInfo* infos = graph_.members.data() + layout.firstMember;
        for (std::uint32_t i = 0; i < layout.memberCount; ++i) {
            if (!readString(infos[i].name, "a member name")) {
                return false;
            }
        }
        if (layout.typed) {
            // All type bytes come first and all extras after them, hence two loops. For an Int32
            // member and a Class member the order is Primitive, Class, then the kind Int32, then
            // the class name and its library id.
            for (std::uint32_t i = 0; i < layout.memberCount; ++i) {
                if (!readBinaryType(infos[i].type.binaryType, "a member type")) {
                    return false;
                }
            }
            for (std::uint32_t i = 0; i < layout.memberCount; ++i) {
                if (!readTypeExtras(infos[i].type, "a member type")) {
                    return false;
                }
            }
        }
        if (!layout.system && !readI32(layout.libraryId, "a class record's library id")) {
            return false;
        }
        if (layout.typed) {
            // Counts the leading members of fixed size and adds up their bytes once per layout, so
            // that an object needs one bounds check for the lot. Members of types Int32, Boolean,
            // String, Int32 give a prefix of 2 and 4 + 1 = 5 bytes; the last Int32 is read later,
            // in run. A Char or Decimal ends the prefix too.
            while (layout.primitivePrefix < layout.memberCount) {
                const TypeInfo& member = infos[layout.primitivePrefix].type;
                const int size = PrimitiveFixedSize(member.primitive);
                if (member.binaryType != BinaryType::Primitive || size <= 0) {
                    break;
                }
                layout.primitivePrefixBytes += static_cast<std::uint32_t>(size);
                ++layout.primitivePrefix;
            }
        }
        layoutIndex = static_cast<std::uint32_t>(graph_.layouts.size());
        graph_.layouts.push_back(layout);
        // Registered before the values are read, so that a nested object of the same class can
        // already refer to this layout.
        if (!registerLayoutId(object.id, layoutIndex, at)) {
            return false;
        }
    }

    const ClassLayout& layout = graph_.layouts[layoutIndex];
    object.layout = layoutIndex;
    object.count = layout.memberCount;
    // Bytes still owed to the open frames cannot pay for new slots as well. With 10 bytes left and
    // 4 pending, 6 are unclaimed, and an object with 7 members is refused before the resize.
    // Without the subtraction, deeper records could count the same bytes again and again.
    const std::size_t unclaimed = left() > pending_ ? left() - pending_ : 0;
    if (object.count > unclaimed) {
        return fail(at, fmt::format("object {} of class {} needs {} member values but only {} bytes are left",
                                    object.id, layout.name, object.count, unclaimed));
    }
    object.first = static_cast<std::uint32_t>(graph_.memberValues.size());
    graph_.memberValues.resize(graph_.memberValues.size() + object.count);
    objectIndex = static_cast<std::uint32_t>(graph_.objects.size());
    graph_.objects.push_back(object);

    // The leading primitive members are read here, with one check of the bytes left; a frame
    // is opened only for what follows them.
    std::uint32_t next = 0;
    if (layout.primitivePrefix > 0) {
        if (layout.primitivePrefixBytes > left()) {
            return fail(pos_, "the file ends inside a primitive value");
        }
        const MemberInfo* infos = graph_.members.data() + layout.firstMember;
        Value* slots = graph_.memberValues.data() + object.first;
        for (; next < layout.primitivePrefix; ++next) {
            readFixedPrimitive(infos[next].type.primitive, slots[next]);
        }
    }
    if (next < object.count) {
        if (stack_.size() >= limits_.maxDepth) {
            return fail(at, fmt::format("records are nested more than {} deep", limits_.maxDepth));
        }
        const std::uint32_t remaining = object.count - next;
        stack_.push_back(Frame{.object = objectIndex, .next = next, .remaining = remaining, .array = false});
        pending_ += remaining;
    }
    return true;
}

bool Parser::readStringRecord(std::size_t at, std::uint32_t& objectIndex) {
    if (!checkObjectBudget()) {
        return false;
    }
    Object object;
    object.kind = ObjectKind::String;
    object.offset = static_cast<std::uint32_t>(at);
    std::string_view text;
    if (!readI32(object.id, "a string record") || !readString(text, "a string")) {
        return false;
    }
    object.first = static_cast<std::uint32_t>(text.data() - reinterpret_cast<const char*>(input_.data()));
    object.count = static_cast<std::uint32_t>(text.size());
    objectIndex = static_cast<std::uint32_t>(graph_.objects.size());
    graph_.objects.push_back(object);
    return true;
}

bool Parser::readArrayRecord(std::size_t at) {
    if (!checkObjectBudget()) {
        return false;
    }
    Object object;
    object.kind = ObjectKind::Array;
    object.offset = static_cast<std::uint32_t>(at);
    std::uint8_t arrayType = 0;
    std::int32_t rank = 0;
    if (!readI32(object.id, "an array record") || !readU8(arrayType, "an array record") ||
        !readI32(rank, "an array record")) {
        return false;
    }
    if (arrayType != static_cast<std::uint8_t>(BinaryArrayType::Single)) {
        return fail(at, fmt::format("array {} is of kind {}; save files hold only single-dimensional arrays",
                                    object.id, arrayType));
    }
    if (rank != 1) {
        return fail(at, fmt::format("array {} has rank {}; save files hold only rank 1", object.id, rank));
    }
    if (!readI32(object.length, "an array record")) {
        return false;
    }
    if (object.length < 0) {
        return fail(at, fmt::format("array {} has the negative length {}", object.id, object.length));
    }
    TypeInfo itemType;
    if (!readBinaryType(itemType.binaryType, "an array's item type") ||
        !readTypeExtras(itemType, "an array's item type")) {
        return false;
    }
    if (itemType.binaryType == BinaryType::Primitive) {
        return fail(
            at, fmt::format("array {} holds primitive values; save files hold no such arrays", object.id));
    }
    // The items will follow here without a gap: an array record is refused wherever a value is
    // expected, so no second array can start while this one is open. For an array, layout is an
    // index into itemTypes, not layouts.
    object.first = static_cast<std::uint32_t>(graph_.arrayItems.size());
    object.layout = static_cast<std::uint32_t>(graph_.itemTypes.size());
    graph_.itemTypes.push_back(itemType);
    const std::uint32_t index = static_cast<std::uint32_t>(graph_.objects.size());
    graph_.objects.push_back(object);
    // The length is not compared with the bytes left, as a run of nulls covers many items in a few
    // bytes: five bytes can stand for a million. So nothing is reserved by length, and the frame
    // claims a single byte. An empty array needs no frame.
    if (object.length > 0) {
        if (left() == 0) {
            return fail(pos_, fmt::format("the file ends inside the items of array {}", object.id));
        }
        stack_.push_back(Frame{.object = index,
                               .next = 0,
                               .remaining = static_cast<std::uint32_t>(object.length),
                               .array = true});
        pending_ += 1;
    }
    return true;
}

// Reads the record that holds one member value or array item (any BinaryLibrary records in
// front of it included).
bool Parser::readValueRecord(Place place, const TypeInfo& type, Value& out, std::uint32_t itemsLeft) {
    // Goes round again only after a library record. A nested class comes back with its header and
    // leading primitives read; run finishes it through its frame.
    for (;;) {
        const std::size_t at = pos_;
        std::uint8_t raw = 0;
        if (!readU8(raw, place == Place::Member ? std::string_view("a member value")
                                                : std::string_view("an array item"))) {
            return false;
        }
        out = Value{};
        out.offset = static_cast<std::uint32_t>(at);
        const RecordType record = static_cast<RecordType>(raw);
        const BinaryType binaryType = type.binaryType;
        // These flags decide which records fit the declared type. Object and Untyped take strings,
        // typed primitives and classes; SystemClass and Class take class records; String takes
        // strings; the array types take just nulls and references. The record's class name is not
        // compared with the declared one.
        const bool anyObject = binaryType == BinaryType::Object || binaryType == BinaryType::Untyped;
        const bool classLike =
            anyObject || binaryType == BinaryType::SystemClass || binaryType == BinaryType::Class;

        auto refuse = [&]() {
            return fail(at, fmt::format("a {} record cannot stand for {} of type {}", RecordTypeName(raw),
                                        place == Place::Member ? "a member" : "an array item",
                                        BinaryTypeName(binaryType)));
        };

        switch (record) {
        case RecordType::BinaryLibrary:
            if (!readLibrary(at)) {
                return false;
            }
            continue;
        case RecordType::ObjectNull:
            out.kind = ValueKind::Null;
            out.count = 1;
            return true;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
            if (place != Place::ArrayItem) {
                return refuse();
            }
            std::uint32_t count = 0;
            if (record == RecordType::ObjectNullMultiple256) {
                std::uint8_t small = 0;
                if (!readU8(small, "a run of nulls")) {
                    return false;
                }
                count = small;
            } else {
                std::int32_t big = 0;
                if (!readI32(big, "a run of nulls")) {
                    return false;
                }
                if (big < 0) {
                    return fail(at, fmt::format("a run of {} nulls", big));
                }
                count = static_cast<std::uint32_t>(big);
            }
            // A run must move the array on and may not pass its end: with 3 items left, 3 closes
            // the array, while 0 and 4 are refused. This keeps run's subtraction from wrapping.
            if (count == 0 || count > itemsLeft) {
                return fail(at, fmt::format("a run of {} nulls does not fit the {} items left in the array",
                                            count, itemsLeft));
            }
            out.kind = ValueKind::Null;
            out.count = count;
            return true;
        }
        case RecordType::MemberReference:
            if (binaryType == BinaryType::Primitive) {
                return refuse();
            }
            // The id is stored as it stands, since the object may come later in the file. No step
            // of the parse looks it up, so findObject can return null for it.
            out.kind = ValueKind::Reference;
            return readI32(out.id, "a reference");
        case RecordType::BinaryObjectString: {
            if (!anyObject && binaryType != BinaryType::String) {
                return refuse();
            }
            out.kind = ValueKind::Inline;
            return readStringRecord(at, out.index);
        }
        case RecordType::MemberPrimitiveTyped: {
            if (!anyObject) {
                return refuse();
            }
            PrimitiveType primitive = PrimitiveType::None;
            if (!readPrimitiveType(primitive, "a typed primitive")) {
                return false;
            }
            // readPrimitiveValue sets offset to the value itself; putting it back makes it the
            // start of the record, as for the other records. The value's bytes lie two further on,
            // behind the record byte and the type byte.
            const std::uint32_t offset = out.offset;
            if (!readPrimitiveValue(primitive, out)) {
                return false;
            }
            out.offset = offset;
            return true;
        }
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            if (!classLike) {
                return refuse();
            }
            out.kind = ValueKind::Inline;
            return readClassRecord(record, at, out.index);
        case RecordType::MessageEnd:
            return fail(at, place == Place::Member
                                ? "the message ends before all members of an object were read"
                                : "the message ends before all items of an array were read");
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return fail(at, fmt::format("an array record ({}) stands in place of a value; arrays must be "
                                        "referenced",
                                        RecordTypeName(raw)));
        default:
            return fail(at,
                        fmt::format("{} (record type {}) is not expected here", RecordTypeName(raw), raw));
        }
    }
}

// Builds one of two indexes and finds ids used twice. The table costs a slot per id in the range,
// so it is chosen when the range is at most four times the object count plus 1024: 1000 objects
// may spread over 5024 ids. Wider ranges go to sorted pairs.
bool Parser::buildIdIndex() {
    std::int64_t low = 0;
    std::int64_t high = -1;
    for (const Object& object : graph_.objects) {
        if (high < low) {
            low = high = object.id;
        }
        low = std::min<std::int64_t>(low, object.id);
        high = std::max<std::int64_t>(high, object.id);
    }
    // In 64 bits, so that ids from one end of the 32-bit range to the other do not overflow.
    // Without objects the range is 0 and both indexes stay empty.
    const std::uint64_t range = high >= low ? static_cast<std::uint64_t>(high - low + 1) : 0;
    if (range <= 4 * std::uint64_t{graph_.objects.size()} + 1024) {
        graph_.denseBase = low;
        graph_.denseIndex.assign(range, Graph::kNoObject);
        for (std::uint32_t i = 0; i < graph_.objects.size(); ++i) {
            std::uint32_t& slot = graph_.denseIndex[static_cast<std::size_t>(graph_.objects[i].id - low)];
            if (slot != Graph::kNoObject) {
                return fail(graph_.objects[i].offset,
                            fmt::format("object id {} is used by two records", graph_.objects[i].id));
            }
            slot = i;
        }
        return true;
    }
    graph_.idIndex.reserve(graph_.objects.size());
    for (std::uint32_t i = 0; i < graph_.objects.size(); ++i) {
        graph_.idIndex.emplace_back(graph_.objects[i].id, i);
    }
    // Pairs sort by id and then by index, which puts equal ids side by side with the later record
    // second.
    std::sort(graph_.idIndex.begin(), graph_.idIndex.end());
    for (std::size_t i = 1; i < graph_.idIndex.size(); ++i) {
        if (graph_.idIndex[i].first == graph_.idIndex[i - 1].first) {
            const Object& second = graph_.objects[graph_.idIndex[i].second];
            return fail(second.offset, fmt::format("object id {} is used by two records", second.id));
        }
    }
    return true;
}

// The order counts: findObject needs the id index and findLibrary the sorted libraries, and both
// are called below.
bool Parser::finish() {
    if (!buildIdIndex()) {
        return false;
    }
    std::sort(graph_.libraries.begin(), graph_.libraries.end(),
              [](const Library& a, const Library& b) { return a.id < b.id; });
    for (std::size_t i = 1; i < graph_.libraries.size(); ++i) {
        if (graph_.libraries[i].id == graph_.libraries[i - 1].id) {
            // The sort may swap libraries with equal ids, so the later one in the file is found by
            // its offset.
            return fail(std::max(graph_.libraries[i].offset, graph_.libraries[i - 1].offset),
                        fmt::format("library id {} is declared twice", graph_.libraries[i].id));
        }
    }
    // Libraries may be declared anywhere in the message, so their ids are checked at the end.
    for (const ClassLayout& layout : graph_.layouts) {
        if (!layout.system && graph_.findLibrary(layout.libraryId) == nullptr) {
            return fail(layout.offset, fmt::format("class {} names library {}, which is not declared",
                                                   layout.name, layout.libraryId));
        }
        for (const MemberInfo& member : graph_.membersOf(layout)) {
            if (member.type.binaryType == BinaryType::Class &&
                graph_.findLibrary(member.type.libraryId) == nullptr) {
                return fail(layout.offset,
                            fmt::format("member {} of class {} names library {}, which is not declared",
                                        member.name, layout.name, member.type.libraryId));
            }
        }
    }
    for (const Object& object : graph_.objects) {
        if (object.kind == ObjectKind::Array && graph_.itemTypeOf(object).binaryType == BinaryType::Class &&
            graph_.findLibrary(graph_.itemTypeOf(object).libraryId) == nullptr) {
            return fail(object.offset, fmt::format("array {} names library {}, which is not declared",
                                                   object.id, graph_.itemTypeOf(object).libraryId));
        }
    }
    // Just the presence of the root is checked; it may be of any kind, and the caller has to look
    // at that.
    if (graph_.findObject(graph_.rootId) == nullptr) {
        return fail(0, fmt::format("the root object {} is not in the file", graph_.rootId));
    }
    return true;
}

// Each turn of the loop does one step for the innermost open object, or reads a top-level record
// when none is open. A nested object is thus read to its end before its parent goes on, as with
// recursion.
bool Parser::run() {
    // Checked before the reserves below, whose sizes follow from the input's. Offsets are kept in
    // 32 bits, so maxInputBytes has to stay under 2^32.
    if (input_.size() > limits_.maxInputBytes) {
        return fail(0, fmt::format("the file has {} bytes, more than a save file may have ({})",
                                   input_.size(), limits_.maxInputBytes));
    }
    // Empties a graph that was used before. After a later failure it holds whatever had been read
    // up to then.
    graph_ = Graph{};
    graph_.input = input_;
    // Rough sizes from the files this game writes, to avoid regrowing the tables.
    graph_.objects.reserve(input_.size() / 24 + 8);
    graph_.memberValues.reserve(input_.size() / 3 + 8);
    graph_.arrayItems.reserve(input_.size() / 8 + 8);

    std::uint8_t first = 0;
    if (!readU8(first, "the header")) {
        return false;
    }
    if (first != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
        return fail(0, "the file does not start with a stream header");
    }
    std::int32_t headerId = 0;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    if (!readI32(graph_.rootId, "the header") || !readI32(headerId, "the header") ||
        !readI32(major, "the header") || !readI32(minor, "the header")) {
        return false;
    }
    // The version follows the record byte and two ids, at 1 + 4 + 4 = 9. headerId is read just to
    // get past it.
    if (major != 1 || minor != 0) {
        return fail(9, fmt::format("the stream format version is {}.{}, not 1.0", major, minor));
    }

    for (;;) {
        if (!stack_.empty()) {
            Frame& frame = stack_.back();
            if (frame.remaining == 0) {
                if (frame.array) {
                    // An array gives back the one byte it claimed; a class has given its bytes
                    // back member by member.
                    pending_ -= 1;
                }
                stack_.pop_back();
                continue;
            }
            const std::uint32_t objectIndex = frame.object;
            if (frame.array) {
                const std::uint32_t itemsLeft = frame.remaining;
                const std::size_t frameIndex = stack_.size() - 1;
                const TypeInfo itemType = graph_.itemTypeOf(graph_.objects[objectIndex]);
                Value value{};
                if (!readValueRecord(Place::ArrayItem, itemType, value, itemsLeft)) {
                    return false;
                }
                // The item may have pushed a frame of its own (and moved the stack).
                stack_[frameIndex].remaining -= value.kind == ValueKind::Null ? value.count : 1;
                // A nested object's own members go to memberValues, so appending its entry after
                // the call keeps the items in order.
                graph_.arrayItems.push_back(value);
                graph_.objects[objectIndex].count += 1;
                continue;
            }
            const Object& object = graph_.objects[objectIndex];
            const ClassLayout& layout = graph_.layouts[object.layout];
            TypeInfo type;
            if (layout.typed) {
                // A run of primitive members is read in one go: reading them cannot move the tables.
                const MemberInfo* infos = graph_.members.data() + layout.firstMember;
                Value* slots = graph_.memberValues.data() + object.first;
                // Primitive members have no record byte; their values stand bare in the stream.
                // Those left over from the prefix come here: the ones behind another kind of
                // member, and Char and Decimal.
                while (frame.remaining > 0 && infos[frame.next].type.binaryType == BinaryType::Primitive) {
                    const std::uint32_t position = frame.next++;
                    frame.remaining -= 1;
                    pending_ -= 1;
                    if (!readPrimitiveValue(infos[position].type.primitive, slots[position])) {
                        return false;
                    }
                }
                // The run may have ended the object; the next turn then pops its frame, and
                // infos[frame.next] would be past its members.
                if (frame.remaining == 0) {
                    continue;
                }
                type = infos[frame.next].type;
            }
            // The slot and the counters are settled before the read. A nested object may move the
            // stack, and when its frame is popped this one must already stand at the next member.
            // pending_ has to drop first too, as the byte it held for this member is the one about
            // to be read.
            const std::uint32_t slot = object.first + frame.next;
            frame.next += 1;
            frame.remaining -= 1;
            pending_ -= 1;
            // The record may be a nested class, which grows the tables: no references past here.
            Value value{};
            if (!readValueRecord(Place::Member, type, value, 1)) {
                return false;
            }
            graph_.memberValues[slot] = value;
            continue;
        }

        const std::size_t at = pos_;
        std::uint8_t raw = 0;
        if (!readU8(raw, "the message (no MessageEnd record)")) {
            return false;
        }
        const RecordType record = static_cast<RecordType>(raw);
        std::uint32_t ignored = 0;
        switch (record) {
        case RecordType::MessageEnd:
            // Reached with no frame open, so every object is complete. Bytes behind this record
            // are left unread.
            return finish();
        case RecordType::BinaryLibrary:
            if (!readLibrary(at)) {
                return false;
            }
            break;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            if (!readClassRecord(record, at, ignored)) {
                return false;
            }
            break;
        case RecordType::BinaryObjectString:
            if (!readStringRecord(at, ignored)) {
                return false;
            }
            break;
        case RecordType::BinaryArray:
            if (!readArrayRecord(at)) {
                return false;
            }
            break;
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
        case RecordType::MethodCall:
        case RecordType::MethodReturn:
            return fail(at, fmt::format("{} records are not used by save files", RecordTypeName(raw)));
        default:
            return fail(at,
                        fmt::format("{} (record type {}) is not expected here", RecordTypeName(raw), raw));
        }
    }
}

} // namespace

bool ParseGraph(std::span<const std::uint8_t> input, Graph& graph, std::string& error,
                const ParseLimits& limits) {
    // graph may be used when this returns true; error is written on failure alone and keeps its
    // old text otherwise.
    Parser parser(input, graph, error, limits);
    return parser.run();
}

} // namespace save::nrbf
