/*
 * Adds three checks to the script runner, each as a pair of functions: a handler that looks at the
 * live world and answers ok or a failure telling what it saw, and a syntax check that returns an
 * empty string for acceptable arguments or else a message. The handlers dereference parsed words
 * without testing them, so they count on the syntax check having accepted the same arguments. Two
 * name tables serve both directions, enum to text and text to enum. Field values are turned into
 * JSON first, whatever their owner, so that one comparison serves them all.
 */
#include "menus/menu_script_commands.h"

#include <array>
#include <charconv>
#include <map>
#include <string>
#include <utility>

#include "menus/main_menu_manager.h"
#include "platform/core/math.h"
#include "platform/core/world.h"
#include "platform/script/script_args.h"
#include "platform/script/script_runner.h"
#include "state/game_constants.h"
#include "state/player_data_controller.h"
#include "state/save_json.h"

namespace {

// An enumerator that is not listed here prints as "?" and cannot be named in a script. The count
// is written out: too many entries fail to compile, while a count left too high adds an entry with
// an empty name.
constexpr std::array<std::pair<MenuNames, std::string_view>, 4> kMenus{{
    {MenuNames::MAIN_MENU, "MAIN_MENU"},
    {MenuNames::FARMER_SELECTION_MENU, "FARMER_SELECTION_MENU"},
    {MenuNames::MAP_SELECTION, "MAP_SELECTION"},
    {MenuNames::LEVEL_SELECTION, "LEVEL_SELECTION"},
}};

// "none" is deliberately absent, because it is a word of expect-popup and not a popup; PopupList
// and the command handle it themselves.
constexpr std::array<std::pair<PopupNames, std::string_view>, 8> kPopups{{
    {PopupNames::SETTINGS, "SETTINGS"},
    {PopupNames::DAILY_REWARD, "DAILY_REWARD"},
    {PopupNames::GIFT, "GIFT"},
    {PopupNames::LUCKY_SPIN_WHEEL, "LUCKY_SPIN_WHEEL"},
    {PopupNames::FREECASH_SOCIAL, "FREECASH_SOCIAL"},
    {PopupNames::SHARE_REWARD, "SHARE_REWARD"},
    {PopupNames::REWARD_COLLECTOR, "REWARD_COLLECTOR"},
    {PopupNames::RATE_US, "RATE_US"},
}};

std::string MenuList() {
    std::string out;
    // The separator goes in front of each name but the first, since out is empty only then:
    // "MAIN_MENU, FARMER_SELECTION_MENU" and so on, with no trailing comma.
    for (const auto& [value, name] : kMenus)
        out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

std::string PopupList() {
    std::string out;
    for (const auto& [value, name] : kPopups)
        out += (out.empty() ? "" : ", ") + std::string(name);
    return out + " or none";
}

// The map is built on the first call, so an owner can be added from another file's static
// initialiser without depending on the order in which those run.
std::map<std::string, ExpectFieldReader, std::less<>>& ExpectFieldOwners() {
    static std::map<std::string, ExpectFieldReader, std::less<>> owners;
    return owners;
}

// Searched anew for every command, so a scene change between two commands cannot leave a stale
// pointer behind.
MainMenuManager* FindNavigator(engine::World& world) {
    return world.findObjectOfType<MainMenuManager>();
}

engine::CommandResult NoNavigator(engine::ScriptContext& ctx) {
    return engine::CommandResult::fail("no main-menu navigator in the scene \"" +
                                       ctx.world().scenes().activeSceneName() + "\"");
}

/// The text form of a value, as a script writes it.
std::string JsonValueText(const nlohmann::ordered_json& value) {
    // dump() would put quotes around a text, and the script's bare word would then never equal it.
    // Other values dump as a script writes them: true, null, 3.
    if (value.is_string())
        return value.get<std::string>();
    return value.dump();
}

/// The member at the dotted path below `json` (positions for list elements), or null.
const nlohmann::ordered_json* JsonAt(const nlohmann::ordered_json& json, std::string_view path,
                                     std::string& missing) {
    // The returned pointer leads into json, so json must outlive it. For "maps.1.isLocked" it
    // moves to the member maps, then to the second list element, then to isLocked; an empty path
    // returns json itself.
    const nlohmann::ordered_json* at = &json;
    // Grows with each step and serves only the messages, so a failure names the exact place, as in
    // "PlayerData.maps has 3 entries".
    std::string walked = "PlayerData";
    while (!path.empty()) {
        const auto dot = path.find('.');
        const std::string_view part = path.substr(0, dot);
        // Without a further dot the rest becomes empty, which ends the loop after this part.
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        if (at->is_object()) {
            const auto it = at->find(std::string(part));
            if (it == at->end()) {
                missing = walked + " has no member \"" + std::string(part) + "\"";
                return nullptr;
            }
            at = &*it;
        } else if (at->is_array()) {
            std::size_t index = 0;
            // The index is unsigned, so "-1" fails to parse, and comparing end with the end of the
            // part refuses "1x", where parsing stops at the x. A position equal to the size is
            // already out of range.
            const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
            if (ec != std::errc() || end != part.data() + part.size() || index >= at->size()) {
                missing = walked + " has " + std::to_string(at->size()) + " entries; there is no \"" +
                          std::string(part) + "\"";
                return nullptr;
            }
            at = &(*at)[index];
        } else {
            // The path goes on but a plain value has been reached, for example
            // "PlayerData.rateUS.x" on a number.
            missing = walked + " is " + JsonValueText(*at) + ", which has no members";
            return nullptr;
        }
        walked += "." + std::string(part);
    }
    return at;
}

bool ValueMatches(const nlohmann::ordered_json& value, std::string_view expected) {
    if (value.is_number()) {
        const std::optional<double> number = engine::script::parseNumber(expected);
        // Both sides are narrowed to float because a float member widened to double is not the
        // double a script's text parses to: 0.1f becomes 0.100000001490116, yet matches "0.1" once
        // both are floats again. An expected text that is no number simply does not match.
        return number && static_cast<float>(*number) == static_cast<float>(value.get<double>());
    }
    return JsonValueText(value) == expected;
}

/// GameConstants members by name, written as a script would.
std::optional<nlohmann::ordered_json> GameConstantsValue(std::string_view member) {
    // A new constant needs its own line here before scripts can reach it. The syntax check also
    // calls this function, just to learn whether the name exists.
    if (member == "currentlySelectedMap")
        return GameConstants::currentlySelectedMap;
    if (member == "currentlySelectedLevel")
        return GameConstants::currentlySelectedLevel;
    if (member == "currentlySelectedLevelDescription")
        return GameConstants::currentlySelectedLevelDescription;
    if (member == "currentlySelectedFarmer")
        return GameConstants::currentlySelectedFarmer;
    if (member == "isPlayerWin")
        return GameConstants::isPlayerWin;
    if (member == "openLevels")
        return GameConstants::openLevels;
    return std::nullopt;
}

engine::CommandResult ExpectField(engine::World& world, std::string_view args) {
    using engine::CommandResult;
    namespace script = engine::script;
    // Taking the word off args leaves the expected value behind for restText, so these two lines
    // must keep their order.
    const std::string field = *script::takeWord(args);
    const std::string expected = script::restText(args);
    const auto dot = field.find('.');
    const std::string owner = field.substr(0, dot);
    // Split at the first dot only: "PlayerData.maps.1.isLocked" gives the owner "PlayerData" and
    // the member "maps.1.isLocked".
    const std::string member = dot == std::string::npos ? std::string() : field.substr(dot + 1);

    nlohmann::ordered_json value;
    // Added owners are looked up before the built-in ones, so adding one called "GameConstants" or
    // "PlayerData" takes the place of the built-in reading.
    if (const auto other = ExpectFieldOwners().find(owner); other != ExpectFieldOwners().end()) {
        std::string error;
        std::optional<nlohmann::ordered_json> v = other->second(world, member, error);
        if (!v)
            return CommandResult::fail("expected " + field + " " + script::quote(expected) + ", but " +
                                       error);
        value = std::move(*v);
    } else if (owner == "GameConstants") {
        std::optional<nlohmann::ordered_json> v = GameConstantsValue(member);
        if (!v)
            return CommandResult::fail("GameConstants has no member \"" + member + "\"");
        value = std::move(*v);
    } else {
        // Any remaining owner name is read as the progress record without being tested, because
        // the syntax check turns unknown owners away.
        const PlayerDataController* controller = PlayerDataController::instance.get();
        if (controller == nullptr)
            return CommandResult::fail("expected " + field + " " + script::quote(expected) +
                                       ", but there is no progress-record controller");
        // Converted afresh from the record in memory, so a check sees changes that have not been
        // saved yet. Member names are those of the JSON form.
        const nlohmann::ordered_json record = save::PlayerDataToJson(controller->playerData);
        std::string missing;
        const nlohmann::ordered_json* at = JsonAt(record, member, missing);
        if (at == nullptr)
            return CommandResult::fail(missing);
        // Copied, because at points into record, which is gone at the end of this branch.
        value = *at;
    }
    if (ValueMatches(value, expected))
        return CommandResult::ok();
    return CommandResult::fail("expected " + field + " to be " + script::quote(expected) + ", saw " +
                               script::quote(JsonValueText(value)));
}

} // namespace

std::string_view MenuNamesText(MenuNames value) {
    // The returned view points to a string literal, so it stays valid for the whole run.
    for (const auto& [v, name] : kMenus)
        if (v == value)
            return name;
    return "?";
}

std::optional<MenuNames> MenuNamesFromText(std::string_view text) {
    // The match is exact, including case: "main_menu" finds nothing.
    for (const auto& [v, name] : kMenus)
        if (name == text)
            return v;
    return std::nullopt;
}

std::string_view PopupNamesText(PopupNames value) {
    for (const auto& [v, name] : kPopups)
        if (v == value)
            return name;
    return "?";
}

// The syntax check consults the same map, so an owner has to be added before a script that names
// it is checked.
void addExpectFieldOwner(std::string owner, ExpectFieldReader reader) {
    ExpectFieldOwners()[std::move(owner)] = std::move(reader);
}

std::optional<PopupNames> PopupNamesFromText(std::string_view text) {
    for (const auto& [v, name] : kPopups)
        if (name == text)
            return v;
    return std::nullopt;
}

void addGameScriptCommands(engine::ScriptRunner& runner) {
    using engine::CommandResult;
    using engine::ScriptContext;
    namespace script = engine::script;

    runner.addCommand(
        "expect-menu",
        [](ScriptContext& ctx, std::string_view args) {
            const MenuNames expected = *MenuNamesFromText(*script::takeWord(args));
            const MainMenuManager* nav = FindNavigator(ctx.world());
            if (nav == nullptr)
                return NoNavigator(ctx);
            if (nav->GetCurrentMenuName() == expected)
                return CommandResult::ok();
            return CommandResult::fail("expected the screen " + std::string(MenuNamesText(expected)) +
                                       ", saw " + std::string(MenuNamesText(nav->GetCurrentMenuName())));
        },
        [](std::string_view args) -> std::string {
            const std::optional<std::string> name = script::takeWord(args);
            // takeWord has removed the name from args, so anything left over is a surplus
            // argument.
            if (!name || !args.empty())
                return "usage: expect-menu NAME (" + MenuList() + ")";
            if (!MenuNamesFromText(*name))
                return "no screen " + script::quote(*name) + "; one of " + MenuList();
            return {};
        });

    runner.addCommand(
        "expect-popup",
        [](ScriptContext& ctx, std::string_view args) {
            const std::string word = *script::takeWord(args);
            const MainMenuManager* nav = FindNavigator(ctx.world());
            if (nav == nullptr)
                return NoNavigator(ctx);
            // currentPopup counts only while a popup is visible, so visibility is tested first.
            // With the settings open, "expect-popup none" fails with "expected the popup none, saw
            // SETTINGS".
            const std::string seen =
                nav->IsPopupVisible() ? std::string(PopupNamesText(nav->currentPopup)) : std::string("none");
            if (seen == word)
                return CommandResult::ok();
            return CommandResult::fail("expected the popup " + word + ", saw " + seen);
        },
        [](std::string_view args) -> std::string {
            const std::optional<std::string> name = script::takeWord(args);
            if (!name || !args.empty())
                return "usage: expect-popup NAME|none (" + PopupList() + ")";
            if (*name != "none" && !PopupNamesFromText(*name))
                return "no popup " + script::quote(*name) + "; one of " + PopupList();
            return {};
        });

    runner.addCommand(
        "expect-field",
        [](ScriptContext& ctx, std::string_view args) { return ExpectField(ctx.world(), args); },
        [](std::string_view args) -> std::string {
            const std::optional<std::string> field = script::takeWord(args);
            std::string owners = "GameConstants|PlayerData";
            // Put together at each check, so the usage text includes the owners added so far:
            // "GameConstants|PlayerData|HudMenuManager.member VALUE".
            for (const auto& [name, reader] : ExpectFieldOwners())
                owners += "|" + name;
            const std::string usage = "usage: expect-field " + owners + ".member VALUE";
            if (!field || script::restText(args).empty())
                return usage;
            const std::string owner = field->substr(0, field->find('.'));
            // The dot needs a test of its own: for a bare "GameConstants" the substr above returns
            // the whole word, which would pass as a known owner.
            if (field->find('.') == std::string::npos ||
                (owner != "GameConstants" && owner != "PlayerData" && ExpectFieldOwners().count(owner) == 0))
                return usage;
            // 14 is the length of "GameConstants.", and rfind from position 0 tests for a prefix.
            // These names are fixed, so a misspelt one is caught before the command runs; a
            // PlayerData path depends on the live record and can fail only at run time.
            if (field->rfind("GameConstants.", 0) == 0 && !GameConstantsValue(field->substr(14)))
                return "GameConstants has no member " + script::quote(field->substr(14));
            return {};
        });
}
