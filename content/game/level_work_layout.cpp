/*
 * Turns the JSON text of one map's field work into checked layouts, or into a list of messages
 * saying what is wrong and where. readLevelWork measures the nesting, parses, then hands each
 * level's stages and pieces to a Reader that writes into the result's own error list. Reading goes
 * on past faulty values, so a layout under construction may hold defaults in their place; it is
 * handed out only when the list is still empty at the end. Name tables tie the enums to the words
 * in the file, for reading and for messages alike.
 */
#include "content/game/level_work_layout.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace content {

namespace {

using Json = nlohmann::json;

// Words are matched exactly, capitals included. stage() also compares the next stage's kind with
// the literal "unload", so that word has to change in both places.
constexpr std::array<std::pair<StageKind, std::string_view>, 6> kStageKinds{{
    {StageKind::Tasks, "tasks"},
    {StageKind::Checkpoints, "checkpoints"},
    {StageKind::Harvest, "harvest"},
    {StageKind::Unload, "unload"},
    {StageKind::Track, "track"},
    {StageKind::Clear, "clear"},
}};

constexpr std::array<std::pair<TaskType, std::string_view>, 7> kTaskTypes{{
    {TaskType::Seeding, "Seeding"},
    {TaskType::Milking, "Milking"},
    {TaskType::Egg, "Egg"},
    {TaskType::Vaccine, "Vaccine"},
    {TaskType::Tree, "Tree"},
    {TaskType::Tomato, "Tomato"},
    {TaskType::Watermelon, "Watermelon"},
}};

// A kind added here also needs its own branch in piece() if it takes more than a place and a
// heading.
constexpr std::array<std::pair<PieceKind, std::string_view>, 3> kPieceKinds{{
    {PieceKind::Ford, "ford"},
    {PieceKind::Gate, "gate"},
    {PieceKind::Viewpoint, "viewpoint"},
}};

// The message in stage() spells these two out by hand, so a look added here has to be added there
// too.
constexpr std::array<std::string_view, 2> kClearLooks{"Hay Bale", "Snow Bank"};

// Deeper text than the format needs is refused before the parser recurses into it.
constexpr int kMaxDepth = 8;

template <class E, std::size_t N>
std::string names(const std::array<std::pair<E, std::string_view>, N>& table) {
    std::string out;
    for (const auto& [e, n] : table)
        out += (out.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    return out;
}

// Counts open brackets on the raw text. The deepest value the format uses is a checkpoint: file,
// levels, level, stages, stage, points, point make 7, one under the limit of 8. An unmatched
// closing bracket can take the count below zero, which does not matter, as the parser stops with
// an error at that same bracket.
bool tooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        // Brackets inside a text are not nesting. `escaped` passes over the character after a
        // backslash, so an escaped quote does not end the text and a bracket behind it is still
        // not counted.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Collects one message per fault with the value's place; a faulty value reads as its default
// so that reading goes on and reports everything at once.
class Reader {
public:
    // `source` is kept as a view and `errors` by address, so both must outlive the Reader.
    Reader(std::string_view source, engine::Vec2 half, std::vector<std::string>& errors)
        : m_source(source), m_half(half), m_errors(&errors) {}

    void fail(const std::string& place, const std::string& what) {
        m_errors->push_back(fmt::format("{}: {}: {}", m_source, place, what));
    }

    // False for an unknown key too, so a misspelt optional key is reported instead of quietly
    // leaving its default. Missing keys are not looked at here: callers ask with contains() first,
    // because operator[] on a const Json must not be given a key that is not there.
    bool object(const Json& j, const std::string& place, std::initializer_list<std::string_view> allowed) {
        if (!j.is_object()) {
            fail(place, "must be an object");
            return false;
        }
        bool ok = true;
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (std::string_view k : allowed)
                known = known || k == key;
            if (!known) {
                fail(place, fmt::format("unknown key \"{}\"", key));
                ok = false;
            }
        }
        return ok;
    }

    // The range is checked on the double, before it narrows to float, and the limits themselves
    // pass: for 1 to 100, 100 is kept, while 100.5 is reported and reads as the fallback.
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

    // 2.0 is refused although its value is whole, because the parser stores it as floating. The
    // range is checked on long long, so 3000000000 is caught before the cast to int.
    int whole(const Json& j, const std::string& place, int lo, int hi, int fallback) {
        if (!j.is_number_integer()) {
            fail(place, "must be a whole number");
            return fallback;
        }
        const auto v = j.get<long long>();
        if (v < lo || v > hi) {
            fail(place, fmt::format("{} is outside {} to {}", v, lo, hi));
            return fallback;
        }
        return static_cast<int>(v);
    }

    // An empty result means that the fault has been reported. Callers that check the words further
    // test for empty first, so that one fault does not give two messages.
    std::string text(const Json& j, const std::string& place) {
        if (!j.is_string() || j.get<std::string>().empty()) {
            fail(place, "must be a text that is not empty");
            return {};
        }
        return j.get<std::string>();
    }

    // The fallback is itself a valid enum value, so the result alone does not tell whether reading
    // failed; stage() compares the number of errors before and after for that.
    template <class E, std::size_t N>
    E name(const Json& j, const std::string& place,
           const std::array<std::pair<E, std::string_view>, N>& table, E fallback) {
        if (j.is_string())
            for (const auto& [e, n] : table)
                if (n == j.get<std::string>())
                    return e;
        fail(place, "must be one of " + names(table));
        return fallback;
    }

    // A coordinate that number() refuses reads as 0 and so raises no second message at the fence
    // check. With a half size of 96 by 46, [96, -46] is accepted and [97, 0] is not.
    engine::Vec2 point(const Json& j, const std::string& place) {
        if (!j.is_array() || j.size() != 2) {
            fail(place, "must be an array of 2 numbers, [x, z]");
            return engine::Vec2(0.0f);
        }
        const float x = number(j[0], place + "[0]", -1e4f, 1e4f, 0.0f);
        const float z = number(j[1], place + "[1]", -1e4f, 1e4f, 0.0f);
        if (std::fabs(x) > m_half.x || std::fabs(z) > m_half.y) {
            fail(place, fmt::format("({}, {}) lies outside the fenced ground (x and z within ±{} and ±{})", x,
                                    z, m_half.x, m_half.y));
            return engine::Vec2(0.0f);
        }
        return {x, z};
    }

    float heading(const Json& j, const std::string& place) { return number(j, place, -360.0f, 360.0f, 0.0f); }

    template <class F>
    void array(const Json& j, const std::string& place, F&& each) {
        if (!j.is_array()) {
            fail(place, "must be an array");
            return;
        }
        for (std::size_t i = 0; i < j.size(); ++i)
            each(j[i], fmt::format("{}[{}]", place, i));
    }

    // `next` is the stage after it, null for the last.
    StageLayout stage(const Json& j, const std::string& place, const Json* next) {
        const bool last = next == nullptr;
        // Looks at the raw JSON of the next stage, which has not been read yet. A malformed next
        // stage counts as no unloading here and gets its own messages when its turn comes.
        const bool unloadNext = next != nullptr && next->is_object() && next->contains("kind") &&
                                (*next)["kind"].is_string() && (*next)["kind"] == "unload";
        StageLayout s;
        if (!object(j, place,
                    {"kind", "task", "zones", "actions", "message", "points", "height", "gates", "ceiling",
                     "laps", "at", "heading", "look", "works"}))
            return s;
        if (!j.contains("kind")) {
            fail(place, "\"kind\" is missing");
            return s;
        }
        const std::size_t faults = m_errors->size();
        s.kind = name(j["kind"], place + ".kind", kStageKinds, StageKind::Checkpoints);
        if (m_errors->size() != faults)
            return s; // the rest would only be read against the wrong kind
        auto need = [&](std::string_view key) {
            if (!j.contains(key))
                fail(place, fmt::format("a {} stage needs \"{}\"", stageKindName(s.kind), key));
            return j.contains(key);
        };
        // Appends to s.points, then checks the least number. Faulty points are still appended, as
        // (0, 0), so a list of two with one bad entry is reported for that entry and not for being
        // too short.
        auto points = [&](std::string_view key, std::size_t least) {
            if (!need(key))
                return;
            array(j[std::string(key)], place + "." + std::string(key),
                  [&](const Json& p, const std::string& at) { s.points.push_back(point(p, at)); });
            if (s.points.size() < least)
                fail(place + "." + std::string(key), fmt::format("needs at least {}", least));
        };
        // Read before the switch because the track's ceiling is compared with it.
        if (j.contains("height"))
            s.height = number(j["height"], place + ".height", 0.0f, 60.0f, 0.0f);
        switch (s.kind) {
        case StageKind::Tasks:
            if (need("task"))
                s.task = name(j["task"], place + ".task", kTaskTypes, TaskType::Seeding);
            points("zones", 1);
            if (j.contains("actions"))
                s.actions = whole(j["actions"], place + ".actions", 1, 20, 2);
            if (j.contains("message"))
                s.message = text(j["message"], place + ".message");
            break;
        case StageKind::Checkpoints:
            points("points", 1);
            if (j.contains("works")) {
                s.works = text(j["works"], place + ".works");
                // An empty text is said by text() already.
                if (!s.works.empty() && s.works != "plough" && s.works != "sow")
                    fail(place + ".works", "must be \"plough\" or \"sow\"");
                else if (!s.works.empty() && s.points.size() < 2)
                    fail(place + ".works", "the ground is worked from one checkpoint to the next: needs two");
            }
            break;
        case StageKind::Harvest:
            s.heading = 90.0f;
            if (j.contains("heading"))
                s.heading = heading(j["heading"], place + ".heading");
            break;
        case StageKind::Unload:
        case StageKind::Clear:
            if (need("at"))
                s.at = point(j["at"], place + ".at");
            if (j.contains("heading"))
                s.heading = heading(j["heading"], place + ".heading");
            if (s.kind == StageKind::Clear && need("look")) {
                s.look = text(j["look"], place + ".look");
                bool known = false;
                for (std::string_view l : kClearLooks)
                    known = known || l == s.look;
                if (!known && !s.look.empty())
                    fail(place + ".look", "must be \"Hay Bale\" or \"Snow Bank\"");
            }
            break;
        case StageKind::Track:
            if (need("gates")) {
                array(j["gates"], place + ".gates", [&](const Json& g, const std::string& at) {
                    if (!g.is_array() || g.size() != 3) {
                        fail(at, "must be an array of 3 numbers, [x, z, heading]");
                        return;
                    }
                    // x and z are packed into an array of their own so that point() can check
                    // them. Point and heading are appended together, faulty or not, which keeps
                    // both lists the same length: gate i is points[i] facing headings[i].
                    s.points.push_back(point(Json::array({g[0], g[1]}), at));
                    s.headings.push_back(heading(g[2], at + "[2]"));
                });
                if (s.points.size() < 2)
                    fail(place + ".gates", "a track needs at least 2 gates");
            }
            if (j.contains("ceiling"))
                s.ceiling = number(j["ceiling"], place + ".ceiling", 0.0f, 80.0f, 0.0f);
            // 0 means no ceiling and skips the rule. Gates at height 6 need a ceiling of 10 or
            // more; 9 is refused.
            if (s.ceiling > 0.0f && s.ceiling < s.height + 4.0f)
                fail(place + ".ceiling", "must stand at least 4 m above the gates");
            if (j.contains("laps"))
                s.laps = whole(j["laps"], place + ".laps", 1, 5, 1);
            break;
        }
        if (s.kind != StageKind::Checkpoints && j.contains("works"))
            fail(place + ".works", "only a checkpoints stage works the ground");
        // The rules on order depend on the neighbours. Harvest, unload, checkpoints passes;
        // harvest, checkpoints fails at the harvest; harvest, unload fails at the unload, which
        // would leave the level without an end.
        if (s.kind == StageKind::Track && !last)
            fail(place, "a track stage ends its level: it must come last");
        // The harvest goes on to the trailer when an unloading follows it.
        if (s.kind == StageKind::Harvest && !last && !unloadNext)
            fail(place, "a harvest stage ends its level unless an unload stage follows it");
        if (s.kind == StageKind::Unload && last)
            fail(place, "an unload stage does not end its level: a stage must follow it");
        return s;
    }

    PieceLayout piece(const Json& j, const std::string& place) {
        PieceLayout p;
        if (!object(j, place, {"kind", "at", "size", "to", "heading", "message", "look", "back", "delay"}))
            return p;
        if (!j.contains("kind") || !j.contains("at")) {
            fail(place, "a piece needs \"kind\" and \"at\"");
            return p;
        }
        // A bad kind falls back to Gate, the kind that needs no keys beyond these, so neither
        // branch below runs and complains about keys the intended kind might not have.
        p.kind = name(j["kind"], place + ".kind", kPieceKinds, PieceKind::Gate);
        p.at = point(j["at"], place + ".at");
        if (j.contains("heading"))
            p.heading = heading(j["heading"], place + ".heading");
        if (p.kind == PieceKind::Ford) {
            if (!j.contains("size") || !j.contains("to")) {
                fail(place, "a ford needs \"size\" and \"to\"");
                return p;
            }
            const Json& size = j["size"];
            if (!size.is_array() || size.size() != 2) {
                fail(place + ".size", "must be an array of 2 numbers, [width, depth]");
            } else {
                p.size = {number(size[0], place + ".size[0]", 1.0f, 100.0f, 8.0f),
                          number(size[1], place + ".size[1]", 1.0f, 100.0f, 8.0f)};
            }
            p.to = point(j["to"], place + ".to");
            if (j.contains("message"))
                p.message = text(j["message"], place + ".message");
        }
        if (p.kind == PieceKind::Viewpoint) {
            if (!j.contains("to") || !j.contains("look") || !j.contains("back")) {
                fail(place, "a viewpoint needs \"to\", \"look\" and \"back\"");
                return p;
            }
            p.to = point(j["to"], place + ".to");
            p.look = point(j["look"], place + ".look");
            p.back = point(j["back"], place + ".back");
            if (j.contains("message"))
                p.message = text(j["message"], place + ".message");
            if (j.contains("delay"))
                p.delay = number(j["delay"], place + ".delay", 0.5f, 20.0f, 2.0f);
        }
        return p;
    }

private:
    std::string_view m_source;
    // The limits for x and z; the one for z is held in y.
    engine::Vec2 m_half;
    std::vector<std::string>* m_errors;
};

} // namespace

