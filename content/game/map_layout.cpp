/*
 * Turns the JSON text of a map into a checked MapLayout, or into messages that name each fault's
 * place, and answers small questions about the kinds a map uses. readMapLayout measures the
 * nesting, parses, and lets readMap walk the document, which passes each level to readLevel and
 * through it each conversation to readTalk. They share one Reader and one error list, and the
 * layout is handed out only if that list stays empty. Order matters: an object's keys are checked
 * before they are looked up, the map's size is read before the points measured against it, and a
 * level's kind and site before its conversations.
 */
#include "content/game/map_layout.h"

#include <cmath>
#include <initializer_list>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace content {

namespace {

using Json = nlohmann::json;

// Ties enum values to the words in the file, searched from the front in both directions and
// matched exactly, capitals included. With an `N` above the number of entries, the spare ones
// would hold the enum's zero value and an empty word.
template <class E, std::size_t N>
struct NameTable {
    std::array<std::pair<E, std::string_view>, N> entries;
    std::string_view name(E value) const {
        for (const auto& [e, n] : entries)
            if (e == value)
                return n;
        return {};
    }
    std::optional<E> find(std::string_view text) const {
        for (const auto& [e, n] : entries)
            if (n == text)
                return e;
        return std::nullopt;
    }
    std::string list() const {
        std::string out;
        for (const auto& [e, n] : entries)
            out += (out.empty() ? "\"" : ", \"") + std::string(n) + "\"";
        return out;
    }
};

constexpr NameTable<PlayerKind, 6> kKinds{{{
    {PlayerKind::Foot, "foot"},
    {PlayerKind::Tractor, "tractor"},
    {PlayerKind::Harvester, "harvester"},
    {PlayerKind::Pickup, "pickup"},
    {PlayerKind::Loader, "loader"},
    {PlayerKind::Drone, "drone"},
}}};

// The order has to be that of the enum's values from 0: readMap uses one index for this table and
// for map.fields, so swapping two lines here would store one crop's field under another. The words
// are also spelt out in readMap's list of required keys, and the two must agree letter by letter.
constexpr NameTable<FieldType, kFieldTypes> kFields{{{
    {FieldType::Wheat, "Wheat"},
    {FieldType::Corn, "Corn"},
    {FieldType::pumpkin, "pumpkin"},
    {FieldType::Watermellon, "Watermellon"},
    {FieldType::Mix, "Mix"},
}}};

constexpr NameTable<BuildingKind, 8> kBuildings{{{
    {BuildingKind::Barn, "barn"},
    {BuildingKind::House, "house"},
    {BuildingKind::Silo, "silo"},
    {BuildingKind::Shed, "shed"},
    {BuildingKind::Greenhouse, "greenhouse"},
    {BuildingKind::Stable, "stable"},
    {BuildingKind::Garage, "garage"},
    {BuildingKind::Windmill, "windmill"},
}}};

constexpr NameTable<TreeKind, 2> kTreeKinds{{{
    {TreeKind::Leafy, "leafy"},
    {TreeKind::Pine, "pine"},
}}};

// "nothing" is the one ending that lets the level go on: readTalk forbids it for a cut scene, and
// unwinnableLevels does not count it as a win.
constexpr NameTable<TalkEnd, 3> kTalkEnds{{{
    {TalkEnd::Nothing, "nothing"},
    {TalkEnd::NeedLevelComplete, "needLevelComplete"},
    {TalkEnd::OnCompleteEvent, "OnCompleteEvent"},
}}};

// Fences stand this far inside the ground's edge; everything placed keeps inside them.
constexpr float kEdgeMargin = 4.0f;

// "line 3, column 7" of a byte offset.
std::string placeInText(std::string_view text, std::size_t offset) {
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

// The parser recurses once per level of nesting: hostile text could exhaust the stack, so
// nesting is measured on the raw text first.
std::optional<std::string> nestingTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxLayoutDepth)
                return fmt::format("nested deeper than {} levels at {}", kMaxLayoutDepth,
                                   placeInText(text, i));
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// Reads values out of the parsed document, collecting one message per fault with the
// value's place; a faulty value reads as its default so that reading goes on and reports
// everything at once.
class Reader {
public:
    Reader(std::string_view source, std::vector<std::string>& errors) : m_source(source), m_errors(&errors) {}

