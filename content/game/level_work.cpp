/*
 * Builds a level's field work as a chain of stages and follows it during play. levelWorkOf reads
 * and checks the work files, buildLevelWork makes one object for each stage of the level, and
 * buildStage fills it with the pieces of its kind. Only the first stage starts active; when a
 * later one is activated, its OnEnableAction calls StageShown, which advances current and redraws
 * the path line. The lists stages, targets and zoneWork hold one entry per stage and share its
 * index.
 */
#include "content/game/level_work.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "content/game/cart_hitch.h"
#include "content/game/drone_load.h"
#include "content/game/map_world.h"
#include "content/game/race_finish.h"
#include "content/game/worked_patches.h"
#include "content/game/world_templates.h"
#include "content/models/model_library.h"
#include "level/gameplay_menu_manager.h"
#include "level/hud_menu_manager.h"
#include "level/level_manager.h"
#include "meta/shop_item_controller.h"
#include "platform/core/operations.h"
#include "platform/core/world.h"
#include "platform/kits/minimap/minimap_route.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/kits/vehicle/trailer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/visual/model.h"
#include "state/game_constants.h"
#include "world/crop_collection.h"
#include "world/minimap_destination.h"
#include "world/minimap_item_controller.h"
#include "world/on_enable_action.h"
#include "world/parts/drone_objects.h"
#include "world/parts/navmesh_path_draw.h"
#include "world/task_controller.h"
#include "world/track_manager.h"
#include "world/trigger_action.h"
#include "world/unload_crops_to_truck.h"

using engine::Object;
using engine::Vec2;
using engine::Vec3;

void LevelWork::start() {
    // The first stage carries no OnEnableAction, since it is active from the beginning, so it is
    // reported here by hand.
    StageShown(0);
}

void LevelWork::update() {
    showDroneLoad();
    moveSiteToRoute();
    // Only the goods are done once; the two calls above go on for the rest of the level.
    if (goodsShown)
        return;
    HudMenuManager* hud = HudMenuManager::instance.get();
    // isPlayerWin outlives the level before: only a level end asked for in this level counts.
    if (hud == nullptr || !GameConstants::isPlayerWin || !hud->GameOverPending())
        return;
    // Set before the search, so the goods are looked for once even if no shop is found.
    goodsShown = true;
    if (auto* goods = world().findObjectOfType<ShopItemController>())
        goods->BuyItems();
}

void LevelWork::moveSiteToRoute() {
    Object* beacon = site.get();
    HudMenuManager* hud = HudMenuManager::instance.get();
    GameplayMenuManager* gameplay = hud != nullptr ? hud->gameplayMenu.get() : nullptr;
    engine::MinimapRoute* route = gameplay != nullptr ? gameplay->minimapRoute.get() : nullptr;
    const Object* to = route != nullptr ? route->destination() : nullptr;
    // A null anywhere in the chain above ends here and nothing moves. A route that already leads
    // to the site itself is left alone too.
    if (beacon == nullptr || to == nullptr || to == beacon)
        return;
    // On the ground under it: the drone's checkpoints hang in the air.
    const Vec3 at = to->transform().position();
    // The beacon keeps its own height: a checkpoint at (30, 12, 40) changes only its x to 30 and
    // its z to 40. The comparison skips the write while the destination stands still.
    const Vec3 now = beacon->transform().position();
    if (at.x != now.x || at.z != now.z)
        beacon->transform().setPosition(Vec3(at.x, now.y, at.z));
}

