#include <algorithm>
#include <bit>
#include <new>

#include <fmt/format.h>

#include "state/nrbf_format.h"
#include "state/nrbf_graph.h"
#include "state/save_file.h"
#include "state/save_schema.h"

namespace save {

namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;
using schema::ClassId;
using schema::FieldKind;

// The .NET serialiser numbers objects and libraries from one counter in the order it meets them;
// with PlayerData as the root, the game's library is always the second id.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kGameLibraryId = 2;

class ByteWriter {
public:
    explicit ByteWriter(std::size_t reserve) { bytes_.reserve(reserve); }

    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void record(RecordType type) { u8(static_cast<std::uint8_t>(type)); }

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
        for (std::size_t n = 1; n <= 4 && i + n <= text.size(); ++n) {
            if (nrbf::IsValidUtf8(text.substr(i, n))) {
                length = n;
                break;
            }
        }
        if (length == 0) {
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
    if (!schema::IsSystemClass(id)) {
        out.i32(kGameLibraryId);
    }
    return out.take();
}

const std::vector<std::uint8_t>& LayoutBytes(ClassId id) {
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

// Capacity of a list filled by appending one item at a time: 0, then 4, doubling when full.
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

enum class Pending : std::uint8_t {
    FarmerList,
    MapList,
    LevelList,
    FarmerArray,
    MapArray,
    LevelArray,
    Farmer,
    Map,
    Level,
};

struct PendingObject {
    Pending kind;
    std::int32_t id;
    const void* source; // the vector (lists, arrays) or the element
};

class GraphWriter {
public:
    explicit GraphWriter(std::size_t reserve) : out_(reserve) {}

    // Empty when the file would be larger than kMaxSaveFileBytes.
    std::vector<std::uint8_t> write(const PlayerData& data);

private:
    std::int32_t newId() { return nextId_++; }

    // A class record: the full layout the first time the class appears, ClassWithId afterwards.
    void classHeader(ClassId id, std::int32_t objectId) {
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

    void string(const std::optional<std::string>& text) {
        if (!text) {
            out_.record(RecordType::ObjectNull);
            return;
        }
        if (text->size() > kMaxSaveFileBytes) {
            tooBig_ = true; // not copied only to be dropped
            return;
        }
        out_.record(RecordType::BinaryObjectString);
        out_.i32(newId());
        if (nrbf::IsValidUtf8(*text)) {
            out_.lps(*text);
        } else {
            out_.lps(RepairUtf8(*text));
        }
    }

    void enumValue(ClassId id, std::int32_t value) {
        // Enum values are boxed value types, written in place with the counter negated.
        classHeader(id, -newId());
        out_.i32(value);
    }

    // A reference member to an object written later, breadth first.
    void reference(Pending kind, const void* source) {
        const std::int32_t id = newId();
        queue_.push_back(PendingObject{kind, id, source});
        out_.record(RecordType::MemberReference);
        out_.i32(id);
    }

    template <typename T>
    void listMember(const std::optional<std::vector<T>>& list, Pending kind) {
        if (!list) {
            out_.record(RecordType::ObjectNull);
            return;
        }
        reference(kind, &*list);
    }

    template <typename T>
    void list(ClassId id, Pending arrayKind, std::int32_t objectId, const std::vector<T>& items);
    template <typename T>
    void array(ClassId element, Pending itemKind, std::int32_t objectId, const std::vector<T>& items);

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

    void root(const PlayerData& data);
    void farmer(std::int32_t id, const PlayerFarmer& farmer);
    void map(std::int32_t id, const Map& map);
    void level(std::int32_t id, const Level& level);

    ByteWriter out_;
    std::int32_t nextId_ = 1;
    std::int32_t metadataId_[10] = {};
    // The runtime's lists share one empty array per element type; its id once referenced.
    std::int32_t emptyArrayId_[3] = {};
    std::vector<PendingObject> queue_;
    bool tooBig_ = false;
};

template <typename T>
void GraphWriter::list(ClassId id, Pending arrayKind, std::int32_t objectId, const std::vector<T>& items) {
    classHeader(id, objectId);
    const std::size_t slot =
        static_cast<std::size_t>(arrayKind) - static_cast<std::size_t>(Pending::FarmerArray);
    if (items.empty()) {
        std::int32_t& shared = emptyArrayId_[slot];
        if (shared == 0) {
            shared = newId();
            queue_.push_back(PendingObject{arrayKind, shared, &items});
        }
        out_.record(RecordType::MemberReference);
        out_.i32(shared);
    } else {
        reference(arrayKind, &items);
    }
    const auto size = static_cast<std::int32_t>(items.size());
    out_.i32(size); // _size
    out_.i32(size); // _version: one change per append
}

template <typename T>
void GraphWriter::array(ClassId element, Pending itemKind, std::int32_t objectId,
                        const std::vector<T>& items) {
    const std::int32_t capacity = AppendedCapacity(items.size());
    out_.record(RecordType::BinaryArray);
    out_.i32(objectId);
    out_.u8(static_cast<std::uint8_t>(nrbf::BinaryArrayType::Single));
    out_.i32(1); // rank
    out_.i32(capacity);
    out_.u8(static_cast<std::uint8_t>(BinaryType::Class));
    out_.lps(schema::ClassName(element));
    out_.i32(kGameLibraryId);
    for (const T& item : items) {
        reference(itemKind, &item);
    }
    nulls(capacity - static_cast<std::int32_t>(items.size()));
}

void GraphWriter::root(const PlayerData& data) {
    classHeader(ClassId::PlayerData, kRootId);
    out_.f32(data.playerCash);
    out_.i32(data.currentPlayerLevel);
    out_.i32(data.rateUS);
    out_.i32(data.playerExperience);
    string(data.playerName);
    out_.f32(data.totalCashEarned);
    out_.f32(data.totalCashSpend);
    out_.i32(data.routeCompleted);
    out_.i32(data.regionsUnlocked);
    listMember(data.farmers, Pending::FarmerList);
    out_.i32(data.currentlySelectedFarmer);
    listMember(data.maps, Pending::MapList);
    out_.i32(data.currentlySelectedMap);
    out_.i32(data.giftCounter);
    out_.i32(data.maxGifts);
    out_.i32(data.luckySpinCounter);
    out_.i32(data.maxSpin);
    out_.boolean(data.isCompanyYoutubeClicked);
    out_.boolean(data.isCompanyFacebookClicked);
    out_.boolean(data.isCompanyInstagaramClicked);
    out_.boolean(data.isCompanyTwitterClicked);
    out_.boolean(data.isCompanyLinkedInClicked);
    out_.boolean(data.isGameInstagaramClicked);
    out_.i32(data.socialReward);
    out_.boolean(data.isBackgroundMusicOn);
    out_.boolean(data.isSoundFxOn);
    out_.boolean(data.isMirrorOn);
    enumValue(ClassId::ControlsType, static_cast<std::int32_t>(data.controlsType));
    out_.i32(data.buttonControlLayoutIndex);
    out_.i32(data.steeringControlLayoutIndex);
    out_.i32(data.tiltControlLayoutIndex);
    enumValue(ClassId::Quality, static_cast<std::int32_t>(data.quality));
    out_.f32(data.gameVolume);
    out_.f32(data.cameraSensitivity);
}

void GraphWriter::farmer(std::int32_t id, const PlayerFarmer& farmer) {
    classHeader(ClassId::PlayerFarmer, id);
    out_.i32(farmer.id);
    out_.i32(farmer.unlockPrice);
    out_.boolean(farmer.isLocked);
    string(farmer.farmerName);
}

void GraphWriter::map(std::int32_t id, const Map& map) {
    classHeader(ClassId::Map, id);
    out_.i32(map.id);
    out_.boolean(map.isLocked);
    string(map.mapName);
    out_.i32(map.unlockPrice);
    out_.i32(map.levelCompleted);
    string(map.mapDescription);
    listMember(map.routes, Pending::LevelList);
}

void GraphWriter::level(std::int32_t id, const Level& level) {
    classHeader(ClassId::Level, id);
    out_.i32(level.id);
    out_.boolean(level.isLocked);
    out_.i32(level.reward);
    out_.boolean(level.isPlayed);
}

std::vector<std::uint8_t> GraphWriter::write(const PlayerData& data) {
    out_.record(RecordType::SerializedStreamHeader);
    out_.i32(newId()); // root id
    out_.i32(-1);      // header id
    out_.i32(1);       // major version
    out_.i32(0);       // minor version

    out_.record(RecordType::BinaryLibrary);
    out_.i32(newId());
    out_.lps(schema::kGameLibrary);

    root(data);
    for (std::size_t next = 0; next < queue_.size(); ++next) {
        if (tooBig_ || out_.size() > kMaxSaveFileBytes) {
            return {};
        }
        const PendingObject object = queue_[next]; // copied: the queue grows below
        switch (object.kind) {
        case Pending::FarmerList:
            list(ClassId::ListOfPlayerFarmer, Pending::FarmerArray, object.id,
                 *static_cast<const std::vector<PlayerFarmer>*>(object.source));
            break;
        case Pending::MapList:
            list(ClassId::ListOfMap, Pending::MapArray, object.id,
                 *static_cast<const std::vector<Map>*>(object.source));
            break;
        case Pending::LevelList:
            list(ClassId::ListOfLevel, Pending::LevelArray, object.id,
                 *static_cast<const std::vector<Level>*>(object.source));
            break;
        case Pending::FarmerArray:
            array(ClassId::PlayerFarmer, Pending::Farmer, object.id,
                  *static_cast<const std::vector<PlayerFarmer>*>(object.source));
            break;
        case Pending::MapArray:
            array(ClassId::Map, Pending::Map, object.id,
                  *static_cast<const std::vector<Map>*>(object.source));
            break;
        case Pending::LevelArray:
            array(ClassId::Level, Pending::Level, object.id,
                  *static_cast<const std::vector<Level>*>(object.source));
            break;
        case Pending::Farmer:
            farmer(object.id, *static_cast<const PlayerFarmer*>(object.source));
            break;
        case Pending::Map:
            map(object.id, *static_cast<const Map*>(object.source));
            break;
        case Pending::Level:
            level(object.id, *static_cast<const Level*>(object.source));
            break;
        }
    }
    out_.record(RecordType::MessageEnd);
    if (tooBig_ || out_.size() > kMaxSaveFileBytes) {
        return {};
    }
    return out_.take();
}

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