    void fail(const std::string& place, const std::string& what) {
        m_errors->push_back(fmt::format("{}: {}: {}", m_source, place, what));
    }

    // An object with only the known keys, the required ones present.
    bool object(const Json& j, const std::string& place, std::initializer_list<std::string_view> required,
                std::initializer_list<std::string_view> optional) {
        if (!j.is_object()) {
            fail(place, "must be an object");
            return false;
        }
        bool ok = true;
        for (std::string_view key : required)
            if (!j.contains(key)) {
                fail(place, fmt::format("\"{}\" is missing", key));
                ok = false;
            }
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (std::string_view k : required)
                known = known || k == key;
            for (std::string_view k : optional)
                known = known || k == key;
            if (!known) {
                fail(place, fmt::format("unknown key \"{}\"", key));
                ok = false;
            }
        }
        // Only after true may a caller write j["key"] for a required key: on a const Json,
        // operator[] must not be given a key that is not there. Optional keys still need
        // contains(). An unknown key also gives false, so a misspelling is reported instead of
        // leaving a default in place.
        return ok;
    }

    // The root object has an empty place, so its keys read "size" and not ".size"; deeper ones
    // read like "levels[2].site".
    static std::string member(const std::string& place, std::string_view key) {
        return place.empty() ? std::string(key) : place + "." + std::string(key);
    }
    static std::string element(const std::string& place, std::size_t index) {
        return fmt::format("{}[{}]", place, index);
    }

    // The range is checked as double, before the cast to float, and the limits themselves pass.
    // For 2 to 30 with fallback 6, a 30 is kept, while 31 is reported and reads as 6.
    float number(const Json& j, const std::string& place, float lo, float hi, float fallback) {
        if (!j.is_number()) {
            fail(place, "must be a number");
            return fallback;
        }
        const double v = j.get<double>();
        if (!std::isfinite(v) || v < lo || v > hi) {
            fail(place, fmt::format("{} is outside {} to {}", v, lo, hi));
            return fallback;
        }
        return static_cast<float>(v);
    }

    bool boolean(const Json& j, const std::string& place) {
        if (!j.is_boolean()) {
            fail(place, "must be true or false");
            return false;
        }
        return j.get<bool>();
    }

    std::string text(const Json& j, const std::string& place) {
        if (!j.is_string() || j.get<std::string>().empty()) {
            fail(place, "must be a text that is not empty");
            return {};
        }
        return j.get<std::string>();
    }

    // A value that is not a string and a word that is not in the table end in the same message,
    // which lists the words allowed.
    template <class E, std::size_t N>
    E name(const Json& j, const std::string& place, const NameTable<E, N>& table, E fallback) {
        if (j.is_string())
            if (auto e = table.find(j.get<std::string>()))
                return *e;
        fail(place, fmt::format("must be one of {}", table.list()));
        return fallback;
    }

    // An array of `count` numbers, each within [lo, hi].
    std::array<float, 3> numbers(const Json& j, const std::string& place, std::size_t count, float lo,
                                 float hi) {
        // Starts as zeros and has room for three, so `count` must not be above 3. With a count of
        // 2 the third number stays 0, and callers read only the first two.
        std::array<float, 3> out{};
        if (!j.is_array() || j.size() != count) {
            fail(place, fmt::format("must be an array of {} numbers", count));
            return out;
        }
        for (std::size_t i = 0; i < count; ++i)
            out[i] = number(j[i], element(place, i), lo, hi, 0.0f);
        return out;
    }

    engine::Color colour(const Json& j, const std::string& place) {
        const auto c = numbers(j, place, 3, 0.0f, 1.0f);
        return {c[0], c[1], c[2], 1.0f};
    }

