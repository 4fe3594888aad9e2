#include "state/canonical_reader.h"

#include <bit>
#include <cstring>
#include <new>
#include <type_traits>

#include "state/nrbf_format.h"
#include "state/nrbf_graph.h"
#include "state/record_members.h"
#include "state/save_layout.h"

namespace save {

namespace {

using nrbf::BinaryType;
using nrbf::RecordType;
using schema::ClassId;

// Reads a file back the way GraphWriter (save_writer.cpp) wrote it, step for step: the same
// object ids from the same counter, the same record kinds, the same breadth-first order. Every
// byte of structure is compared with what the writer would have written for the values read so
// far, so whatever it accepts is exactly SerializePlayerData of its result, a file the general
// reader reads as the same record. At the first difference it declines, and the general reader
// takes the file. It allocates only in step with the bytes it has read.
class CanonicalReader {
public:
    explicit CanonicalReader(std::span<const std::uint8_t> input) : in_(input) {
        // One queued object per reference, and a reference with its object takes 14 bytes or more.
        queue_.reserve(input.size() / 14 + 8);
    }

    bool read(PlayerData& out);

private:
    using ReadObject = bool (*)(CanonicalReader& reader, std::int32_t id, void* destination);
    struct PendingObject {
        ReadObject readObject;
        void* destination; // the record, or the vector of a list or array
        std::int32_t id;
    };
    template <auto Method>
    static bool Call(CanonicalReader& reader, std::int32_t id, void* destination) {
        return (reader.*Method)(id, destination);
    }

    std::size_t left() const { return in_.size() - pos_; }
    std::int32_t newId() { return nextId_++; }

    bool u8(std::uint8_t expected) {
        if (pos_ >= in_.size() || in_[pos_] != expected) {
            return false;
        }
        ++pos_;
        return true;
    }
    bool record(RecordType type) { return u8(static_cast<std::uint8_t>(type)); }
    bool i32(std::int32_t& out) {
        if (left() < 4) {
            return false;
        }
        const std::uint8_t* p = in_.data() + pos_;
        out = static_cast<std::int32_t>(std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) |
                                        (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24));
        pos_ += 4;
        return true;
    }
    bool expect(std::int32_t expected) {
        std::int32_t value = 0;
        return i32(value) && value == expected;
    }

    // A length-prefixed UTF-8 text with its length in the fewest bytes, as the writer puts it.
    bool text(std::string_view& out) {
        std::uint32_t length = 0;
        std::size_t used = 0;
        for (;; ++used) {
            if (used == 5 || pos_ + used >= in_.size()) {
                return false;
            }
            const std::uint8_t byte = in_[pos_ + used];
            if (used == 4 && byte > 0x07) {
                return false; // past 2^31
            }
            length |= std::uint32_t{byte & 0x7Fu} << (7 * used);
            if ((byte & 0x80) == 0) {
                if (byte == 0 && used > 0) {
                    return false; // a longer prefix than the length needs
                }
                break;
            }
        }
        pos_ += used + 1;
        if (length > left()) {
            return false;
        }
        out = {reinterpret_cast<const char*>(in_.data() + pos_), length};
        if (!nrbf::IsValidUtf8(out)) {
            return false;
        }
        pos_ += length;
        return true;
    }

    bool classHeader(ClassId id, std::int32_t objectId) {
        std::int32_t& metadata = metadataId_[static_cast<std::size_t>(id)];
        if (metadata != 0) {
            return record(RecordType::ClassWithId) && expect(objectId) && expect(metadata);
        }
        metadata = objectId;
        if (!record(schema::IsSystemClass(id) ? RecordType::SystemClassWithMembersAndTypes
                                              : RecordType::ClassWithMembersAndTypes) ||
            !expect(objectId)) {
            return false;
        }
        const std::vector<std::uint8_t>& layout = LayoutBytes(id);
        if (left() < layout.size() || std::memcmp(in_.data() + pos_, layout.data(), layout.size()) != 0) {
            return false;
        }
        pos_ += layout.size();
        return true;
    }

    // One member value, by the member's type.
    bool member(std::int32_t& out) { return i32(out); }
    bool member(float& out) {
        std::int32_t raw = 0;
        if (!i32(raw)) {
            return false;
        }
        out = std::bit_cast<float>(raw);
        return true;
    }
    bool member(bool& out) {
        if (pos_ >= in_.size() || in_[pos_] > 1) {
            return false; // the writer writes 0 or 1
        }
        out = in_[pos_++] != 0;
        return true;
    }
    bool member(std::optional<std::string>& out) {
        if (record(RecordType::ObjectNull)) {
            out.reset();
            return true;
        }
        std::string_view value;
        if (!record(RecordType::BinaryObjectString) || !expect(newId()) || !text(value)) {
            return false;
        }
        out.emplace(value);
        return true;
    }
    template <typename E>
    requires std::is_enum_v<E>
    bool member(E& out) {
        std::int32_t value = 0;
        if (!classHeader(EnumMembers<E>::classId, -newId()) || !i32(value) || value < 0 ||
            value >= EnumMembers<E>::count) {
            return false;
        }
        out = static_cast<E>(value);
        return true;
    }
    template <typename T>
    bool member(std::optional<std::vector<T>>& out) {
        if (record(RecordType::ObjectNull)) {
            out.reset();
            return true;
        }
        const std::int32_t id = newId();
        if (!record(RecordType::MemberReference) || !expect(id)) {
            return false;
        }
        out.emplace();
        queue_.push_back(PendingObject{&Call<&CanonicalReader::readList<T>>, &*out, id});
        return true;
    }