// Returns a view into the static table, valid for the whole run. An enum value without an entry
// gives an empty view.
std::string_view stageKindName(StageKind kind) {
    for (const auto& [k, n] : kStageKinds)
        if (k == kind)
            return n;
    return {};
}

std::string_view taskTypeName(TaskType type) {
    for (const auto& [t, n] : kTaskTypes)
        if (t == type)
            return n;
    return {};
}

MapWorkRead readLevelWork(std::string_view text, std::string_view source, engine::Vec2 halfSize) {
    MapWorkRead out;
    if (tooDeep(text)) {
        out.errors.push_back(fmt::format("{}: nested deeper than {} levels", source, kMaxDepth));
        return out;
    }
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        out.errors.push_back(fmt::format("{}: not JSON that reads", source));
        return out;
    }
    Reader r(source, halfSize, out.errors);
    MapWorkLayout layout;
    if (r.object(doc, "(file)", {"map", "levels"})) {
        if (doc.contains("map"))
            layout.map = r.text(doc["map"], "map");
        else
            r.fail("(file)", "\"map\" is missing");
        if (!doc.contains("levels"))
            r.fail("(file)", "\"levels\" is missing");
        else
            r.array(doc["levels"], "levels", [&](const Json& level, const std::string& place) {
                LevelWorkLayout l;
                if (r.object(level, place, {"stages", "pieces"})) {
                    if (!level.contains("stages") || !level["stages"].is_array() || level["stages"].empty()) {
                        r.fail(place, "needs \"stages\", an array of at least one stage");
                    } else {
                        const Json& stages = level["stages"];
                        // With 3 stages, indexes 0 and 1 get a pointer to the stage after them and
                        // index 2 gets null. The pointers reach into `doc`, which outlives the
                        // loop.
                        for (std::size_t i = 0; i < stages.size(); ++i)
                            l.stages.push_back(r.stage(stages[i], fmt::format("{}.stages[{}]", place, i),
                                                       i + 1 < stages.size() ? &stages[i + 1] : nullptr));
                    }
                    if (level.contains("pieces"))
                        r.array(level["pieces"], place + ".pieces",
                                [&](const Json& p, const std::string& at) {
                                    l.pieces.push_back(r.piece(p, at));
                                });
                }
                layout.levels.push_back(std::move(l));
            });
    }
    // One fault anywhere withholds the whole layout, so whoever finds `layout` set can rely on the
    // rules checked above.
    if (out.errors.empty())
        out.layout = std::move(layout);
    return out;
}

} // namespace content