    // A point on the ground, inside the fence of a map of `halfSize`.
    engine::Vec2 point(const Json& j, const std::string& place, engine::Vec2 halfSize) {
        if (!j.is_array() || j.size() != 2) {
            fail(place, "must be an array of 2 numbers, [x, z]");
            return engine::Vec2(0.0f);
        }
        const float x = number(j[0], element(place, 0), -1e4f, 1e4f, 0.0f);
        const float z = number(j[1], element(place, 1), -1e4f, 1e4f, 0.0f);
        // The fences stand kEdgeMargin inside the edge. A map of 200 by 100 has a half size of 100
        // by 50, so x may run from -96 to 96 and z, held in y, from -46 to 46.
        const engine::Vec2 inside = halfSize - engine::Vec2(kEdgeMargin);
        if (std::fabs(x) > inside.x || std::fabs(z) > inside.y) {
            fail(place, fmt::format("({}, {}) lies outside the fenced ground (x and z within ±{} and ±{})", x,
                                    z, inside.x, inside.y));
            return engine::Vec2(0.0f);
        }
        return {x, z};
    }

    // A point of the scenery: anywhere within three map sizes of the centre.
    engine::Vec2 farPoint(const Json& j, const std::string& place, engine::Vec2 halfSize) {
        const auto p = numbers(j, place, 2, -1e4f, 1e4f);
        // Measured against the half size and without the margin: on a map 200 wide the half size
        // is 100, so x may run from -300 to 300. This lets water reach beyond the fence, where
        // point() would refuse it.
        if (std::fabs(p[0]) > halfSize.x * 3.0f || std::fabs(p[1]) > halfSize.y * 3.0f) {
            fail(place, fmt::format("({}, {}) lies too far from the map", p[0], p[1]));
            return engine::Vec2(0.0f);
        }
        return {p[0], p[1]};
    }

    float heading(const Json& j, const std::string& place) { return number(j, place, -360.0f, 360.0f, 0.0f); }

    // `each` gets the element and its place, such as "trees[4]". An empty array calls nothing and
    // is no fault here; readTalk and readMap test for it where at least one element is needed.
    template <class F>
    void array(const Json& j, const std::string& place, F&& each) {
        if (!j.is_array()) {
            fail(place, "must be an array");
            return;
        }
        for (std::size_t i = 0; i < j.size(); ++i)
            each(j[i], element(place, i));
    }

private:
    std::string_view m_source;
    std::vector<std::string>* m_errors;
};

engine::Vec3 defaultTalkSize(PlayerKind kind) {
    switch (kind) {
    case PlayerKind::Foot:
        return {3.0f, 3.0f, 3.0f};
    case PlayerKind::Drone:
        // Tall enough for a drone hovering over the spot.
        return {9.0f, 14.0f, 9.0f};
    default:
        return {9.0f, 4.0f, 9.0f};
    }
}

// Needs level.kind and level.site already set: the site is where the conversation takes place
// unless "at" says otherwise, and the kind picks the default size. A conversation whose keys are
// wrong is reported and not appended.
void readTalk(Reader& r, const Json& j, const std::string& place, LevelLayout& level, engine::Vec2 half) {
    TalkLayout talk;
    talk.at = level.site;
    talk.size = defaultTalkSize(level.kind);
    if (!r.object(j, place, {"lines"}, {"at", "size", "ends", "cutscene", "lookAt"}))
        return;
    if (j.contains("at"))
        talk.at = r.point(j["at"], Reader::member(place, "at"), half);
    if (j.contains("size")) {
        const auto s = r.numbers(j["size"], Reader::member(place, "size"), 3, 1.0f, 60.0f);
        talk.size = {s[0], s[1], s[2]};
    }
    const std::string linesPlace = Reader::member(place, "lines");
    r.array(j["lines"], linesPlace,
            [&](const Json& line, const std::string& at) { talk.lines.push_back(r.text(line, at)); });
    // When "lines" is no array, array() has already said so; the first test avoids a second
    // message.
    if (j["lines"].is_array() && j["lines"].empty())
        r.fail(linesPlace, "a conversation needs at least one line");
    // A misspelt ending falls back to one that ends the level, so the cut-scene rule below does
    // not add a second message about it.
    if (j.contains("ends"))
        talk.ends = r.name(j["ends"], Reader::member(place, "ends"), kTalkEnds, TalkEnd::NeedLevelComplete);
    if (j.contains("cutscene"))
        talk.cutscene = r.boolean(j["cutscene"], Reader::member(place, "cutscene"));
    if (talk.cutscene && talk.ends == TalkEnd::Nothing)
        // The cut scene's camera stays until the level ends; a level that goes on would keep it.
        r.fail(Reader::member(place, "ends"), "a cut-scene conversation must end the level");
    if (j.contains("lookAt")) {
        const auto p = r.numbers(j["lookAt"], Reader::member(place, "lookAt"), 3, -1e4f, 1e4f);
        talk.lookAt = engine::Vec3(p[0], p[1], p[2]);
        if (level.kind != PlayerKind::Foot)
            r.fail(Reader::member(place, "lookAt"), "only the farmer on foot turns to look");
    }
    level.talks.push_back(std::move(talk));
}

