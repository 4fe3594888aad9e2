/*
 * Gives scripted runs the means to steer the spawned player to an object, to check how far apart
 * two objects are, and to read members of the level's components by dotted path. The two commands
 * each have a check of their argument text and a run function that relies on that check. Reading
 * works from a list of type tables, filled once per process: Walk looks up each part of a path in
 * the table of the component reached so far. The tables have to be registered as owners before
 * expect-field can use them.
 */
#include "level/level_script_commands.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/dialogue_system.h"
#include "level/dialogue_trigger.h"
#include "level/game_over_menu_manager.h"
#include "level/game_pause_menu_manager.h"
#include "level/gameplay_menu_manager.h"
#include "level/hud_menu_manager.h"
#include "level/level_cinematic.h"
#include "level/level_loader_manager.h"
#include "level/level_manager.h"
#include "level/level_objective_menu_manager.h"
#include "level/player_spanwer.h"
#include "level/player_steering.h"
#include "menus/menu_script_commands.h"
#include "platform/core/world.h"
#include "platform/kits/character/character_controller.h"
#include "platform/kits/character/look_at_target.h"
#include "platform/kits/minimap/minimap_camera.h"
#include "platform/kits/minimap/minimap_renderer.h"
#include "platform/kits/minimap/minimap_route.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/kits/vehicle/trailer.h"
#include "platform/kits/vehicle/vehicle_buttons.h"
#include "platform/kits/vehicle/vehicle_dashboard.h"
#include "platform/script/script_args.h"
#include "platform/script/script_runner.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h" // slider.h needs it complete
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/visual/animator.h"
#include "world/parts/crop_field_controller.h"
#include "world/parts/drone_objects.h"
#include "world/parts/harvester_audio_source.h"
#include "world/parts/navmesh_path_draw.h"
#include "world/parts/task_objects.h"
#include "world/parts/third_person_control.h"