void LevelWork::showDroneLoad() {
    DroneObjects* drone = DroneObjects::instance.get();
    if (drone == nullptr || (&drone->object() == loadedDrone && current == loadedFor))
        return;
    // Remembered before the search, so a stage with no zones up to it is not searched again on the
    // next frame. A new drone object or a new stage starts the search afresh.
    loadedDrone = &drone->object();
    loadedFor = current;
    // The latest stage with zones so far: a stage of checkpoints after sowing keeps the seed.
    for (int i = std::min(current, static_cast<int>(zoneWork.size()) - 1); i >= 0; --i)
        if (const std::optional<TaskType> work = zoneWork[static_cast<std::size_t>(i)]) {
            // Reached at the newest entry that has a value: with zones in stage 0 and checkpoints
            // in stage 1, stage 1 falls back to entry 0.
            if (engine::Object* load = drone->Get(1))
                if (auto* look = load->getComponent<DroneLoad>())
                    look->Show(*work);
            return;
        }
}

void LevelWork::NextStage() {
    // current is left as it is; StageShown raises it once the stage is active. On the last stage
    // next is out of range and the call does nothing.
    const int next = current + 1;
    if (next >= static_cast<int>(stages.size()))
        return;
    // Showing it reports back through the stage's own StageShown.
    if (Object* stage = stages[static_cast<std::size_t>(next)].get())
        stage->setActive(true);
}

void LevelWork::StageShown(int index) {
    if (index < 0 || index >= static_cast<int>(stages.size()))
        return;
    // Kept from going back: stage 0 shown again while current is 2 leaves it at 2, though the path
    // below then leads to stage 0's target.
    current = std::max(current, index);
    NavmeshPathDraw* line = path.get();
    // Levels flown by drone have no path line and stop here, with current already advanced.
    if (line == nullptr || static_cast<std::size_t>(index) >= targets.size())
        return;
    line->destination = targets[static_cast<std::size_t>(index)];
    line->Draw();
}