    template <typename Record>
    bool readRecord(std::int32_t id, void* destination) {
        Record& out = *static_cast<Record*>(destination);
        bool ok = classHeader(RecordMembers<Record>::classId, id);
        ForEachMember<Record>([&](const auto& binding) { ok = ok && member(out.*binding.pointer); });
        return ok;
    }

    template <typename T>
    bool readList(std::int32_t id, void* destination);
    template <typename T>
    bool readArray(std::int32_t id, void* destination);

    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
    std::int32_t nextId_ = 1;
    std::int32_t metadataId_[10] = {};
    std::int32_t emptyArrayId_[10] = {};
    std::vector<PendingObject> queue_;
};

template <typename T>
bool CanonicalReader::readList(std::int32_t id, void* destination) {
    std::vector<T>& items = *static_cast<std::vector<T>*>(destination);
    std::int32_t arrayId = 0;
    std::int32_t size = 0;
    if (!classHeader(RecordMembers<T>::listClassId, id) || !record(RecordType::MemberReference) ||
        !i32(arrayId) || !i32(size) || !expect(size)) { // _version: one change per append
        return false;
    }
    // Each item takes a reference and a record of at least nine bytes, so a size the file cannot
    // hold is refused before anything is allocated for it.
    if (size < 0 || static_cast<std::size_t>(size) > in_.size() / 14) {
        return false;
    }
    if (size == 0) {
        std::int32_t& shared = emptyArrayId_[static_cast<std::size_t>(RecordMembers<T>::classId)];
        if (shared == 0) {
            shared = newId();
            queue_.push_back(PendingObject{&Call<&CanonicalReader::readArray<T>>, &items, shared});
        }
        return arrayId == shared;
    }
    if (arrayId != newId()) {
        return false;
    }
    items.resize(static_cast<std::size_t>(size));
    queue_.push_back(PendingObject{&Call<&CanonicalReader::readArray<T>>, &items, arrayId});
    return true;
}

template <typename T>
bool CanonicalReader::readArray(std::int32_t id, void* destination) {
    std::vector<T>& items = *static_cast<std::vector<T>*>(destination);
    const std::int32_t capacity = AppendedCapacity(items.size());
    std::string_view element;
    if (!record(RecordType::BinaryArray) || !expect(id) ||
        !u8(static_cast<std::uint8_t>(nrbf::BinaryArrayType::Single)) || !expect(1) || !expect(capacity) ||
        !u8(static_cast<std::uint8_t>(BinaryType::Class)) || !text(element) ||
        element != schema::ClassName(RecordMembers<T>::classId) || !expect(kGameLibraryId)) {
        return false;
    }
    for (T& item : items) {
        const std::int32_t itemId = newId();
        if (!record(RecordType::MemberReference) || !expect(itemId)) {
            return false;
        }
        queue_.push_back(PendingObject{&Call<&CanonicalReader::readRecord<T>>, &item, itemId});
    }
    const std::int32_t nulls = capacity - static_cast<std::int32_t>(items.size());
    if (nulls == 1) {
        return record(RecordType::ObjectNull);
    }
    if (nulls > 1 && nulls < 256) {
        return record(RecordType::ObjectNullMultiple256) && u8(static_cast<std::uint8_t>(nulls));
    }
    if (nulls >= 256) {
        return record(RecordType::ObjectNullMultiple) && expect(nulls);
    }
    return true;
}

bool CanonicalReader::read(PlayerData& out) {
    if (in_.size() > kMaxSaveFileBytes) {
        return false;
    }
    std::string_view library;
    if (!record(RecordType::SerializedStreamHeader) || !expect(newId()) || !expect(-1) || !expect(1) ||
        !expect(0) || !record(RecordType::BinaryLibrary) || !expect(newId()) || !text(library) ||
        library != schema::kGameLibrary) {
        return false;
    }
    if (!readRecord<PlayerData>(kRootId, &out)) {
        return false;
    }
    for (std::size_t next = 0; next < queue_.size(); ++next) {
        const PendingObject object = queue_[next]; // copied: the queue grows below
        if (!object.readObject(*this, object.id, object.destination)) {
            return false;
        }
    }
    return record(RecordType::MessageEnd); // bytes after it are ignored, as the runtime does
}

} // namespace

std::optional<PlayerData> ReadCanonicalPlayerData(std::span<const std::uint8_t> bytes) {
    try {
        PlayerData data;
        CanonicalReader reader(bytes);
        if (reader.read(data)) {
            return data;
        }
    } catch (const std::bad_alloc&) {
        // The general reader says so.
    }
    return std::nullopt;
}

} // namespace save