namespace {

using engine::CommandResult;
using engine::ScriptContext;
using Json = nlohmann::ordered_json;
namespace script = engine::script;

constexpr std::string_view kPlayerAlias = "@player";

// The HUD's spawner is preferred, and the world search serves scenes whose HUD is absent or has
// none wired. The result can still be null, so callers test it.
PlayerSpanwer* Spawner(engine::World& world) {
    if (HudMenuManager* hud = HudMenuManager::instance.get())
        if (PlayerSpanwer* spawner = hud->playerSpanwer.get())
            return spawner;
    return world.findObjectOfType<PlayerSpanwer>(true);
}

/// The object at a script path, "@player" standing for the spawned player.
engine::Object* Resolve(ScriptContext& ctx, std::string_view path, std::string& missing) {
    // The alias has to be the whole path or be followed by a slash: "@player/Body" means a child
    // of the player, while "@playerX" is looked up as an ordinary path.
    if (path.substr(0, kPlayerAlias.size()) == kPlayerAlias &&
        (path.size() == kPlayerAlias.size() || path[kPlayerAlias.size()] == '/')) {
        PlayerSpanwer* spawner = Spawner(ctx.world());
        engine::Object* player = spawner != nullptr ? spawner->currentPlayer.get() : nullptr;
        if (player == nullptr) {
            missing = "there is no spawned player (@player) in the scene \"" +
                      ctx.world().scenes().activeSceneName() + "\"";
            return nullptr;
        }
        if (path.size() == kPlayerAlias.size())
            return player;
        // The extra 1 skips the slash, so "@player/Arm/Hand" passes "Arm/Hand" to findChild.
        const std::string_view below = path.substr(kPlayerAlias.size() + 1);
        engine::Object* child = player->findChild(below);
        if (child == nullptr)
            missing = "the player \"" + player->path() + "\" has no child \"" + std::string(below) + "\"";
        return child;
    }
    // As in the branch above, a null result comes with its reason in `missing`, which the callers
    // put into their failure message.
    engine::Object* o = ctx.findObject(path);
    if (o == nullptr)
        missing = ctx.describeMissing(path);
    return o;
}

// Narrows to float for the engine's formatter, so it is meant for messages and not for
// comparisons.
std::string ShortNumber(double v) {
    return engine::formatFloat(static_cast<float>(v));
}

// --- steer-to and expect-distance --------------------------------------------------------

CommandResult SteerTo(ScriptContext& ctx, std::string_view args) {
    if (std::optional<CommandResult> refused = ctx.refuseAfterQuit())
        return *refused;
    // These dereferences rely on CheckSteerTo having accepted the text. takeWord also removes the
    // word it returns from args, so the order of these lines is the order of the arguments.
    const std::string path = *script::takeWord(args);
    const double seconds = *script::parseNumber(*script::takeWord(args));
    engine::World& world = ctx.world();
    std::string missing;
    PlayerSpanwer* spawner = Spawner(world);
    engine::Object* player = spawner != nullptr ? spawner->currentPlayer.get() : nullptr;
    if (player == nullptr)
        return CommandResult::fail("steer-to " + path +
                                   ": there is no spawned player (@player) in the scene \"" +
                                   world.scenes().activeSceneName() + "\"");
    engine::Object* target = Resolve(ctx, path, missing);
    if (target == nullptr)
        return CommandResult::fail("steer-to: " + missing);
    // With the clock stopped the player could not get any closer, so the command fails at once
    // instead of waiting for the real-time limit.
    if (world.time().timeScale() <= 0.0f)
        return CommandResult::fail("steer-to " + path +
                                   ": the game is paused (time scale 0), nothing can move");
    if (PlayerBody::KindOf(*player) == PlayerKind::None)
        return CommandResult::fail("steer-to " + path + ": the player \"" + player->path() +
                                   "\" has no farmer, vehicle or drone controller");

    // One steering object lives through the whole command, and the loop below steps it once per
    // frame.
    PlayerSteering steering(world, *player, *target);
    // With 10 seconds given, the wait ends after 10 s of game time or 15 s of real time, whichever
    // comes first. The 5 extra seconds let the game clock run out first at normal speed.
    const double end = world.time().time() + seconds;
    // Game time may stop (a level end freezes it): real time bounds the wait too.
    const double realEnd = world.time().unscaledTime() + seconds + 5.0;
    for (;;) {
        // The step comes before the time test, so at least one step is made and an arrival on the
        // last frame still counts.
        switch (steering.step()) {
        case PlayerSteering::Status::Arrived:
            return CommandResult::ok();
        case PlayerSteering::Status::Lost:
            return CommandResult::fail("steer-to " + path + ": " + steering.report());
        case PlayerSteering::Status::Stuck:
            return CommandResult::fail("steer-to " + path + ": stuck, " + steering.report());
        case PlayerSteering::Status::Steering:
            // Leaves only the switch; the loop goes on to the time test.
            break;
        }
        if (world.time().time() >= end || world.time().unscaledTime() >= realEnd)
            return CommandResult::fail("steer-to " + path + ": not there after " + ShortNumber(seconds) +
                                       " s; " + steering.report());
        // Lets the game advance by one frame. Without it the loop would repeat with neither the
        // player nor the clocks moving.
        ctx.frames().frames(1);
    }
}

// An empty result means that the arguments are good; otherwise the text is the message to show.
std::string CheckSteerTo(std::string_view args) {
    const std::optional<std::string> path = script::takeWord(args);
    const std::optional<std::string> seconds = script::takeWord(args);
    // Anything left in args is one word too many, so "steer-to Barn 5 6" gets the usage text.
    if (!path || !seconds || !args.empty())
        return "usage: steer-to PATH SECONDS";
    const std::optional<double> s = script::parseNumber(*seconds);
    if (!s || *s <= 0.0)
        return "steer-to: SECONDS must be a positive number, not " + script::quote(*seconds);
    return {};
}

// Relies on CheckExpectDistance in the same way as SteerTo does on its own check. Either path may
// begin with "@player".
CommandResult ExpectDistance(ScriptContext& ctx, std::string_view args) {
    const std::string a = *script::takeWord(args);
    const std::string b = *script::takeWord(args);
    const double lo = *script::parseNumber(*script::takeWord(args));
    const double hi = *script::parseNumber(*script::takeWord(args));
    std::string missing;
    engine::Object* first = Resolve(ctx, a, missing);
    if (first == nullptr)
        return CommandResult::fail("expect-distance: " + missing);
    engine::Object* second = Resolve(ctx, b, missing);
    if (second == nullptr)
        return CommandResult::fail("expect-distance: " + missing);
    // Straight-line distance between the two positions; the objects' sizes play no part. Positions
    // (0, 0, 0) and (3, 0, 4) are 5 apart.
    const float d = glm::length(second->transform().position() - first->transform().position());
    // Both bounds are included, so a distance of exactly 5 passes with MIN 5 and MAX 5.
    if (d >= lo && d <= hi)
        return CommandResult::ok();
    return CommandResult::fail("expected " + a + " and " + b + " " + ShortNumber(lo) + " to " +
                               ShortNumber(hi) + " apart, saw " + ShortNumber(d));
}

std::string CheckExpectDistance(std::string_view args) {
    const std::string usage = "usage: expect-distance PATH PATH MIN MAX";
    std::optional<std::string> words[4];
    for (auto& w : words)
        w = script::takeWord(args);
    // Words are taken from left to right, so a fourth one means that the first three are there
    // too.
    if (!words[3] || !args.empty())
        return usage;
    const std::optional<double> lo = script::parseNumber(*words[2]);
    const std::optional<double> hi = script::parseNumber(*words[3]);
    // Equal bounds are accepted, such as 2 and 2; a negative MIN or a pair such as 5 and 2 is not.
    if (!lo || !hi || *lo < 0.0 || *hi < *lo)
        return "expect-distance: MIN and MAX must be numbers with 0 <= MIN <= MAX";
    return {};
}

// --- expect-field owners ------------------------------------------------------------------

/// A member's value: its JSON form, and what a longer path goes on into.
struct Field {
    // For a reference this is the object's path, or the text "none" when it is unset.
    Json json;
    // Only references fill these two pointers. Plain values leave both null, which is how Walk
    // knows that a path cannot go on.
    engine::Component* component = nullptr;
    engine::Object* object = nullptr;
};

using Reader = std::function<Field(engine::Component*)>;

// What the reader knows about one type: how to recognise a component of it, how to find the
// instance a path starts from, and a reader for each member. members and needsInstance hold the
// same keys, because Table fills both together.
struct TypeFields {
    std::string name;
    std::function<bool(const engine::Component&)> is;
    std::function<engine::Component*(engine::World&)> find;
    // std::less<> lets Walk search with a string_view without building a string first.
    std::map<std::string, Reader, std::less<>> members;
    std::map<std::string, bool, std::less<>> needsInstance;
    /// expect-field takes it as an owner ("HudMenuManager.member"), not only on the way.
    bool owner = true;
};

// Created on first use, so it does not depend on the order of static initialisation. The list
// grows while the tables are defined, which can move its elements; code that works across that
// growth therefore keeps an index and not a pointer.
std::vector<TypeFields>& Types() {
    static std::vector<TypeFields> types;
    return types;
}

// The object pointer goes along with the text, so that a longer path can continue into the object.
Field Of(const engine::Ref<engine::Object>& ref) {
    engine::Object* o = ref.get();
    return {o != nullptr ? Json(o->path()) : Json("none"), nullptr, o};
}
template <class C>
Field Of(const engine::Ref<C>& ref) {
    C* c = ref.get();
    // A component is shown by its object's path, and both pointers are kept: Walk tries the
    // component's table first and then the object's own members.
    return {c != nullptr ? Json(c->object().path()) : Json("none"), c, c != nullptr ? &c->object() : nullptr};
}
// Separate from the int version so that flags read as true or false and not as numbers.
Field Of(bool v) {
    return {Json(v)};
}
Field Of(int v) {
    return {Json(v)};
}
Field Of(float v) {
    return {Json(v)};
}
Field Of(const std::string& v) {
    return {Json(v)};
}
Field Of(const std::vector<std::string>& v) {
    return {Json(v)};
}
// Enumerations with two names are tested against one of them, so any other value reads as the
// second name.
Field Of(HarvesterState v) {
    return {Json(v == HarvesterState::CutterOn ? "CutterOn" : "CutterOff")};
}
Field Of(LevelType v) {
    return {Json(v == LevelType::Vehicle ? "Vehicle" : "ThirdPerson")};
}
Field Of(VehicleType v) {
    // Indexed by the enumerator's value, so the order here must follow VehicleType. A value
    // outside the five names, including a negative one after the cast, reads as "?".
    static const char* names[] = {"Tractor", "Harvestor", "PickupTruck", "Loader", "Drone"};
    const auto i = static_cast<std::size_t>(v);
    return {Json(i < 5 ? names[i] : "?")};
}
Field Of(TimeMode v) {
    return {Json(v == TimeMode::Unlimited ? "Unlimited" : "UseTime")};
}
Field Of(Cinematics v) {
    return {Json(v == Cinematics::Yes ? "Yes" : "No")};
}
Field Of(LevelManagerEnums::DiableField v) {
    return {Json(v == LevelManagerEnums::DiableField::Yes ? "Yes" : "No")};
}
Field Of(FieldType v) {
    // The same rule holds for FieldType. Scripts have to use these exact spellings, such as
    // "pumpkin" in lower case and "Watermellon".
    static const char* names[] = {"Wheat", "Corn", "pumpkin", "Watermellon", "Mix"};
    const auto i = static_cast<std::size_t>(v);
    return {Json(i < 5 ? names[i] : "?")};
}

// Builds one TypeFields entry through chained calls: the constructor appends the entry, and each
// further call changes it and returns the table. The Table object can be a temporary, because the
// entry itself lives in Types().
template <class T>
class Table {
public:
    Table(std::string name, std::function<T*(engine::World&)> find) {
        TypeFields t;
        t.name = std::move(name);
        // dynamic_cast accepts classes derived from T as well, which makes the order of the tables
        // matter in TypeOf.
        t.is = [](const engine::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        t.find = [find = std::move(find)](engine::World& w) -> engine::Component* { return find(w); };
        Types().push_back(std::move(t));
        // The entry just added is the last one. Its index stays right when later tables make the
        // list move.
        m_index = Types().size() - 1;
    }
    // A type without a finder of its own starts from whatever instance the world search returns.
    explicit Table(std::string name)
        : Table(std::move(name), [](engine::World& w) { return w.findObjectOfType<T>(true); }) {}

    /// A member field.
    template <class M>
    Table& field(const std::string& name, M T::*member) {
        // The member's type selects the Of overload at compile time, so a field of a new kind
        // needs an Of overload before it can be listed.
        return read(name, [member](T& t) { return Of(t.*member); });
    }
    /// A value computed from the component.
    template <class F>
    Table& read(const std::string& name, F f) {
        // The cast relies on Walk passing a component that this type's finder or TypeOf supplied,
        // and on its testing needsInstance first, since null is dereferenced here.
        fields().members[name] = [f](engine::Component* c) { return Field(f(*static_cast<T*>(c))); };
        fields().needsInstance[name] = true;
        return *this;
    }
    /// Reached only through another owner's member ("...progressBar.value").
    Table& onTheWay() {
        // Affects only the registration of owners; TypeOf still finds the type when a path leads
        // to it.
        fields().owner = false;
        return *this;
    }
    /// A value of the class, readable without an instance in the scene.
    template <class F>
    Table& shared(const std::string& name, F f) {
        // The component argument is ignored, so Walk may pass null for such a member.
        fields().members[name] = [f](engine::Component*) { return Field(f()); };
        fields().needsInstance[name] = false;
        return *this;
    }

private:
    // Looked up anew on each call, because a stored reference could be left dangling when the list
    // grows.
    TypeFields& fields() { return Types()[m_index]; }
    std::size_t m_index = 0;
};

// Returns the first match in table order, so a type derived from another listed type has to be
// defined before it. Null means that no table covers the component, and Walk then offers only its
// object's members.
const TypeFields* TypeOf(const engine::Component& c) {
    for (const TypeFields& t : Types())
        if (t.is(c))
            return &t;
    return nullptr;
}

// An empty result means that the name is not one of these four, which leaves the wording of the
// error to Walk.
std::optional<Json> ReadObject(engine::Object& o, std::string_view member) {
    if (member == "activeSelf")
        return Json(o.activeSelf());
    if (member == "activeInHierarchy")
        return Json(o.activeInHierarchy());
    if (member == "name")
        return Json(o.name());
    if (member == "tag")
        return Json(o.tag());
    return std::nullopt;
}

/// Walks `member` ("gameplayMenu.harvesterState") from the component `c` of type `t`.
std::optional<Json> Walk(const TypeFields& type, engine::Component* c, std::string_view member,
                         std::string walked, std::string& error) {
    // t and c are the type and component that the next part is read from, and `at` holds the value
    // read last. While `first` is true nothing has been read yet, so `at` is still empty.
    const TypeFields* t = &type;
    Field at;
    bool first = true;
    while (!member.empty()) {
        const auto dot = member.find('.');
        // Cuts off the next part: "gameplayMenu.harvesterState" gives "gameplayMenu" and leaves
        // "harvesterState". Without a dot, substr takes the whole rest and member becomes empty,
        // which ends the loop.
        const std::string_view part = member.substr(0, dot);
        member = dot == std::string_view::npos ? std::string_view() : member.substr(dot + 1);
        // Stops at plain values and unset references. If the HUD has no gameplay menu,
        // "HudMenuManager.gameplayMenu.harvesterState" fails with the message that
        // HudMenuManager.gameplayMenu is "none".
        if (!first && at.object == nullptr) {
            error = walked + " is " + at.json.dump() + ", which has no members";
            return std::nullopt;
        }
        if (!first && t == nullptr) {
            // An object, or a component this command does not know: the object's own members.
            if (std::optional<Json> v = ReadObject(*at.object, part)) {
                // Replacing the whole Field also clears the object pointer, so a path that goes on
                // after "name" or "tag" is refused in the next round.
                at = {*v};
                walked += "." + std::string(part);
                continue;
            }
            error = walked + " (\"" + at.object->path() + "\") has no member \"" + std::string(part) + "\"";
            return std::nullopt;
        }
        const auto reader = t->members.find(part);
        if (reader == t->members.end()) {
            // A known component also offers its object's members: in
            // "HudMenuManager.gameplayMenu.activeSelf" the menu's table has no such name, so the
            // object answers. The owner itself does not, so "HudMenuManager.activeSelf" is an
            // error.
            if (!first && at.object != nullptr)
                if (std::optional<Json> v = ReadObject(*at.object, part)) {
                    at = {*v};
                    walked += "." + std::string(part);
                    continue;
                }
            error = t->name + " has no member \"" + std::string(part) + "\" that expect-field reads";
            return std::nullopt;
        }
        // Only the first part can meet a null component here, because later on t is set only
        // together with c. Shared values pass without an instance.
        if (c == nullptr && t->needsInstance.at(std::string(part))) {
            error = "there is no " + t->name + " in the scene";
            return std::nullopt;
        }
        at = reader->second(c);
        walked += "." + std::string(part);
        first = false;
        c = at.component;
        // Null after a plain object or a component without a table; the next part is then read
        // from the object alone.
        t = c != nullptr ? TypeOf(*c) : nullptr;
    }
    // An empty path never enters the loop and gives a JSON null.
    return at.json;
}

// Lists what scripts can read. The strings are the names that scripts write, so renaming a C++
// member does not rename them. Of calls object() on the component behind a reference, so each
// listed reference needs the full definition of its type, which is why so many headers are
// included above.
void DefineTables() {
    using engine::Ref;
    Table<HudMenuManager>("HudMenuManager", [](engine::World&) { return HudMenuManager::instance.get(); })
        .field("playerSpanwer", &HudMenuManager::playerSpanwer)
        .field("environment", &HudMenuManager::environment)
        .field("TPSControls", &HudMenuManager::TPSControls)
        .field("VehicleControls", &HudMenuManager::VehicleControls)
        .field("gameplayMenu", &HudMenuManager::gameplayMenu)
        .field("levelObjectiveMenu", &HudMenuManager::levelObjectiveMenu)
        .field("pauseMenu", &HudMenuManager::pauseMenu)
        .field("gameOverMenu", &HudMenuManager::gameOverMenu)
        .field("currentlyActiveLevel", &HudMenuManager::currentlyActiveLevel)
        .field("thirdPersonControl", &HudMenuManager::thirdPersonControl)
        .field("vehicleButtons", &HudMenuManager::vehicleButtons)
        .field("vehicleDashboard", &HudMenuManager::vehicleDashboard)
        .field("mainMenuName", &HudMenuManager::mainMenuName)
        .field("loadingMenu", &HudMenuManager::loadingMenu);
    Table<GameplayMenuManager>("GameplayMenuManager")
        .field("hudMenu", &GameplayMenuManager::hudMenu)
        .field("minimap", &GameplayMenuManager::minimap)
        .field("minimapRoute", &GameplayMenuManager::minimapRoute)
        .field("fieldInfoAnim", &GameplayMenuManager::fieldInfoAnim)
        .field("fieldOwnerNameText", &GameplayMenuManager::fieldOwnerNameText)
        .field("fieldTypeNameText", &GameplayMenuManager::fieldTypeNameText)
        .field("progressBar", &GameplayMenuManager::progressBar)
        .field("infoPopup", &GameplayMenuManager::infoPopup)
        .field("inforPopupText", &GameplayMenuManager::inforPopupText)
        .field("dialogueSystem", &GameplayMenuManager::dialogueSystem)
        .field("dimmer", &GameplayMenuManager::dimmer)
        .field("harvesterState", &GameplayMenuManager::harvesterState);
    // Uses the same lookup as "@player", so expect-field and steer-to mean the same spawner.
    Table<PlayerSpanwer>("PlayerSpanwer", Spawner)
        .field("hudMenu", &PlayerSpanwer::hudMenu)
        .field("currentPlayer", &PlayerSpanwer::currentPlayer)
        .field("currentCamera", &PlayerSpanwer::currentCamera)
        .field("currentPlayerModel", &PlayerSpanwer::currentPlayerModel)
        .field("isPlayerSpawn", &PlayerSpanwer::isPlayerSpawn)
        .field("navmeshPathDraw", &PlayerSpanwer::navmeshPathDraw)
        .field("droneObjects", &PlayerSpanwer::droneObjects)
        .field("thirdPersonController", &PlayerSpanwer::thirdPersonController)
        .field("targetLookAt", &PlayerSpanwer::targetLookAt)
        .field("taskObjects", &PlayerSpanwer::taskObjects)
        .field("vehicleController", &PlayerSpanwer::vehicleController)
        .field("cropFieldController", &PlayerSpanwer::cropFieldController)
        .field("harvesterAudioSource", &PlayerSpanwer::harvesterAudioSource)
        .field("minimapCamera", &PlayerSpanwer::minimapCamera);
    Table<LevelManager>("LevelManager",
                        [](engine::World& w) {
                            // The HUD's active level comes first, because a scene with hand-placed
                            // levels can hold several LevelManagers. The search covers the time
                            // before the HUD has been given one.
                            HudMenuManager* hud = HudMenuManager::instance.get();
                            LevelManager* level = hud != nullptr ? hud->currentlyActiveLevel.get() : nullptr;
                            return level != nullptr ? level : w.findObjectOfType<LevelManager>(true);
                        })
        .field("levelType", &LevelManager::levelType)
        .field("vehicleType", &LevelManager::vehicleType)
        .field("timeMode", &LevelManager::timeMode)
        .field("cinematics", &LevelManager::cinematics)
        .field("cinematicObject", &LevelManager::cinematicObject)
        .field("diableField", &LevelManager::diableField)
        .field("fieldToCrop", &LevelManager::fieldToCrop)
        .field("fieldType", &LevelManager::fieldType)
        .field("playerInsPos", &LevelManager::playerInsPos)
        .field("hasTrailor", &LevelManager::hasTrailor);
    // The created level's root is private in the loader, so "level" is read through Level() and
    // wrapped in a Ref to get the path text and a way onward.
    Table<LevelLoaderManager>("LevelLoaderManager")
        .field("hudMenuManager", &LevelLoaderManager::hudMenuManager)
        .field("testingMode", &LevelLoaderManager::testingMode)
        .field("currentLevel", &LevelLoaderManager::currentLevel)
        .field("levelNumber", &LevelLoaderManager::levelNumber)
        .field("wheatCrop", &LevelLoaderManager::wheatCrop)
        .field("cornCrop", &LevelLoaderManager::cornCrop)
        .field("pumpkinCrop", &LevelLoaderManager::pumpkinCrop)
        .field("watermelonCrop", &LevelLoaderManager::watermelonCrop)
        .field("mixCrop", &LevelLoaderManager::mixCrop)
        .read("level", [](LevelLoaderManager& l) { return Of(Ref<engine::Object>(l.Level())); });
    Table<LevelCinematic>("LevelCinematic")
        .field("levelManager", &LevelCinematic::levelManager)
        .field("completeTime", &LevelCinematic::completeTime);
    Table<LevelObjectiveMenuManager>("LevelObjectiveMenuManager")
        .field("levelLoaderManager", &LevelObjectiveMenuManager::levelLoaderManager)
        .field("hudMenu", &LevelObjectiveMenuManager::hudMenu)
        .field("levelImage", &LevelObjectiveMenuManager::levelImage)
        .field("levelDescription", &LevelObjectiveMenuManager::levelDescription);
    // The counter belongs to the class, so it can be read even when the scene has no
    // GameOverMenuManager.
    Table<GameOverMenuManager>("GameOverMenuManager")
        .shared("rateScreenCounter", [] { return Of(GameOverMenuManager::rateScreenCounter); })
        .field("hudMenu", &GameOverMenuManager::hudMenu)
        .field("levelCompletePopup", &GameOverMenuManager::levelCompletePopup)
        .field("levelCollectRewardPopup", &GameOverMenuManager::levelCollectRewardPopup)
        .field("levelFailPopup", &GameOverMenuManager::levelFailPopup)
        .field("gameRateScreen", &GameOverMenuManager::gameRateScreen)
        .field("rewardCash", &GameOverMenuManager::rewardCash)
        .field("collectRewardCash", &GameOverMenuManager::collectRewardCash);
    Table<GamePauseMenuManager>("GamePauseMenuManager")
        .field("hudMenu", &GamePauseMenuManager::hudMenu)
        .field("bgmToggle", &GamePauseMenuManager::bgmToggle)
        .field("soundFxToggle", &GamePauseMenuManager::soundFxToggle)
        .field("gameVolumeSlider", &GamePauseMenuManager::gameVolumeSlider)
        .field("cameraSensitivitySlider", &GamePauseMenuManager::cameraSensitivitySlider);
    Table<DialogueSystem>("DialogueSystem")
        .field("infoText", &DialogueSystem::infoText)
        .field("dialogueList", &DialogueSystem::dialogueList)
        .field("currentDialogueIndex", &DialogueSystem::currentDialogueIndex)
        .field("currentDialogue", &DialogueSystem::currentDialogue);
    Table<DialogueTrigger>("DialogueTrigger")
        .field("dialogues", &DialogueTrigger::dialogues)
        .field("enableCutscene", &DialogueTrigger::enableCutscene)
        .field("cenamatics", &DialogueTrigger::cenamatics)
        .field("isLookAtRequired", &DialogueTrigger::isLookAtRequired)
        .field("needLevelComplete", &DialogueTrigger::needLevelComplete);

    // The field world's parts the level holds.
    Table<ThirdPersonControl>("ThirdPersonControl")
        .field("joystickToggle", &ThirdPersonControl::joystickToggle)
        .field("droneJoystickToggle", &ThirdPersonControl::droneJoystickToggle)
        .field("actionButton", &ThirdPersonControl::actionButton)
        .field("caution", &ThirdPersonControl::caution);
    Table<TaskObjects>("TaskObjects")
        .field("seedBucket", &TaskObjects::seedBucket)
        .field("wateringCan", &TaskObjects::wateringCan)
        .field("sharpAxe", &TaskObjects::sharpAxe)
        .field("watermelon", &TaskObjects::watermelon);
    // The size is cast to int because Of has no overload for std::size_t, and the call would be
    // ambiguous among bool, int and float.
    Table<DroneObjects>("DroneObjects", [](engine::World&) {
        return DroneObjects::instance.get();
    }).read("count", [](DroneObjects& d) { return Of(static_cast<int>(d.objects.size())); });
    Table<CropFieldController>("CropFieldController")
        .field("harvesterCutter", &CropFieldController::harvesterCutter)
        .read("cutterLive", [](CropFieldController& c) { return Of(c.CutterLive()); });
    Table<HarvesterAudioSource>("HarvesterAudioSource")
        .field("allAudioSource", &HarvesterAudioSource::allAudioSource);
    // "corners" gives the number of points in the current path, not their positions.
    Table<NavmeshPathDraw>("NavmeshPathDraw")
        .field("destination", &NavmeshPathDraw::destination)
        .field("recalculatePath", &NavmeshPathDraw::recalculatePath)
        .field("recalculationTime", &NavmeshPathDraw::recalculationTime)
        .read("stopped", [](NavmeshPathDraw& d) { return Of(d.Stopped()); })
        .read("corners", [](NavmeshPathDraw& d) { return Of(static_cast<int>(d.Path().size())); });

    // Kit and interface pieces reached through them.
    Table<engine::CarController>("CarController")
        .field("maxSpeed", &engine::CarController::maxSpeed)
        .read("engineRunning", [](engine::CarController& c) { return Of(c.engineRunning()); })
        .read("speedKmh", [](engine::CarController& c) { return Of(c.speedKmh()); })
        .read("trailer", [](engine::CarController& c) { return Of(Ref<engine::Trailer>(c.trailer())); });
    // A path such as "CarController.trailer.CropObject" moves from the car's table into this one.
    Table<engine::Trailer>("Trailer").field("CropObject", &engine::Trailer::CropObject);
    Table<engine::VehicleButtons>("VehicleButtons")
        .field("HarvesterControl", &engine::VehicleButtons::HarvesterControl)
        .read("allEnabled", [](engine::VehicleButtons& b) { return Of(b.allEnabled()); });
    // These last three tables are not owners, so a path has to lead to the piece that is meant, as
    // in "LevelObjectiveMenuManager.levelDescription.text".
    Table<engine::Text>("Text").onTheWay().read("text", [](engine::Text& t) { return Of(t.text()); });
    Table<engine::Slider>("Slider").onTheWay().read("value", [](engine::Slider& s) { return Of(s.value()); });
    Table<engine::Toggle>("Toggle").onTheWay().read("isOn", [](engine::Toggle& t) { return Of(t.isOn()); });
}

void RegisterOwners() {
    // Keeps the work to once per process. A second DefineTables would append every type again, and
    // the owners would be registered twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    DefineTables();
    for (std::size_t i = 0; i < Types().size(); ++i) {
        if (!Types()[i].owner)
            continue;
        // The function outlives this loop, so it holds a copy of the index and fetches the entry
        // each time it is called.
        addExpectFieldOwner(Types()[i].name,
                            [i](engine::World& world, std::string_view member, std::string& error) {
                                const TypeFields& t = Types()[i];
                                // The instance is searched for on every read, so a level created
                                // later is found. A null result is passed on, and Walk reports it
                                // unless the member is shared.
                                return Walk(t, t.find(world), member, t.name, error);
                            });
    }
}

} // namespace

// Can be called for more than one runner: the owners are registered only the first time, while the
// commands are added to each runner passed in.
void addLevelScriptCommands(engine::ScriptRunner& runner) {
    RegisterOwners();
    addGameScriptCommands(runner); // expect-field knows the level's owners from here on
    // The run function comes first and its argument check second; the run function dereferences
    // its words without testing them, so the two must be changed together.
    runner.addCommand("steer-to", SteerTo, CheckSteerTo);
    runner.addCommand("expect-distance", ExpectDistance, CheckExpectDistance);
}
