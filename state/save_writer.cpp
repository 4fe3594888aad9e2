/*
 * Encodes a PlayerData record as a save file in .NET's binary serialization format.
 * SerializePlayerData estimates the size and runs a GraphWriter, which writes the stream header,
 * the library and the root record, then drains a queue of lists, arrays and records that were
 * referenced but not yet written. Object ids come from one counter, and an object gets its id when
 * it is referenced, before its record exists. Class layouts are built once from the schema tables
 * and written in full at a class's first use. Output over the size limit is dropped and comes back
 * as an empty vector.
 */
#include <algorithm>
#include <bit>
#include <new>
#include <type_traits>

#include <fmt/format.h>

#include "state/nrbf_format.h"
#include "state/nrbf_graph.h"
#include "state/record_members.h"
#include "state/save_file.h"
#include "state/save_layout.h"
#include "state/save_schema.h"

namespace save {

namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;
using schema::ClassId;
using schema::FieldKind;

class ByteWriter {
public:
    explicit ByteWriter(std::size_t reserve) { bytes_.reserve(reserve); }

    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void record(RecordType type) { u8(static_cast<std::uint8_t>(type)); }

    // Shifts instead of copying memory, so the bytes come out little-endian on any host: 1 becomes
    // 01 00 00 00 and -1 becomes FF FF FF FF.
    void i32(std::int32_t value) {
        const auto raw = static_cast<std::uint32_t>(value);
        const std::uint8_t le[4] = {static_cast<std::uint8_t>(raw), static_cast<std::uint8_t>(raw >> 8),
                                    static_cast<std::uint8_t>(raw >> 16),
                                    static_cast<std::uint8_t>(raw >> 24)};
        raw_bytes(le, 4);
    }