void readLevel(Reader& r, const Json& j, const std::string& place, MapLayout& map) {
    LevelLayout level;
    const engine::Vec2 half = map.size * 0.5f;
    if (!r.object(j, place, {"kind", "field", "spawn", "site", "talks"}, {"cutscene", "trailer"})) {
        // A default level takes the faulty one's place, so map.levels stays as long as the file's
        // list.
        map.levels.push_back(level);
        return;
    }
    level.kind = r.name(j["kind"], Reader::member(place, "kind"), kKinds, PlayerKind::Foot);
    level.field = r.name(j["field"], Reader::member(place, "field"), kFields, FieldType::Wheat);
    if (j.contains("cutscene"))
        level.cutscene = r.boolean(j["cutscene"], Reader::member(place, "cutscene"));
    if (j.contains("trailer")) {
        level.trailer = r.boolean(j["trailer"], Reader::member(place, "trailer"));
        if (level.trailer && level.kind != PlayerKind::Drone)
            r.fail(Reader::member(place, "trailer"), "only the drone carries a trailer load");
    }
    const std::string spawn = Reader::member(place, "spawn");
    if (r.object(j["spawn"], spawn, {"at"}, {"heading"})) {
        level.spawn.at = r.point(j["spawn"]["at"], Reader::member(spawn, "at"), half);
        if (j["spawn"].contains("heading"))
            level.spawn.heading = r.heading(j["spawn"]["heading"], Reader::member(spawn, "heading"));
    }
    level.site = r.point(j["site"], Reader::member(place, "site"), half);
    const std::string talks = Reader::member(place, "talks");
    r.array(j["talks"], talks,
            [&](const Json& talk, const std::string& at) { readTalk(r, talk, at, level, half); });
    map.levels.push_back(std::move(level));
}