namespace content {

namespace {

Object& child(Object& parent, std::string name) {
    return parent.world().createObject(std::move(name), &parent);
}

Vec3 onGround(Vec2 at, float height = 0.0f) {
    return {at.x, kGroundHeight + height, at.y};
}

engine::Object* firstChild(Object& o) {
    return o.transform().childCount() > 0 ? &o.transform().child(0).object() : nullptr;
}

// A grain cart behind the spawn point, for a vehicle that unloads without a trailer.
void cart(Object& worldRoot, const LevelManager& level) {
    engine::World& world = worldRoot.world();
    Object& o = child(worldRoot, "Cart");
    const Object* spawn = level.playerInsPos.get();
    const Vec3 at = spawn != nullptr ? spawn->transform().position() : Vec3(0.0f);
    const engine::Quat turn = spawn != nullptr ? spawn->transform().rotation() : engine::quatIdentity();
    // The offset is turned with the spawn, so the cart stays behind it: a heading of 90 degrees at
    // x 50, z 20 puts the cart at x 41, z 20.
    o.transform().setPosition(at + turn * Vec3(0.0f, 0.0f, -9.0f));
    o.transform().setRotation(turn);
    auto& body = o.addComponent<engine::Rigidbody>();
    body.setMass(600.0f);
    auto& bed = o.addComponent<engine::BoxCollider>();
    bed.setSize(Vec3(2.2f, 0.7f, 3.6f));
    bed.setCenter(Vec3(0.0f, 1.1f, 0.0f));
    auto& trailer = o.addComponent<engine::Trailer>();
    // The bed's front edge is at 1.8, so the hitch lies 1.5 ahead of it; the wheel points are 0.45
    // up, below the bed's underside at 0.75.
    trailer.hitchPoint = Vec3(0.0f, 0.65f, 3.3f);
    trailer.leftWheel = Vec3(-1.2f, 0.45f, 0.0f);
    trailer.rightWheel = Vec3(1.2f, 0.45f, 0.0f);
    if (const engine::Model* model = world.service<models::ModelLibrary>().find("Trailer")) {
        Object& look = engine::instantiateModel(world, *model, &o);
        trailer.leftWheelVisual = engine::Ref<Object>(engine::findModelPart(look, "WheelL"));
        trailer.rightWheelVisual = engine::Ref<Object>(engine::findModelPart(look, "WheelR"));
        if (Object* load = engine::findModelPart(look, "Load")) {
            load->setActive(false);
            trailer.CropObject = engine::Ref<Object>(load);
        }
    }
    o.addComponent<CartHitch>();
}

// Small on foot, wide for the vehicles and the drone; the lift and the approach mark of a
// checkpoint are worked out from it.
float checkpointSize(PlayerKind kind) {
    return kind == PlayerKind::Foot ? 3.0f : 9.0f;
}

// Where the player has to go for a stage. When it is null no marker is made, and the next stage
// takes its direction from the point before.
struct Built {
    Object* target = nullptr;
};

// One stage's pieces below `stage`; `next` is the stage after it (null for the last), `from`
// where the player comes from (the spawn, or the stage before).
Built buildStage(Object& stage, const StageLayout& s, LevelManager& level, const MapLayout& map,
                 PlayerKind kind, LevelWork& work, Object* next, Vec3 from) {
    Built out;
    const bool last = next == nullptr;
    switch (s.kind) {
    case StageKind::Tasks: {
        const work::Worker worker = kind == PlayerKind::Drone ? work::Worker::Drone : work::Worker::Farmer;
        TaskController& set = work::taskSet(stage, "Tasks", s.task, worker, s.points, s.actions, last,
                                            s.message.empty() ? "Task Complete" : s.message);
        // The set's own clearing is added ahead of the step to the next stage. The last stage gets
        // no such step, as taskSet was told it is the last.
        set.waypoint.addCall(set, "TaskController.disableObjects");
        if (!last)
            set.waypoint.addCall(work, "LevelWork.NextStage");
        out.target = firstChild(set.object());
        break;
    }
    case StageKind::Checkpoints: {
        const float size = checkpointSize(kind);
        // Half the size comes off the height: 12 with a size of 9 gives 7.5. A low height of 3
        // would give -1.5 and is held at 0.
        const float lift = kind == PlayerKind::Drone ? std::max(0.0f, s.height - size * 0.5f) : 0.0f;
        std::vector<MInimapItemController*> chain;
        for (std::size_t i = 0; i < s.points.size(); ++i) {
            const bool end = i + 1 == s.points.size();
            // Only the final checkpoint of the final stage is marked as the last waypoint; the end
            // of an earlier stage leads on through nextWaypoint.
            const int role = end && last ? static_cast<int>(MInimapItemController::Waypoint::LastWaypoint)
                                         : static_cast<int>(MInimapItemController::Waypoint::None);
            const Vec3 at = onGround(s.points[i], lift);
            MInimapItemController& cp =
                work::checkpoint(stage, "Checkpoint " + std::to_string(i + 1), at, size, role);
            // A vehicle or the drone is stopped as its front reaches the last checkpoint: a
            // mark on the way in, short of it, tells where to come from.
            const Vec3 previous = i > 0 ? onGround(s.points[i - 1], lift) : Vec3(from.x, at.y, from.z);
            // Flattened and brought to length 1. Two points on the same spot would divide by zero,
            // so a distance of 0.001 or less counts as coming from the south.
            Vec3 way = at - previous;
            way.y = 0.0f;
            way = glm::length(way) > 1e-3f ? glm::normalize(way) : Vec3(0.0f, 0.0f, 1.0f);
            Object& approach = child(cp.object(), "Approach");
            // Half the checkpoint plus 8 units short: a vehicle driving north to z 100 meets the
            // mark at z 87.5, a farmer on foot at 90.5.
            approach.transform().setPosition(at - way * (size * 0.5f + 8.0f));
            auto& mark = approach.addComponent<engine::BoxCollider>();
            mark.setIsTrigger(true);
            mark.setSize(Vec3(3.0f, std::max(size, 4.0f), 3.0f));
            // The box starts half a unit below the mark's own position: a size of 9 spans -0.5 to
            // 8.5, and on foot the least height of 4 spans -0.5 to 3.5.
            mark.setCenter(Vec3(0.0f, 0.5f * std::max(size, 4.0f) - 0.5f, 0.0f));
            // Each checkpoint takes the minimap's route as it first shows.
            cp.object().addComponent<MinimapDestination>();
            if (i > 0)
                cp.object().setActive(false);
            chain.push_back(&cp);
        }
        for (std::size_t i = 0; i + 1 < chain.size(); ++i)
            chain[i]->nextWaypoint = engine::Ref<Object>(chain[i + 1]->object());
        // The next stage's root serves as the waypoint after the last checkpoint, so no NextStage
        // call is wired for this kind. The stage needs at least one point for back and front to be
        // valid.
        if (next != nullptr)
            chain.back()->nextWaypoint = engine::Ref<Object>(next);
        out.target = &chain.front()->object();
        break;
    }
    case StageKind::Harvest: {
        const FieldLayout& field = map.fields[static_cast<std::size_t>(level.fieldType)];
        CropCollection& crops = work::cropField(stage, level.fieldType, field, s.heading, map.name + " Farm");
        out.target = crops.object().findChild("Approach");
        break;
    }
    case StageKind::Unload: {
        UnloadCropsToTruck& unload = work::unloadingPoint(stage, onGround(s.at), s.heading);
        // The stream goes when the trailer is full: the stage after it begins, and once the
        // popup is gone the point goes too (a later stage may unload at the same place).
        if (Object* stream = unload.cropParticle.get()) {
            auto& after = stream->addComponent<OnEnableAction>();
            after.onDisableAction.addCall(work, "LevelWork.NextStage");
            // The wait applies to the clearing away below; NextStage hangs on the switching off of
            // the stream itself.
            after.onDisableTime = 2.5f;
            // Holds a reference and not a bare pointer, because the point may be gone when the
            // delay is over.
            after.onDisableActionDelay.add([point = engine::Ref<Object>(unload.object().parentObject())] {
                if (Object* p = point.get())
                    p->setActive(false);
            });
        }
        out.target = &unload.object();
        // The cart hangs under the stage's parent, so it stands ready from the start while this
        // stage may still be inactive.
        if (kind == PlayerKind::Harvester || kind == PlayerKind::Tractor || kind == PlayerKind::Loader)
            if (Object* worldRoot = stage.parentObject())
                cart(*worldRoot, level);
        break;
    }
    case StageKind::Track: {
        TrackManager& track = work::track(stage, s.points, s.headings, s.height, s.ceiling);
        work::lapBoard(stage, track);
        auto& finish = stage.addComponent<RaceFinish>();
        finish.level = engine::Ref<LevelManager>(level);
        finish.laps = s.laps;
        out.target = firstChild(track.object());
        break;
    }
    case StageKind::Clear: {
        TriggerAction& heap = work::clearHeap(stage, onGround(s.at), s.heading, s.look);
        // Entering the heap's trigger finishes the stage: the last one calls
        // GameOverTaskActionTrigger, an earlier one brings up its successor.
        if (last)
            heap.OnTriggerEnterAction.addCall(heap, "TriggerAction.GameOverTaskActionTrigger");
        else
            heap.OnTriggerEnterAction.addCall(work, "LevelWork.NextStage");
        out.target = &heap.object();
        break;
    }
    }
    // The minimap's route leads to where the stage begins (checkpoints lead on their own).
    if (s.kind != StageKind::Checkpoints && out.target != nullptr)
        work::destinationMarker(stage, "Marker", out.target->transform().position());
    return out;
}

} // namespace

namespace {

// Every point of the work within the map's fence.
void checkAgainstMap(const MapWorkLayout& work, const MapLayout& map, std::string_view source,
                     std::vector<std::string>& errors) {
    // A margin of 4 inside the edge: a map 400 wide takes x from -196 to 196, both ends included.
    const Vec2 inside = map.size * 0.5f - Vec2(4.0f);
    auto check = [&](Vec2 p, const std::string& place) {
        if (std::fabs(p.x) > inside.x || std::fabs(p.y) > inside.y)
            errors.push_back(std::string(source) + ": " + place + ": (" + engine::formatFloat(p.x) + ", " +
                             engine::formatFloat(p.y) + ") lies outside the fenced ground of \"" + map.name +
                             "\"");
    };
    for (std::size_t l = 0; l < work.levels.size(); ++l) {
        const std::string level = "levels[" + std::to_string(l) + "]";
        for (std::size_t i = 0; i < work.levels[l].stages.size(); ++i) {
            const StageLayout& s = work.levels[l].stages[i];
            const std::string place = level + ".stages[" + std::to_string(i) + "]";
            for (Vec2 p : s.points)
                check(p, place);
            if (s.kind == StageKind::Unload || s.kind == StageKind::Clear)
                check(s.at, place + ".at");
        }
        for (std::size_t i = 0; i < work.levels[l].pieces.size(); ++i) {
            const PieceLayout& p = work.levels[l].pieces[i];
            const std::string place = level + ".pieces[" + std::to_string(i) + "]";
            check(p.at, place + ".at");
            if (p.kind != PieceKind::Gate)
                check(p.to, place + ".to");
            if (p.kind == PieceKind::Viewpoint) {
                check(p.look, place + ".look");
                check(p.back, place + ".back");
            }
        }
    }
    // A differing count is an error like the others, and one error makes levelWorkOf reject the
    // work of the whole map.
    if (work.levels.size() != map.levels.size())
        errors.push_back(std::string(source) + ": " + std::to_string(work.levels.size()) +
                         " levels of work for the " + std::to_string(map.levels.size()) + " levels of \"" +
                         map.name + "\"");
}

} // namespace

std::vector<bool> wonByWork(const MapWorkLayout* work, const MapLayout& map) {
    // Starts with false for each level of the map, so null work, or a level past the work's own,
    // counts as not won.
    std::vector<bool> out(map.levels.size(), false);
    // The work's own checks make each level's last stage one that wins it.
    if (work != nullptr)
        for (std::size_t l = 0; l < out.size() && l < work->levels.size(); ++l)
            out[l] = !work->levels[l].stages.empty();
    return out;
}

const MapWorkLayout* levelWorkOf(engine::World& world, const MapLayout& map) {
    // The files are compiled in: read once per run, each fault said once.
    struct Read {
        std::string_view source;
        MapWorkRead read;
    };
    // The map below keeps pointers into these entries, so reads must not grow or change after its
    // one filling, which is complete before a pointer is taken.
    static std::vector<Read> reads;
    static std::map<std::string, const MapWorkLayout*, std::less<>> checked;
    if (reads.empty())
        for (const LevelWorkFile& file : levelWorkFiles()) {
            reads.push_back({file.name, readLevelWork(file.text, file.name, Vec2(1e4f))});
            for (const std::string& e : reads.back().read.errors)
                world.log().error(e);
        }
    if (auto it = checked.find(map.name); it != checked.end())
        return it->second;
    const MapWorkLayout* found = nullptr;
    // There is no early exit: if two files name the same map, the later one decides, even when it
    // is the one with faults.
    for (const Read& r : reads)
        if (r.read.layout && r.read.layout->map == map.name) {
            std::vector<std::string> errors;
            checkAgainstMap(*r.read.layout, map, r.source, errors);
            for (const std::string& e : errors)
                world.log().error(e);
            found = errors.empty() ? &*r.read.layout : nullptr;
        }
    if (found == nullptr)
        world.log().error("The levels of \"" + map.name +
                          "\" have no field work that reads: only their conversations can win them");
    for (const std::string& e : unwinnableLevels(map, wonByWork(found, map), map.name))
        world.log().error(e);
    // A null result is kept too, so a map without usable work is reported once and not for each
    // level built.
    checked.emplace(map.name, found);
    return found;
}

// Returns false, with nothing added to the level, when the map has no usable work or the index
// lies outside the work or the map.
bool buildLevelWork(Object& worldRoot, LevelManager& level, const MapLayout& map, std::size_t index) {
    const MapWorkLayout* work = levelWorkOf(worldRoot.world(), map);
    if (work == nullptr || index >= work->levels.size() || index >= map.levels.size())
        return false;
    const LevelWorkLayout& layout = work->levels[index];
    const PlayerKind kind = map.levels[index].kind;
    auto& stages = worldRoot.addComponent<LevelWork>();
    stages.site = engine::Ref<Object>(level.object().findChild("WorkSite"));
    std::vector<Object*> roots;
    // The stage objects are made in a pass of their own, since building stage i needs a pointer to
    // stage i + 1.
    for (std::size_t i = 0; i < layout.stages.size(); ++i) {
        Object& stage = child(worldRoot, "Stage " + std::to_string(i + 1));
        roots.push_back(&stage);
        stages.stages.emplace_back(&stage);
    }
    const Object* spawn = level.playerInsPos.get();
    // Starts at the spawn and then moves to each stage's target; a stage without one leaves it
    // where it was.
    Vec3 from = spawn != nullptr ? spawn->transform().position() : Vec3(0.0f);
    for (std::size_t i = 0; i < layout.stages.size(); ++i) {
        Object* next = i + 1 < roots.size() ? roots[i + 1] : nullptr;
        const Built built = buildStage(*roots[i], layout.stages[i], level, map, kind, stages, next, from);
        // An entry is added even when it is null or empty, so that targets and zoneWork keep the
        // same index as stages.
        stages.targets.emplace_back(built.target);
        stages.zoneWork.push_back(
            layout.stages[i].kind == StageKind::Tasks ? std::optional(layout.stages[i].task) : std::nullopt);
        if (built.target != nullptr)
            from = built.target->transform().position();
        // The listener is there before the stage is switched off, so its later showing reports to
        // StageShown. Stage 0 stays active and is reported by start.
        if (i > 0) {
            auto& shown = roots[i]->addComponent<OnEnableAction>();
            shown.onEnableAction.addCall(stages, "LevelWork.StageShown", static_cast<int>(i));
            roots[i]->setActive(false);
        }
    }
    if (!layout.pieces.empty()) {
        // Placed beside the stages and not in one, so the pieces do not come and go with the
        // current stage.
        Object& pieces = child(worldRoot, "Pieces");
        for (const PieceLayout& p : layout.pieces) {
            switch (p.kind) {
            case PieceKind::Ford:
                work::ford(pieces, onGround(p.at), p.size, onGround(p.to), p.heading, p.message);
                break;
            case PieceKind::Gate:
                work::farmGate(pieces, onGround(p.at), p.heading);
                break;
            case PieceKind::Viewpoint:
                work::viewpoint(pieces, onGround(p.at), onGround(p.to), p.heading, onGround(p.look, 1.5f),
                                onGround(p.back), p.message, p.delay);
                break;
            }
        }
    }
    if (kind != PlayerKind::Drone)
        stages.path = engine::Ref<NavmeshPathDraw>(work::pathLine(worldRoot).getComponent<NavmeshPathDraw>());
    return true;
}

// Calls wired by addCall name their method as text, such as "LevelWork.NextStage", so each name
// here must match the strings used there; renaming a method means changing both.
void registerWorldContentOperations() {
    engine::OperationRegistry& r = engine::OperationRegistry::global();
    r.add<LevelWork>("LevelWork", "NextStage", &LevelWork::NextStage);
    r.add<LevelWork>("LevelWork", "StageShown", &LevelWork::StageShown);
    r.add<WorkedPatches>("WorkedPatches", "TurnNext", &WorkedPatches::TurnNext);
    r.add<WorkedPatches>("WorkedPatches", "TurnAll", &WorkedPatches::TurnAll);
}

} // namespace content