    void f32(float value) { i32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value))); }
    void boolean(bool value) { u8(value ? 1 : 0); }

    // Length-prefixed UTF-8; the caller makes sure the text is valid UTF-8.
    void lps(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        // The length goes out seven bits at a time, lowest first, with the top bit set while more
        // follow. 300 gives AC 02: 300 | 0x80 truncates to AC, and 300 >> 7 is 2, which ends the
        // loop.
        while (length >= 0x80) {
            u8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        u8(static_cast<std::uint8_t>(length));
        raw_bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }

    void raw_bytes(const std::uint8_t* data, std::size_t size) {
        bytes_.insert(bytes_.end(), data, data + size);
    }

    std::size_t size() const { return bytes_.size(); }
    // Moves the buffer out, so this has to be the last use of the writer.
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// The text as the runtime would store it: each ill-formed UTF-8 sequence becomes U+FFFD (the
// runtime's strings cannot hold such bytes; its encoder writes a replacement character).
std::string RepairUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t i = 0;
    while (i < text.size()) {
        // Take the longest well-formed prefix of up to four bytes.
        std::size_t length = 0;
        // The first length that validates is one whole character: for a two-byte one, n = 1 fails
        // and n = 2 passes. The bound on i + n stops a truncated character at the end from being
        // read past the text.
        for (std::size_t n = 1; n <= 4 && i + n <= text.size(); ++n) {
            if (nrbf::IsValidUtf8(text.substr(i, n))) {
                length = n;
                break;
            }
        }
        if (length == 0) {
            // One replacement per rejected byte, after which the scan resumes at the next byte: A,
            // FF, FE, B turns into A, two U+FFFD and B. A replacement takes three bytes, so the
            // result can be longer than the input.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

// The rest of a class record after its object id: name, members, member types, library. Built
// once per class from the schema tables.
std::vector<std::uint8_t> BuildLayout(ClassId id) {
    ByteWriter out(512);
    const auto fields = schema::FieldsOf(id);
    out.lps(schema::ClassName(id));
    out.i32(static_cast<std::int32_t>(fields.size()));
    // The format wants three runs in the same member order: the names, one type byte per member,
    // then the extra type data. That is why the table is walked three times.
    for (const auto& field : fields) {
        out.lps(field.name);
    }
    for (const auto& field : fields) {
        BinaryType type = BinaryType::Primitive;
        switch (field.kind) {
        case FieldKind::Int32:
        case FieldKind::Single:
        case FieldKind::Boolean:
            type = BinaryType::Primitive;
            break;
        case FieldKind::String:
            type = BinaryType::String;
            break;
        case FieldKind::List:
            type = BinaryType::SystemClass;
            break;
        case FieldKind::Enum:
        case FieldKind::Items:
            type = BinaryType::Class;
            break;
        }
        out.u8(static_cast<std::uint8_t>(type));
    }
    // A primitive adds its type code, a list its class name, and an enum or item array a name plus
    // the library id. A string adds nothing; even a filler byte would shift everything after it.
    for (const auto& field : fields) {
        switch (field.kind) {
        case FieldKind::Int32:
            out.u8(static_cast<std::uint8_t>(PrimitiveType::Int32));
            break;
        case FieldKind::Single:
            out.u8(static_cast<std::uint8_t>(PrimitiveType::Single));
            break;
        case FieldKind::Boolean:
            out.u8(static_cast<std::uint8_t>(PrimitiveType::Boolean));
            break;
        case FieldKind::String:
            break;
        case FieldKind::List:
            out.lps(schema::ClassName(field.target));
            break;
        case FieldKind::Enum:
            out.lps(schema::ClassName(field.target));
            out.i32(kGameLibraryId);
            break;
        case FieldKind::Items:
            out.lps(schema::ArrayTypeName(field.target));
            out.i32(kGameLibraryId);
            break;
        }
    }
    // The record type chosen in classHeader has to agree with this test: a system class record
    // ends without a library id, the other kind ends with one.
    if (!schema::IsSystemClass(id)) {
        out.i32(kGameLibraryId);
    }
    return out.take();
}

} // namespace

const std::vector<std::uint8_t>& LayoutBytes(ClassId id) {
    // Indexed by ClassId, so the entries must keep the enum's order, with the empty one standing
    // for Unknown. Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::uint8_t> layouts[] = {
        {},
        BuildLayout(ClassId::PlayerData),
        BuildLayout(ClassId::Map),
        BuildLayout(ClassId::Level),
        BuildLayout(ClassId::PlayerFarmer),
        BuildLayout(ClassId::ControlsType),
        BuildLayout(ClassId::Quality),
        BuildLayout(ClassId::ListOfPlayerFarmer),
        BuildLayout(ClassId::ListOfMap),
        BuildLayout(ClassId::ListOfLevel),
    };
    return layouts[static_cast<std::size_t>(id)];
}

// Doubles from 4, as a list filled by appends does: 1 to 4 items give 4, 5 give 8 and 9 give 16.
// An empty list has capacity 0.
std::int32_t AppendedCapacity(std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::int64_t capacity = 4;
    while (capacity < static_cast<std::int64_t>(size)) {
        capacity *= 2;
    }
    return static_cast<std::int32_t>(capacity);
}

namespace {

class GraphWriter {
public:
    // `reserve`: the expected size of the file in bytes.
    explicit GraphWriter(std::size_t reserve) : out_(reserve) { queue_.reserve(reserve / 20); }

    // Empty when the file would be larger than kMaxSaveFileBytes.
    std::vector<std::uint8_t> write(const PlayerData& data);

private:
    // An object referenced by a member or an array item and written later, breadth first.
    using WriteObject = void (*)(GraphWriter& writer, std::int32_t id, const void* source);
    // The source pointer leads into the caller's PlayerData, which must therefore stay unchanged
    // until write() returns.
    struct PendingObject {
        WriteObject writeObject;
        const void* source; // the record, or the vector of a list or array
        std::int32_t id;
    };
    // A plain function pointer for a member function: half the size of a member pointer, which
    // keeps the queue of a large record small.
    template <auto Method>
    static void Call(GraphWriter& writer, std::int32_t id, const void* source) {
        (writer.*Method)(id, source);
    }

    std::int32_t newId() { return nextId_++; }

    // A class record: the full layout the first time the class appears, ClassWithId afterwards.
    void classHeader(ClassId id, std::int32_t objectId) {
        // Zero means the class has not been written yet; ids start at 1, so no real id is mistaken
        // for it. If the first Map has id 9, its record carries the layout, and later Maps carry
        // their own id followed by 9.
        std::int32_t& metadata = metadataId_[static_cast<std::size_t>(id)];
        if (metadata != 0) {
            out_.record(RecordType::ClassWithId);
            out_.i32(objectId);
            out_.i32(metadata);
            return;
        }
        metadata = objectId;
        out_.record(schema::IsSystemClass(id) ? RecordType::SystemClassWithMembersAndTypes
                                              : RecordType::ClassWithMembersAndTypes);
        out_.i32(objectId);
        const auto& layout = LayoutBytes(id);
        out_.raw_bytes(layout.data(), layout.size());
    }

    // Fixes the object's id now and leaves its record to the queue, so the reference precedes the
    // object in the file.
    void reference(WriteObject writeObject, const void* source) {
        const std::int32_t id = newId();
        queue_.push_back(PendingObject{writeObject, source, id});
        out_.record(RecordType::MemberReference);
        out_.i32(id);
    }

    // One member value, by the member's type.
    void member(std::int32_t value) { out_.i32(value); }
    void member(float value) { out_.f32(value); }
    void member(bool value) { out_.boolean(value); }

    void member(const std::optional<std::string>& text) {
        if (!text) {
            out_.record(RecordType::ObjectNull);
            return;
        }
        if (text->size() > kMaxSaveFileBytes) {
            tooBig_ = true; // not copied only to be dropped
            return;
        }
        // Strings are written in place, not queued, but take their id from the same counter. An
        // empty string lands here with length 0 and so stays distinct from a null one.
        out_.record(RecordType::BinaryObjectString);
        out_.i32(newId());
        if (nrbf::IsValidUtf8(*text)) {
            out_.lps(*text);
        } else {
            out_.lps(RepairUtf8(*text));
        }
    }

    // The first value's negated id becomes the enum's metadata id, so later values of that enum
    // refer to a negative number. It is still nonzero, which is what classHeader tests.
    template <typename E>
    requires std::is_enum_v<E>
    void member(E value) {
        // Enum values are boxed value types, written in place with the counter negated.
        classHeader(EnumMembers<E>::classId, -newId());
        out_.i32(static_cast<std::int32_t>(value));
    }

    template <typename T>
    void member(const std::optional<std::vector<T>>& list) {
        if (!list) {
            out_.record(RecordType::ObjectNull);
            return;
        }
        reference(&Call<&GraphWriter::writeList<T>>, &*list);
    }

    // Values carry no names, so ForEachMember has to visit the members in the order in which the
    // class layout lists them.
    template <typename Record>
    void writeRecord(std::int32_t id, const void* source) {
        const Record& record = *static_cast<const Record*>(source);
        classHeader(RecordMembers<Record>::classId, id);
        ForEachMember<Record>([&](const auto& binding) { member(record.*binding.pointer); });
    }

    template <typename T>
    void writeList(std::int32_t id, const void* source);
    template <typename T>
    void writeArray(std::int32_t id, const void* source);

    // Picks the record by run length: one null needs no count, 2 to 255 fit a count byte, and
    // longer runs take a 32-bit count. Zero writes nothing.
    void nulls(std::int32_t count) {
        if (count == 1) {
            out_.record(RecordType::ObjectNull);
        } else if (count > 1 && count < 256) {
            out_.record(RecordType::ObjectNullMultiple256);
            out_.u8(static_cast<std::uint8_t>(count));
        } else if (count >= 256) {
            out_.record(RecordType::ObjectNullMultiple);
            out_.i32(count);
        }
    }

    ByteWriter out_;
    std::int32_t nextId_ = 1;
    // Indexed by ClassId, with one slot for each of its ten values; a new class needs both arrays
    // enlarged.
    std::int32_t metadataId_[10] = {};
    // The runtime's lists share one empty array per element type; its id once referenced, by the
    // element's class.
    std::int32_t emptyArrayId_[10] = {};
    std::vector<PendingObject> queue_;
    bool tooBig_ = false;
};

template <typename T>
void GraphWriter::writeList(std::int32_t id, const void* source) {
    const std::vector<T>& items = *static_cast<const std::vector<T>*>(source);
    classHeader(RecordMembers<T>::listClassId, id);
    if (items.empty()) {
        std::int32_t& shared = emptyArrayId_[static_cast<std::size_t>(RecordMembers<T>::classId)];
        // The first empty list of an element type queues the array, and later ones point to the
        // same id. Any empty vector serves as its source, as writeArray then writes capacity 0 and
        // no items.
        if (shared == 0) {
            shared = newId();
            queue_.push_back(PendingObject{&Call<&GraphWriter::writeArray<T>>, &items, shared});
        }
        out_.record(RecordType::MemberReference);
        out_.i32(shared);
    } else {
        reference(&Call<&GraphWriter::writeArray<T>>, &items);
    }
    const auto size = static_cast<std::int32_t>(items.size());
    out_.i32(size); // _size
    out_.i32(size); // _version: one change per append
}

template <typename T>
void GraphWriter::writeArray(std::int32_t id, const void* source) {
    const std::vector<T>& items = *static_cast<const std::vector<T>*>(source);
    const std::int32_t capacity = AppendedCapacity(items.size());
    out_.record(RecordType::BinaryArray);
    out_.i32(id);
    out_.u8(static_cast<std::uint8_t>(nrbf::BinaryArrayType::Single));
    out_.i32(1); // rank
    out_.i32(capacity);
    out_.u8(static_cast<std::uint8_t>(BinaryType::Class));
    out_.lps(schema::ClassName(RecordMembers<T>::classId));
    out_.i32(kGameLibraryId);
    for (const T& item : items) {
        reference(&Call<&GraphWriter::writeRecord<T>>, &item);
    }
    // Fills the unused capacity: five items have capacity 8, so three nulls follow as a single
    // ObjectNullMultiple256 record with count 3.
    nulls(capacity - static_cast<std::int32_t>(items.size()));
}

std::vector<std::uint8_t> GraphWriter::write(const PlayerData& data) {
    out_.record(RecordType::SerializedStreamHeader);
    // This newId() call gives 1 and the one for the library gives 2. kRootId and kGameLibraryId
    // have to equal those values, so no id may be taken before or between them.
    out_.i32(newId()); // root id
    out_.i32(-1);      // header id
    out_.i32(1);       // major version
    out_.i32(0);       // minor version

    out_.record(RecordType::BinaryLibrary);
    out_.i32(newId());
    out_.lps(schema::kGameLibrary);

    writeRecord<PlayerData>(kRootId, &data);
    // Written objects append their own references, and the loop ends once next catches up with the
    // queue. Testing the size before each object stops an oversized record early instead of
    // encoding all of it.
    for (std::size_t next = 0; next < queue_.size(); ++next) {
        if (tooBig_ || out_.size() > kMaxSaveFileBytes) {
            return {};
        }
        const PendingObject object = queue_[next]; // copied: the queue grows below
        object.writeObject(*this, object.id, object.source);
    }
    out_.record(RecordType::MessageEnd);
    // Tested again because the last object and the end marker were written after the loop's last
    // check.
    if (tooBig_ || out_.size() > kMaxSaveFileBytes) {
        return {};
    }
    return out_.take();
}

// Serves just to reserve memory, so a poor guess costs reallocation or spare space and leaves the
// output the same. Ten farmers and no maps give 2048 + 480 = 2528 bytes.
std::size_t EstimateSize(const PlayerData& data) {
    std::size_t size = 2048;
    if (data.farmers) {
        size += data.farmers->size() * 48;
    }
    if (data.maps) {
        for (const Map& map : *data.maps) {
            size += 96 + (map.mapName ? map.mapName->size() : 0) +
                    (map.mapDescription ? map.mapDescription->size() : 0);
            if (map.routes) {
                size += map.routes->size() * 24 + 64;
            }
        }
    }
    return size;
}

} // namespace

// A successful write holds at least the stream header, so an empty result always means failure.
// The error pointer may be null and its text is left alone on success. Exceptions other than
// bad_alloc reach the caller.
std::vector<std::uint8_t> SerializePlayerData(const PlayerData& data, std::string* error) {
    try {
        GraphWriter writer(std::min(EstimateSize(data), kMaxSaveFileBytes));
        std::vector<std::uint8_t> bytes = writer.write(data);
        if (bytes.empty() && error != nullptr) {
            *error = fmt::format("the record needs more than the {} MiB a save file may hold "
                                 "({} maps, {} farmers)",
                                 kMaxSaveFileBytes >> 20, data.maps ? data.maps->size() : 0,
                                 data.farmers ? data.farmers->size() : 0);
        }
        return bytes;
    } catch (const std::bad_alloc&) {
        if (error != nullptr) {
            *error = "not enough memory to encode the record";
        }
        return {};
    }
}

} // namespace save