void readMap(Reader& r, const Json& j, MapLayout& map) {
    // The first list must be there; keys of the second may be left out and then keep MapLayout's
    // defaults. With a key missing or unknown the whole map is given up here, since the lines
    // below look up required keys without asking.
    if (!r.object(j, "", {"name", "scene", "size", "goods", "fields", "levels"},
                  {"groundColour", "skyColour", "hillColour", "hillHeight", "sun", "roads", "buildings",
                   "treeKind", "trees", "fences", "water"}))
        return;
    map.name = r.text(j["name"], "name");
    map.scene = r.text(j["scene"], "scene");
    // Comes before everything that has a place, because `half` is the measure for point(). The
    // smallest map, 40 by 40, leaves -16 to 16 on each axis inside the fences.
    const auto size = r.numbers(j["size"], "size", 2, 40.0f, 2000.0f);
    map.size = {size[0], size[1]};
    const engine::Vec2 half = map.size * 0.5f;
    map.goods = r.point(j["goods"], "goods", half);
    if (j.contains("groundColour"))
        map.groundColour = r.colour(j["groundColour"], "groundColour");
    if (j.contains("skyColour"))
        map.skyColour = r.colour(j["skyColour"], "skyColour");
    if (j.contains("hillColour"))
        map.hillColour = r.colour(j["hillColour"], "hillColour");
    if (j.contains("hillHeight"))
        map.hillHeight = r.number(j["hillHeight"], "hillHeight", 1.0f, 200.0f, 28.0f);
    if (j.contains("sun")) {
        // Both numbers share the 0 to 360 check; the height is then narrowed to 5 to 90, while the
        // second may use the whole turn.
        const auto sun = r.numbers(j["sun"], "sun", 2, 0.0f, 360.0f);
        map.sun = {sun[0], sun[1]};
        if (sun[0] < 5.0f || sun[0] > 90.0f)
            r.fail("sun[0]", "the sun's height must be 5 to 90 degrees");
    }
    if (j.contains("roads"))
        r.array(j["roads"], "roads", [&](const Json& e, const std::string& at) {
            RoadLayout road;
            if (r.object(e, at, {"from", "to"}, {"width"})) {
                road.from = r.point(e["from"], Reader::member(at, "from"), half);
                road.to = r.point(e["to"], Reader::member(at, "to"), half);
                if (e.contains("width"))
                    road.width = r.number(e["width"], Reader::member(at, "width"), 2.0f, 30.0f, 6.0f);
                if (road.from == road.to)
                    r.fail(at, "a road needs two different ends");
            }
            map.roads.push_back(road);
        });
    if (j.contains("buildings"))
        r.array(j["buildings"], "buildings", [&](const Json& e, const std::string& at) {
            BuildingLayout b;
            if (r.object(e, at, {"kind", "at"}, {"heading"})) {
                b.kind = r.name(e["kind"], Reader::member(at, "kind"), kBuildings, BuildingKind::Barn);
                b.place.at = r.point(e["at"], Reader::member(at, "at"), half);
                if (e.contains("heading"))
                    b.place.heading = r.heading(e["heading"], Reader::member(at, "heading"));
            }
            map.buildings.push_back(b);
        });
    if (j.contains("treeKind"))
        map.treeKind = r.name(j["treeKind"], "treeKind", kTreeKinds, TreeKind::Leafy);
    if (j.contains("trees"))
        r.array(j["trees"], "trees",
                [&](const Json& e, const std::string& at) { map.trees.push_back(r.point(e, at, half)); });
    if (j.contains("fences"))
        r.array(j["fences"], "fences", [&](const Json& e, const std::string& at) {
            FenceLayout f;
            if (r.object(e, at, {"from", "to"}, {})) {
                f.from = r.point(e["from"], Reader::member(at, "from"), half);
                f.to = r.point(e["to"], Reader::member(at, "to"), half);
            }
            map.fences.push_back(f);
        });
    if (j.contains("water"))
        r.array(j["water"], "water", [&](const Json& e, const std::string& at) {
            WaterLayout w;
            if (r.object(e, at, {"at", "size"}, {})) {
                w.at = r.farPoint(e["at"], Reader::member(at, "at"), half);
                const auto s = r.numbers(e["size"], Reader::member(at, "size"), 2, 1.0f, 2000.0f);
                w.size = {s[0], s[1]};
            }
            map.water.push_back(w);
        });

    if (r.object(j["fields"], "fields", {"Wheat", "Corn", "pumpkin", "Watermellon", "Mix"}, {}))
        for (int t = 0; t < kFieldTypes; ++t) {
            const std::string at =
                Reader::member("fields", kFields.entries[static_cast<std::size_t>(t)].second);
            // A plain lookup by key is enough here because the check above has made sure that the
            // five names are there.
            const Json& e = j["fields"][std::string(kFields.entries[static_cast<std::size_t>(t)].second)];
            FieldLayout& f = map.fields[static_cast<std::size_t>(t)];
            if (!r.object(e, at, {"at", "size"}, {"heading"}))
                continue;
            f.place.at = r.point(e["at"], Reader::member(at, "at"), half);
            const auto s = r.numbers(e["size"], Reader::member(at, "size"), 2, 4.0f, 200.0f);
            f.size = {s[0], s[1]};
            if (e.contains("heading"))
                f.place.heading = r.heading(e["heading"], Reader::member(at, "heading"));
        }

    r.array(j["levels"], "levels", [&](const Json& e, const std::string& at) { readLevel(r, e, at, map); });
    if (j["levels"].is_array() && j["levels"].empty())
        r.fail("levels", "a map needs at least one level");
}

} // namespace

std::string_view playerKindName(PlayerKind kind) {
    return kKinds.name(kind);
}

// The kinds begin with different letters, so a letter stands for one kind. There is no default
// branch: a compiler that warns about enum values missing from a switch will point here when a
// kind is added. '?' is left for a value outside the enum.
char playerKindLetter(PlayerKind kind) {
    switch (kind) {
    case PlayerKind::Foot:
        return 'F';
    case PlayerKind::Tractor:
        return 'T';
    case PlayerKind::Harvester:
        return 'H';
    case PlayerKind::Pickup:
        return 'P';
    case PlayerKind::Loader:
        return 'L';
    case PlayerKind::Drone:
        return 'D';
    }
    return '?';
}

// A drone counts as a vehicle here; only the farmer on foot gives ThirdPerson.
LevelType levelTypeOf(PlayerKind kind) {
    return kind == PlayerKind::Foot ? LevelType::ThirdPerson : LevelType::Vehicle;
}

VehicleType vehicleTypeOf(PlayerKind kind) {
    switch (kind) {
    case PlayerKind::Harvester:
        return VehicleType::Harvestor;
    case PlayerKind::Pickup:
        return VehicleType::PickupTruck;
    case PlayerKind::Loader:
        return VehicleType::Loader;
    case PlayerKind::Drone:
        return VehicleType::Drone;
    // Takes the tractor and also Foot, which has no vehicle, so the result says nothing about a
    // level on foot; levelTypeOf tells the two apart.
    default:
        return VehicleType::Tractor;
    }
}

std::string_view fieldTypeName(FieldType type) {
    return kFields.name(type);
}

std::string_view buildingKindName(BuildingKind kind) {
    return kBuildings.name(kind);
}

// The middle number is the height. Headings are not taken into account: a barn turned by 90
// degrees covers 14.4 by 10.4 on the ground, not 10.4 by 14.4.
engine::Vec3 buildingSize(BuildingKind kind) {
    switch (kind) {
    case BuildingKind::Barn:
        return {10.4f, 9.4f, 14.4f};
    case BuildingKind::House:
        return {9.2f, 8.0f, 7.2f};
    case BuildingKind::Silo:
        return {4.8f, 14.2f, 4.8f};
    case BuildingKind::Shed:
        return {8.0f, 4.0f, 6.0f};
    case BuildingKind::Greenhouse:
        return {5.2f, 3.2f, 9.2f};
    case BuildingKind::Stable:
        return {16.0f, 5.0f, 8.0f};
    case BuildingKind::Garage:
        return {10.0f, 5.0f, 10.0f};
    case BuildingKind::Windmill:
        return {5.0f, 14.0f, 5.0f};
    }
    return {1.0f, 1.0f, 1.0f};
}

// Reports each level that neither source can end. `wonByWork` may be shorter than the list of
// levels, even empty; a level past its end counts as not won by work. With three levels, wonByWork
// {true}, an ending "nothing" in the second and "needLevelComplete" in the third, the one message
// names levels[1]. A level without conversations is reported too unless its work wins it.
std::vector<std::string> unwinnableLevels(const MapLayout& map, const std::vector<bool>& wonByWork,
                                          std::string_view source) {
    std::vector<std::string> out;
    for (std::size_t l = 0; l < map.levels.size(); ++l) {
        if (l < wonByWork.size() && wonByWork[l])
            continue;
        bool talkWins = false;
        for (const TalkLayout& t : map.levels[l].talks)
            talkWins = talkWins || t.ends != TalkEnd::Nothing;
        if (!talkWins)
            out.push_back(fmt::format("{}: levels[{}]: neither work nor a conversation ends the level, so it "
                                      "cannot be won",
                                      source, l));
    }
    return out;
}

MapLayoutRead readMapLayout(std::string_view text, std::string_view source) {
    MapLayoutRead out;
    if (auto deep = nestingTooDeep(text)) {
        out.errors.push_back(fmt::format("{}: {}", source, *deep));
        return out;
    }
    Json json;
    try {
        // The throwing form of parse is used because its exception carries the byte where parsing
        // stopped, which becomes the line and column of the message.
        json = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // e.byte counts from 1 and placeInText from 0, so byte 5 is offset 4. The test keeps a 0
        // from wrapping round to a huge unsigned offset.
        out.errors.push_back(
            fmt::format("{}: not valid JSON at {}", source, placeInText(text, e.byte > 0 ? e.byte - 1 : 0)));
        return out;
    }
    MapLayout map;
    Reader reader(source, out.errors);
    readMap(reader, json, map);
    // A single fault withholds the layout, so a result has either a layout or at least one
    // message, not both.
    if (out.errors.empty())
        out.layout = std::move(map);
    return out;
}

} // namespace content
