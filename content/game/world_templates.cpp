/*
 * Builds the working pieces of a level under a parent object, from task zones and the harvest
 * field to tracks, fords and gates. A builder creates the objects, gives them trigger volumes,
 * joins their components by references and event calls, and in most cases returns the main
 * component for the caller to finish. Pieces stand at map coordinates while their parts are placed
 * relative to them. The last functions add to things that exist already: player templates get
 * extra parts on each instance, and the level's HUD gets an animated hint.
 */
#include "content/game/world_templates.h"

#include <algorithm>
#include <cmath>

#include "content/game/crop_row_mesh.h"
#include "content/game/game_assets.h"
#include "content/game/map_world.h"
#include "content/game/menu_widgets.h"
#include "content/game/models.h"
#include "content/game/player_templates.h"
#include "content/game/worked_patches.h"
#include "content/models/model_library.h"
#include "level/hud_menu_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/kits/minimap/minimap_item.h"
#include "platform/kits/vehicle/vehicle_buttons.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/visual/animator.h"
#include "platform/visual/light.h"
#include "platform/visual/line_renderer.h"
#include "platform/visual/mesh_builder.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/particle_system.h"
#include "world/crop_collection.h"
#include "world/crop_to_collect.h"
#include "world/drone_collision.h"
#include "world/field_info_controller.h"
#include "world/gate_trigger.h"
#include "world/harvester_cutter.h"
#include "world/harvester_tutorial.h"
#include "world/height_limit.h"
#include "world/line_renderer_shader.h"
#include "world/minimap_destination.h"
#include "world/minimap_item_controller.h"
#include "world/parts/crop_field_controller.h"
#include "world/parts/navmesh_path_draw.h"
#include "world/parts/task_objects.h"
#include "world/player_follower.h"
#include "world/task_action_relay.h"
#include "world/task_controller.h"
#include "world/task_to_do.h"
#include "world/tool_particle_system.h"
#include "world/tps_position_change.h"
#include "world/track_manager.h"
#include "world/trigger_action.h"
#include "world/unload_crops_to_truck.h"
#include "world/vehicle_position_change.h"

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::World;

namespace content::work {

namespace {

// Position and heading are in the parent's frame; the heading is in degrees about the up axis.
Object& child(Object& parent, std::string name, Vec3 at = Vec3(0.0f), float heading = 0.0f) {
    Object& o = parent.world().createObject(std::move(name), &parent);
    o.transform().setLocalPosition(at);
    o.transform().setLocalRotation(engine::quatAngleAxis(heading, engine::axis::up));
    return o;
}

// A child placed in the world frame (pieces are authored in map coordinates whatever their
// parent's placement).
Object& placed(Object& parent, std::string name, Vec3 at, float heading = 0.0f) {
    Object& o = parent.world().createObject(std::move(name), &parent);
    o.transform().setPosition(at);
    o.transform().setRotation(engine::quatAngleAxis(heading, engine::axis::up));
    return o;
}

// A trigger volume standing on the ground (reaching a little below it, where a vehicle's
// origin may sink on its springs), or centred on the object.
engine::BoxCollider& trigger(Object& o, Vec3 size, bool onGround = true) {
    // How far the volume goes below the object's origin. A height of 4 gives a box 4.5 high
    // centred at 1.75, which reaches from -0.5 to 4.
    constexpr float kBelow = 0.5f;
    auto& box = o.addComponent<engine::BoxCollider>();
    box.setIsTrigger(true);
    if (onGround) {
        box.setSize(size + Vec3(0.0f, kBelow, 0.0f));
        box.setCenter(Vec3(0.0f, 0.5f * (size.y - kBelow), 0.0f));
    } else {
        box.setSize(size);
    }
    return box;
}

// Map points are flat: their y becomes the world's z, and the height is counted from the ground
// level.
Vec3 onGround(Vec2 at, float height = 0.0f) {
    return {at.x, kGroundHeight + height, at.y};
}

// A model of the look library under `parent`, or nothing (the error is in the log).
Object* modelOf(Object& parent, std::string_view name, Vec3 at = Vec3(0.0f), float heading = 0.0f,
                float scale = 1.0f) {
    Object* m = models::spawnModel(parent.world(), name, &parent);
    if (m != nullptr) {
        m->transform().setLocalPosition(at);
        m->transform().setLocalRotation(engine::quatAngleAxis(heading, engine::axis::up));
        m->transform().setLocalScale(Vec3(scale));
    }
    return m;
}

// An unknown name gives a null mesh and no log entry here, unlike a model that is spawned.
std::shared_ptr<const engine::Mesh> modelMesh(World& world, std::string_view name) {
    const engine::Model* m = world.service<models::ModelLibrary>().find(name);
    return m != nullptr ? m->mesh : nullptr;
}

// The plant a row of the field shows: a mixed field mixes the four crops row by row.
std::string cropModelName(FieldType type, int row) {
    switch (type) {
    case FieldType::Wheat:
        return "Wheat Plant";
    case FieldType::Corn:
        return "Corn Plant";
    case FieldType::pumpkin:
        return "Pumpkin Plant";
    case FieldType::Watermellon:
        return "Watermelon Plant";
    case FieldType::Mix:
        break;
    }
    static const char* const kMixed[] = {"Wheat Plant", "Corn Plant", "Pumpkin Plant", "Watermelon Plant"};
    // The second remainder keeps the index within 0 to 3 for a negative row as well: -1 % 4 is -1,
    // and (-1 + 4) % 4 is 3. A field of four rows shows each of the crops once.
    return kMixed[((row % 4) + 4) % 4];
}

// What a zone of each kind of work looks like: the ground it works, the worked look, and the
// props that stand there (the trees of an orchard, the animals of a barn).
struct ZoneLook {
    engine::Color soil;
    engine::Color worked;
    // Name of a model in the look library, or null for a zone where nothing stands.
    const char* props;
};

ZoneLook zoneLook(TaskType type) {
    const engine::Color dry{0.55f, 0.42f, 0.28f, 1.0f};
    switch (type) {
    case TaskType::Seeding:
        return {dry, {0.36f, 0.26f, 0.16f, 1.0f}, "Seed Crate"};
    case TaskType::Milking:
        return {{0.62f, 0.55f, 0.35f, 1.0f}, {0.85f, 0.82f, 0.7f, 1.0f}, "Cow"};
    case TaskType::Egg:
        return {{0.62f, 0.55f, 0.35f, 1.0f}, {0.9f, 0.86f, 0.7f, 1.0f}, "Chicken"};
    case TaskType::Vaccine:
        return {dry, {0.3f, 0.5f, 0.3f, 1.0f}, "Cow"};
    case TaskType::Tree:
        return {{0.4f, 0.5f, 0.3f, 1.0f}, {0.25f, 0.45f, 0.2f, 1.0f}, "Fruit Tree 3"};
    case TaskType::Tomato:
        return {dry, {0.35f, 0.5f, 0.25f, 1.0f}, "Tomato Plant 3"};
    case TaskType::Watermelon:
        return {dry, {0.3f, 0.48f, 0.22f, 1.0f}, "Watermelon 3"};
    }
    // Reached by a value that has no case above. Both colours are the same, so the work would not
    // show on the ground, and there is no prop.
    return {dry, dry, nullptr};
}

constexpr Vec3 kFarmerZone{4.0f, 3.0f, 4.0f};
// Tall as well as wide, so that a drone is inside the zone while it flies up to 16 above the
// ground.
constexpr Vec3 kDroneZone{7.0f, 16.0f, 7.0f};

// The glowing ring a zone shows until its work is done.
void workRing(Object& o, float radius) {
    engine::MeshBuilder ring("Work ring");
    const engine::Color gold{1.0f, 0.82f, 0.2f, 1.0f};
    for (int i = 0; i < 12; ++i) {
        const float a = engine::kPi * 2.0f * static_cast<float>(i) / 12.0f;
        // The pieces stand 30 degrees apart with their long side along the radius. For i = 3 the
        // box is at (radius, 0.04, 0) and turned by 180 degrees, so its length lies along x,
        // pointing away from the middle.
        ring.box(Vec3(0.5f, 0.08f, 0.2f), gold,
                 engine::place(Vec3(std::sin(a) * radius, 0.04f, std::cos(a) * radius),
                               Vec3(0.0f, a * engine::kRad2Deg + 90.0f, 0.0f)));
    }
    auto& renderer = o.addComponent<engine::MeshRenderer>();
    renderer.setMesh(ring.build());
    renderer.setCastShadows(false);
}

} // namespace

// Creates one zone per point, all belonging to the returned controller. `actions` is the number of
// patches in each zone and is expected to be at least 1. The worker decides the size of the volume
// and which of the zone's events carry the work: a farmer gets the progress bar and the action
// button, a drone works through droneEvents.
TaskController& taskSet(Object& parent, std::string name, TaskType type, Worker worker,
                        const std::vector<Vec2>& points, int actions, bool endsLevel,
                        const std::string& message) {
    World& world = parent.world();
    Object& root = child(parent, std::move(name));
    auto& set = root.addComponent<TaskController>();
    set.needGameOver = endsLevel ? NeedGameOver::Yes : NeedGameOver::No;
    set.completeInfoText = message;
    const ZoneLook look = zoneLook(type);
    // Read in the farmer's branch only. These kinds turn one patch per particle event; a farmer's
    // other work turns the whole ground at the end.
    const bool effect = type == TaskType::Seeding || type == TaskType::Vaccine || type == TaskType::Tree;
    // The name ends in the number of the kind, so that each kind's soil has a name of its own.
    // Adding the number to '0' gives a digit only for enum values 0 to 9.
    const auto soil = model::material(
        world, "zone_soil_" + std::string(1, static_cast<char>('0' + static_cast<int>(type))), look.soil);
    const auto worked = model::material(
        world, "zone_worked_" + std::string(1, static_cast<char>('0' + static_cast<int>(type))), look.worked);
    int number = 0;
    for (const Vec2& p : points) {
        Object& zone = placed(root, "Zone " + std::to_string(++number), onGround(p));
        trigger(zone, worker == Worker::Farmer ? kFarmerZone : kDroneZone);
        auto& todo = zone.addComponent<TaskToDo>();
        todo.taskController = engine::Ref<TaskController>(set);
        todo.taskType = type;
        // One less than the number of patches: four actions make four patches and start actionTry
        // at 3.
        todo.actionTry = actions - 1;

        // Child 0: the ground the work turns, a patch per action.
        Object& patches = child(zone, "Patches");
        // TurnNext takes the children of this object by index, so nothing but patches may be put
        // under it, and their order is the order in which they turn.
        auto& turning = patches.addComponent<WorkedPatches>();
        turning.worked = worked;
        // Number of columns in the smallest square grid that holds the patches: 5 actions give
        // ceil(2.24) = 3 columns, filled row by row.
        const int across = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(actions)))));
        for (int i = 0; i < actions; ++i) {
            // Centres the grid on the zone. With 5 actions the three columns lie at x = -1.2, 0
            // and 1.2. The last row has the index (5 - 1) / 3 = 1 by whole division, so the two
            // rows lie at z = -0.6 and 0.6.
            const float x = (static_cast<float>(i % across) - 0.5f * static_cast<float>(across - 1)) * 1.2f;
            const float z =
                (static_cast<float>(i / across) - 0.5f * static_cast<float>((actions - 1) / across)) * 1.2f;
            Object& patch = child(patches, "Patch " + std::to_string(i + 1), Vec3(x, 0.02f, z));
            patch.transform().setLocalScale(Vec3(1.1f, 0.04f, 1.1f));
            patch.addComponent<engine::MeshRenderer>().setSharedMaterial(soil);
        }
        // Child 1: what the work removes, on the minimap until then.
        Object& work = child(zone, "Work");
        // The radius goes with the width of the volume: 2.2 for the farmer's zone of 4 and 3.4 for
        // the drone's zone of 7, so the ring marks roughly where the zone ends.
        workRing(work, worker == Worker::Farmer ? 2.2f : 3.4f);
        auto& item = work.addComponent<engine::MinimapItem>();
        item.color = {1.0f, 0.82f, 0.2f, 1.0f};
        item.size = 14.0f;
        // Child 2: what stands there.
        if (look.props != nullptr)
            modelOf(child(zone, "Props"), look.props, Vec3(1.6f, 0.0f, 1.6f), 200.0f);

        // Hides the ring and its minimap item together, as both are on this object. The handler
        // keeps a reference and looks it up when the event fires, because the object may be gone
        // by then; a plain pointer would dangle.
        todo.afterNoAttempt.add([done = engine::Ref<Object>(work)] {
            if (Object* w = done.get())
                w->setActive(false);
        });
        if (worker == Worker::Farmer) {
            todo.needProgressBar = TaskToDo::NeedProgressBar::Yes;
            todo.needActionButton = TaskToDo::NeedActionButton::Yes;
            todo.actionParticletime = 0.6f;
            if (effect) {
                // The patch is wired ahead of the check, so that the ground of the last action is
                // already turned when the check finds no tries left.
                todo.particleEvent.addCall(turning, "WorkedPatches.TurnNext");
                todo.particleEvent.addCall(todo, "TaskToDo.CheckRemainingAttampts");
            } else {
                // No patch turns during this work; the whole ground changes in the same event that
                // hides the ring.
                todo.afterNoAttempt.addCall(turning, "WorkedPatches.TurnAll");
            }
        } else {
            switch (type) {
            case TaskType::Seeding:
                // Sowing from the air: the seed shows under the drone and each press of the
                // action button sows a patch.
                todo.needActionButton = TaskToDo::NeedActionButton::Yes;
                todo.droneEvents.addCall(todo, "TaskToDo.DroneTask", 1);
                todo.particleEvent.addCall(turning, "WorkedPatches.TurnNext");
                break;
            case TaskType::Vaccine:
                // Spraying: flying in sprays, with the controls held for the spray's time.
                todo.droneEvents.addCall(todo, "TaskToDo.ControlsOff", 3.0f);
                todo.particleEvent.addCall(turning, "WorkedPatches.TurnNext");
                break;
            default:
                // Trees come here too: `effect` gives them patch by patch turning with a farmer,
                // not with a drone.
                todo.afterNoAttempt.addCall(turning, "WorkedPatches.TurnAll");
                break;
            }
            // Common to all drone work and added after the calls of the kind itself. The deduction
            // has to stand before the check, which would otherwise judge by the count from before
            // this action.
            todo.droneEvents.addCall(todo, "TaskToDo.DeductActionTry");
            todo.droneEvents.addCall(todo, "TaskToDo.CheckRemainingAttampts");
        }
        // Tasks are listed in the order of `points`, so a caller can match a task to its point by
        // index.
        set.Task.emplace_back(&zone);
    }
    return set;
}

// Lays a line of patches between two map points and leaves it to the caller to turn them as the
// vehicle gets along. Any value of `works` other than "sow" gives ploughing.
WorkedPatches& workedStrip(Object& parent, std::string name, Vec3 from, Vec3 to, std::string_view works) {
    World& world = parent.world();
    Vec3 way = to - from;
    // Only the ground distance counts: the strip lies level at the height of `from`, even if `to`
    // is higher or lower.
    way.y = 0.0f;
    const float length = glm::length(way);
    // Heading 0 looks along z, so a way of (10, 0, 0) gives atan2(10, 0), which is 90 degrees. Two
    // points that practically coincide have no direction and get 0.
    const float heading = length > 1e-3f ? std::atan2(way.x, way.z) * engine::kRad2Deg : 0.0f;
    Object& root = placed(parent, std::move(name), from, heading);
    auto& strip = root.addComponent<WorkedPatches>();
    const bool sow = works == "sow";
    // Sowing goes over ploughed ground; ploughing over the plain's dry soil.
    const auto before = sow ? model::material(world, "strip_ploughed", {0.36f, 0.25f, 0.15f, 1.0f})
                            : model::material(world, "strip_dry", {0.6f, 0.5f, 0.32f, 1.0f});
    // What ploughing leaves has the same material name and colour as the ground that sowing starts
    // from, so the two places have to be changed together.
    strip.worked = sow ? model::material(world, "strip_sown", {0.3f, 0.38f, 0.16f, 1.0f})
                       : model::material(world, "strip_ploughed", {0.36f, 0.25f, 0.15f, 1.0f});
    constexpr float kPatch = 2.0f;
    // Patches are shortened to fit, never longer than kPatch: a strip of 9 gets ceil(4.5) = 5
    // patches with a share of 1.8 each, centred at 0.9, 2.7 and so on. A strip of no length still
    // gets one.
    const int count = std::max(1, static_cast<int>(std::ceil(length / kPatch)));
    for (int i = 0; i < count; ++i) {
        const float along = (static_cast<float>(i) + 0.5f) * length / static_cast<float>(count);
        Object& patch = child(root, "Patch " + std::to_string(i + 1), Vec3(0.0f, 0.03f, along));
        patch.transform().setLocalScale(Vec3(6.0f, 0.04f, length / static_cast<float>(count) * 0.92f));
        patch.addComponent<engine::MeshRenderer>().setSharedMaterial(before);
    }
    return strip;
}

// `role` is the number of a Waypoint value and is cast without a range check, so the caller has to
// pass one that exists.
MInimapItemController& checkpoint(Object& parent, std::string name, Vec3 at, float size, int role) {
    World& world = parent.world();
    Object& o = placed(parent, std::move(name), at);
    // At least 4 high however small the checkpoint is, so that a narrow one still takes in a tall
    // vehicle.
    trigger(o, Vec3(size, std::max(size, 4.0f), size));
    auto& controller = o.addComponent<MInimapItemController>();
    controller.waypoint = static_cast<MInimapItemController::Waypoint>(role);
    auto& item = o.addComponent<engine::MinimapItem>();
    item.color = {0.2f, 0.9f, 1.0f, 1.0f};
    item.size = 18.0f;
    // Two posts and a banner across the way.
    engine::MeshBuilder arch("Checkpoint");
    const engine::Color post{0.95f, 0.95f, 0.95f, 1.0f};
    const engine::Color banner{0.15f, 0.75f, 0.95f, 1.0f};
    const float half = size * 0.5f;
    // The posts stop growing at 5 while the volume does not: a size of 8 has a volume 8 high under
    // which the posts stand 5 tall, with the banner's centre at 4.7.
    const float tall = std::min(size, 5.0f);
    for (float side : {-1.0f, 1.0f})
        arch.box(Vec3(0.25f, tall, 0.25f), post, engine::place(Vec3(side * half, tall * 0.5f, 0.0f)));
    // The banner is 0.6 high, so a centre 0.3 below the top makes its upper edge level with the
    // posts.
    arch.box(Vec3(size, 0.6f, 0.1f), banner, engine::place(Vec3(0.0f, tall - 0.3f, 0.0f)));
    // The arch gets a mesh but no collider: a vehicle that clips a post is not stopped by it.
    auto& renderer = child(o, "Arch").addComponent<engine::MeshRenderer>();
    renderer.setMesh(arch.build());
    (void)world;
    return controller;
}

// Shows a place on the minimap only. It gets neither a volume nor a mesh, so arrival has to be
// noticed by another object, such as a checkpoint at the same spot.
Object& destinationMarker(Object& parent, std::string name, Vec3 at) {
    Object& o = placed(parent, std::move(name), at);
    auto& item = o.addComponent<engine::MinimapItem>();
    item.color = {1.0f, 0.8f, 0.15f, 1.0f};
    item.size = 22.0f;
    o.addComponent<MinimapDestination>();
    return o;
}

// Plants in the whole field, not in one row. cropField divides the number by its four rows in
// whole numbers, so it has to be a multiple of 4: 108 gives 27 per row, while 110 would also give
// 27 and the field would hold two plants fewer than reported here.
int cropCount(FieldType type) {
    switch (type) {
    case FieldType::Wheat:
    case FieldType::Corn:
        return 120;
    case FieldType::pumpkin:
        return 96;
    case FieldType::Watermellon:
        return 108;
    case FieldType::Mix:
        return 148;
    }
    return 120;
}

namespace {

// The plot of a cuttable field: one lane of rows the cutter (5 m wide) takes in one pass.
constexpr int kRows = 4;
// Four rows 1.1 apart span 3.3 between the outer ones, which leaves room on both sides of the 5 m
// cutter. More rows or a wider gap would need a second pass.
constexpr float kRowGap = 1.1f;
// Upper limit of the spacing along a row; a short field packs its plants closer.
constexpr float kMaxPlantGap = 1.2f;
// The card volume reaches this far round the plot, so that a harvester is slowed and stopped
// before it cuts.
constexpr float kCardMargin = 7.0f;

} // namespace

// Builds the soil, the plot with its rows of plants, the card volume around it and four small
// volumes that mark the way in and through. The plants point back to the returned collection.
// `laneHeading` is in degrees relative to the field's own heading, and the harvester is meant to
// drive along the field's positive x.
CropCollection& cropField(Object& parent, FieldType type, const FieldLayout& layout, float laneHeading,
                          const std::string& owner) {
    World& world = parent.world();
    // The ground of the whole field, so that the plot does not stand on grass.
    {
        Object& soil = placed(parent, "Soil", onGround(layout.place.at, 0.01f), layout.place.heading);
        soil.transform().setLocalScale(Vec3(layout.size.x, 0.02f, layout.size.y));
        soil.addComponent<engine::MeshRenderer>().setSharedMaterial(
            model::material(world, "field_soil", {0.45f, 0.34f, 0.22f, 1.0f}));
    }
    // The field's own x runs along the lane.
    Object& field =
        placed(parent, "Field", onGround(layout.place.at), layout.place.heading + laneHeading - 90.0f);
    auto& crops = field.addComponent<CropCollection>();
    // Tells which side of the field the lane runs along. A laneHeading of 90 gives sin 0 = 0 and
    // the lane lies along size.x; 0 or 180 gives a sine of 1 in absolute value and it lies along
    // size.y. The test is meant for quarter turns: an angle in between picks the nearer side in a
    // rough way only.
    const float turned = std::fabs(std::sin((laneHeading - 90.0f) * engine::kDeg2Rad));
    const float extent = turned > 0.5f ? layout.size.y : layout.size.x;
    const int perRow = cropCount(type) / kRows;
    // Keeps 2 free at each end unless the limit makes the row shorter still. Wheat has 30 plants
    // per row: an extent of 40 gives 36 / 29 = 1.24, cut to 1.2 and a length of 34.8, while an
    // extent of 30 gives 26 / 29 = 0.9 and a length of 26. The extent has to be more than 4, or
    // the spacing is no longer positive.
    const float gap = std::min(kMaxPlantGap, (extent - 4.0f) / static_cast<float>(perRow - 1));
    const float length = static_cast<float>(perRow - 1) * gap;
    Object& plot = child(field, "Plot");
    int number = 0;
    for (int r = 0; r < kRows; ++r) {
        // Rows lie evenly about the lane's line, at z = -1.65, -0.55, 0.55 and 1.65.
        const float z = (static_cast<float>(r) - 0.5f * static_cast<float>(kRows - 1)) * kRowGap;
        Object& row = child(plot, "Row " + std::to_string(r + 1), Vec3(0.0f, 0.0f, z));
        // The renderer belongs to the row: the plants below are objects with a collider but no
        // renderer, and the plant's mesh is handed to the row instead.
        row.addComponent<engine::MeshRenderer>();
        row.addComponent<CropRowMesh>().plant = modelMesh(world, cropModelName(type, r));
        for (int i = 0; i < perRow; ++i) {
            ++number;
            // Numbers run on through all rows, so names are unique within the plot. The heading
            // follows from the number rather than from chance and is the same on each build: plant
            // 1 is turned by 73 degrees, plant 5 by 365 % 360 = 5.
            Object& crop = child(row, "Crop " + std::to_string(number),
                                 Vec3(-0.5f * length + static_cast<float>(i) * gap, 0.0f, 0.0f),
                                 static_cast<float>((number * 73) % 360));
            crop.setTag(std::string(CropCollection::kCropsTag));
            auto& capsule = crop.addComponent<engine::CapsuleCollider>();
            // A trigger reports the touch without pushing back, so the plants do not slow the
            // harvester. The centre at half the height stands the capsule on the ground.
            capsule.setIsTrigger(true);
            capsule.setRadius(0.35f);
            capsule.setHeight(1.4f);
            capsule.setCenter(Vec3(0.0f, 0.7f, 0.0f));
            crop.addComponent<CropToCollect>().cropCollection = engine::Ref<CropCollection>(crops);
        }
    }
    // The near edge of the card, on the side the harvester comes from: a row length of 34.8 puts
    // it at -17.4 - 7 = -24.4.
    const float cardStart = -0.5f * length - kCardMargin;
    Object& card = child(field, "Card");
    // The same margin goes round all four sides. For that length the volume is 48.8 along the lane
    // and 3.3 + 14 = 17.3 across it.
    trigger(card, Vec3(length + 2.0f * kCardMargin, 4.0f,
                       static_cast<float>(kRows - 1) * kRowGap + 2.0f * kCardMargin));
    auto& info = card.addComponent<FieldInfoController>();
    info.OwnerName = owner;
    info.fieldTypeName = std::string(fieldTypeName(type));
    // Where to drive: lined up on the lane some way out, into the card (where the harvester is
    // stopped and offered the cutter), and through to the lane's far end.
    // Narrow across the lane: a harvester that reaches them in turn is on the lane's line.
    trigger(child(field, "Approach", Vec3(cardStart - 30.0f, 0.0f, 0.0f)), Vec3(3.0f, 4.0f, 3.0f));
    // With the card starting at -24.4, Approach lies at x = -54.4, this one at -36.4 and Entry at
    // -24.4. The width across the lane drops from 3 to 2.4 on the way, so the harvester is brought
    // closer to the line step by step.
    trigger(child(field, "Lineup", Vec3(cardStart - 12.0f, 0.0f, 0.0f)), Vec3(3.0f, 4.0f, 2.4f));
    // Centred on the card's edge and 8 long, so it reaches 4 out of the card and 4 into it, and a
    // harvester that stops soon after entering the card is still inside.
    trigger(child(field, "Entry", Vec3(cardStart, 0.0f, 0.0f)), Vec3(8.0f, 4.0f, 2.4f));
    // Reached just before the last plants come to the cutter (4.2 m ahead of the middle).
    trigger(child(field, "Pass", Vec3(0.5f * length - 1.5f, 0.0f, 0.0f)), Vec3(8.0f, 4.0f, 6.0f));
    return crops;
}

// The root only carries the placement; the volume, the unloading component and the moving parts
// are on the point below it. The approach lies 14 behind the point on the root's z, so `heading`
// is the direction in which the vehicle drives in.
UnloadCropsToTruck& unloadingPoint(Object& parent, Vec3 at, float heading) {
    World& world = parent.world();
    Object& root = placed(parent, "Unloading", at, heading);
    Object& point = child(root, "Point");
    trigger(point, Vec3(6.0f, 4.0f, 8.0f));
    // Lined up on the way in, a vehicle's length short of the point.
    trigger(child(root, "Approach", Vec3(0.0f, 0.0f, -14.0f)), Vec3(3.0f, 4.0f, 3.0f));
    auto& unload = point.addComponent<UnloadCropsToTruck>();
    // The pipe swings out over the trailer and back: two legs of a yoyo.
    Object& pipe = child(point, "Pipe", Vec3(-3.2f, 5.5f, 0.0f));
    engine::MeshBuilder spout("Pipe");
    // The cylinder is laid along x and moved by half its length, so it starts at the pipe object's
    // origin and the swing turns it about that end. The far end is at -3.2 + 4 = 0.8, the x at
    // which the stream of grain is placed.
    spout.cylinder(0.25f, 4.0f, 8, {0.75f, 0.75f, 0.7f, 1.0f},
                   engine::place(Vec3(2.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 90.0f)));
    child(pipe, "Spout").addComponent<engine::MeshRenderer>().setMesh(spout.build());
    auto& swing = pipe.addComponent<engine::TweenAnimation>();
    // Each leg takes 1 second, so out and back take 2. The end is relative: the pipe turns by 20
    // degrees from where it stands. With autoPlay off it rests until something starts it.
    swing.setSettings(engine::TweenAnimationSettings{.kind = engine::TweenAnimationKind::LocalRotate,
                                                     .end = Vec3(0.0f, 0.0f, -20.0f),
                                                     .duration = 1.0f,
                                                     .ease = engine::Ease::InOutSine,
                                                     .loops = 2,
                                                     .loopType = engine::LoopType::Yoyo,
                                                     .relative = true,
                                                     .autoPlay = false});
    unload.harvesterPipe = engine::Ref<engine::TweenAnimation>(swing);
    // The stream of grain, shown once the pipe is in place.
    Object& stream = child(point, "Stream", Vec3(0.8f, 5.0f, 0.0f));
    auto& grain = stream.addComponent<engine::ParticleSystem>();
    grain.setSettings({.duration = 1.0f,
                       .emissionRate = 60.0f,
                       .startLifetime = 0.8f,
                       .startSpeed = 1.0f,
                       .startSize = 0.15f,
                       .startColor = {0.9f, 0.78f, 0.35f, 1.0f},
                       .endColor = {0.85f, 0.7f, 0.3f, 1.0f},
                       .gravityModifier = 1.0f,
                       .coneAngle = 8.0f});
    auto& pour = stream.addComponent<engine::AudioSource>();
    pour.setPlayOnAwake(false);
    auto& clips = world.service<engine::AudioClips>();
    // The cutter's clip serves as the sound of falling grain too, so replacing that clip changes
    // both.
    unload.wheatDropSound = clips.find(clip::kCutter);
    unload.cropParticle = engine::Ref<Object>(stream);
    // Switched off after its parts are set up, which hides the grain and keeps the source quiet.
    // The unloading component has the reference through which the stream can be switched on.
    stream.setActive(false);
    return unload;
}

// Builds one gate per point, in driving order. `headings` is read by the same index and needs at
// least as many entries as `points`. A `height` above 0 means a course in the air, with the gates
// centred at that height; otherwise they stand on the ground. A `ceiling` of 0 or less leaves out
// the height limit.
TrackManager& track(Object& parent, const std::vector<Vec2>& points, const std::vector<float>& headings,
                    float height, float ceiling) {
    Object& root = child(parent, "Track");
    auto& manager = root.addComponent<TrackManager>();
    manager.inactiveWaypointColor = {0.35f, 0.35f, 0.4f, 1.0f};
    manager.nextWaypointColor = {1.0f, 0.75f, 0.1f, 1.0f};
    manager.activeWaypointColor = {0.1f, 1.0f, 0.45f, 1.0f};
    const float width = height > 0.0f ? 8.0f : 10.0f;
    const float tall = height > 0.0f ? 8.0f : 5.0f;
    // The corners start the wrong way round so that the first point replaces both. They are used
    // for the ceiling, which therefore needs at least one point.
    Vec2 lo(1e9f);
    Vec2 hi(-1e9f);
    for (std::size_t i = 0; i < points.size(); ++i) {
        lo = glm::min(lo, points[i]);
        hi = glm::max(hi, points[i]);
        Object& gate =
            placed(root, "Gate " + std::to_string(i + 1), onGround(points[i], height), headings[i]);
        // The volume is built upwards from its object, so in the air the object is lowered by half
        // the gate. For a height of 10 the frame spans 6 to 14 and the volume 5.5 to 14, with the
        // usual bit below.
        Object& detector = child(gate, "Detector", Vec3(0.0f, height > 0.0f ? -tall * 0.5f : 0.0f, 0.0f));
        trigger(detector, Vec3(width, tall, 2.0f));
        // Every gate makes the same call, and the call says nothing about which gate it was.
        detector.addComponent<TriggerAction>().OnTriggerEnterAction.addCall(
            manager, "TrackManager.PassedThroughThisPoint");
        // The neon frame: posts and a top bar (and a bottom bar in the air), one mesh.
        engine::MeshBuilder frame("Neon pipes");
        const engine::Color white = engine::Color::white();
        // Lower edge of the frame relative to the gate's origin: -4 for a gate in the air, 0 for
        // one on the ground. Posts, bars and lights are all measured from it.
        const float base = height > 0.0f ? -tall * 0.5f : 0.0f;
        for (float side : {-1.0f, 1.0f})
            frame.cylinder(0.18f, tall, 8, white,
                           engine::place(Vec3(side * width * 0.5f, base + tall * 0.5f, 0.0f)));
        frame.cylinder(0.18f, width, 8, white,
                       engine::place(Vec3(0.0f, base + tall, 0.0f), Vec3(0.0f, 0.0f, 90.0f)));
        if (height > 0.0f)
            frame.cylinder(0.18f, width, 8, white,
                           engine::place(Vec3(0.0f, base, 0.0f), Vec3(0.0f, 0.0f, 90.0f)));
        auto& pipes = child(gate, "NeonPipes").addComponent<engine::MeshRenderer>();
        pipes.setMesh(frame.build());
        // Each gate has a material object of its own. With one shared by name, recolouring a
        // single gate would recolour them all.
        pipes.setSharedMaterial(std::make_shared<engine::Material>("neon", manager.inactiveWaypointColor));
        Object& lights = child(gate, "lights");
        for (float side : {-1.0f, 1.0f}) {
            auto& light =
                child(lights, side < 0.0f ? "Left" : "Right", Vec3(side * width * 0.5f, base + tall, 0.0f))
                    .addComponent<engine::Light>(engine::LightType::Point);
            // The lights start in the same colour as the pipes; whoever recolours a gate has to
            // change both. Their range is read from the manager now, before the caller gets the
            // manager to change it.
            light.setColor(manager.inactiveWaypointColor);
            light.setRange(manager.lightRange);
        }
    }
    if (ceiling > 0.0f) {
        const Vec2 centre = (lo + hi) * 0.5f;
        // Adds 20 on each side, so that the roof reaches past the outer gates: points (0, 0) and
        // (100, 60) give a roof of 140 by 100 about (50, 30).
        const Vec2 extent = hi - lo + Vec2(40.0f);
        // Beside the track, not in it: every child of the track is a gate.
        Object& roof = placed(parent, "Ceiling", onGround(centre, ceiling + 0.5f));
        roof.setTag(std::string(DroneCollision::kHeightTag));
        // One unit thick and placed half a unit above `ceiling`, so its underside lies exactly at
        // the limit. It is not made a trigger, unlike the gates' volumes.
        roof.addComponent<engine::BoxCollider>().setSize(Vec3(extent.x, 1.0f, extent.y));
        // The drone's height over the ground, measured up to the ceiling.
        Object& drone = child(parent, "DroneMark");
        drone.addComponent<PlayerFollower>();
        Object& under = placed(parent, "GroundMark", onGround(centre));
        // This mark keeps its own height at the ground while the other goes with the player, so
        // the distance between them is the flying height that the limit is about.
        under.addComponent<PlayerFollower>().keepHeight = true;
        auto& limit = under.addComponent<HeightLimit>();
        limit.maxHeight = ceiling;
        limit.obj = engine::Ref<Object>(drone);
    }
    return manager;
}

// Gives a track its time display on a canvas of its own. It has to be called with the manager that
// track returned; without this call the manager's two text references stay as they were.
void lapBoard(Object& parent, TrackManager& track) {
    Object& board = child(parent, "LapBoard");
    auto& canvas = board.addComponent<engine::Canvas>();
    canvas.setScaleMode(engine::CanvasScaleMode::Expand);
    canvas.setReferenceResolution({1280.0f, 720.0f});
    canvas.setSortOrder(1);
    // Both lines hang from the middle of the screen's top edge, so y counts downwards as a
    // negative number. Each is 40 high: the lap time takes -70 to -110 and the best lap follows
    // directly at -110.
    auto at = [](float y) {
        return engine::RectSpec{.anchorMin = {0.5f, 1.0f},
                                .anchorMax = {0.5f, 1.0f},
                                .pivot = {0.5f, 1.0f},
                                .anchoredPosition = {0.0f, y},
                                .sizeDelta = {360.0f, 40.0f}};
    };
    engine::Text& lap = addText(board, "LapTime", at(-70.0f), "0.00 sec", 30);
    engine::Text& best = addText(board, "BestLap", at(-110.0f), "", 22);
    best.setColor({1.0f, 0.85f, 0.2f, 1.0f});
    track.lapTime_UI = engine::Ref<engine::Text>(lap);
    track.bestLapTime_UI = engine::Ref<engine::Text>(best);
}

// Entering the volume makes the heap vanish. That handler is wired here already, and the caller
// can add more to the returned action's event.
TriggerAction& clearHeap(Object& parent, Vec3 at, float heading, const std::string& look) {
    Object& root = placed(parent, "Heap", at, heading);
    trigger(root, Vec3(8.0f, 4.0f, 8.0f));
    auto& action = root.addComponent<TriggerAction>();
    Object& heap = child(root, "Pile");
    // Three columns by two rows about the middle, each piece turned 40 degrees further than the
    // one before: i = 4 stands at x = 0, z = 0.9 and is turned by 160 degrees.
    for (int i = 0; i < 6; ++i)
        modelOf(heap, look,
                Vec3(static_cast<float>(i % 3) * 1.8f - 1.8f, 0.0f, static_cast<float>(i / 3) * 1.8f - 0.9f),
                static_cast<float>(i * 40));
    // Hides the pile alone. The volume and the action sit on the root, which stays active, so
    // other handlers of the same event are not cut off.
    action.OnTriggerEnterAction.add([pile = engine::Ref<Object>(heap)] {
        if (Object* p = pile.get())
            p->setActive(false);
    });
    return action;
}

// `heading` applies to the exit only. The volume and the water have no rotation, so size.x and
// size.y run along the map's x and z, whichever way the road goes.
VehiclePositionChange& ford(Object& parent, Vec3 at, Vec2 size, Vec3 to, float heading,
                            const std::string& message) {
    Object& root = placed(parent, "Ford", at);
    trigger(root, Vec3(size.x, 4.0f, size.y));
    auto& change = root.addComponent<VehiclePositionChange>();
    Object& spot = placed(parent, "FordExit", to, heading);
    change.newPostion = engine::Ref<Object>(spot);
    change.needRotate = VehiclePositionChange::NeedRotate::Yes;
    // An empty message means no popup; the text is still copied below, but then has nothing to
    // show it.
    change.needPopup =
        message.empty() ? VehiclePositionChange::NeedPopup::No : VehiclePositionChange::NeedPopup::Yes;
    change.TaskInfoText = message;
    // The water itself, a flat stretch across the way.
    Object& water = child(root, "Water", Vec3(0.0f, 0.03f, 0.0f));
    water.transform().setLocalScale(Vec3(size.x, 0.05f, size.y));
    water.addComponent<engine::MeshRenderer>().setSharedMaterial(
        model::material(parent.world(), "ford_water", {0.25f, 0.5f, 0.7f, 1.0f}));
    return change;
}

// Entering the ring takes the player to `to` facing `heading`, with `look` as the target to look
// at, and `back` is where the way back ends. The spots are placed beside the viewpoint rather than
// under it, so switching the viewpoint off leaves them active.
TPSPositionChange& viewpoint(Object& parent, Vec3 at, Vec3 to, float heading, Vec3 look, Vec3 back,
                             const std::string& message, float delay) {
    Object& root = placed(parent, "Viewpoint", at);
    trigger(root, Vec3(3.0f, 3.0f, 3.0f));
    auto& change = root.addComponent<TPSPositionChange>();
    change.newPostion = engine::Ref<Object>(placed(parent, "ViewSpot", to, heading));
    // Turned half round from the viewing direction, so that the player comes back facing away from
    // the sight: a heading of 90 gives 270 here.
    change.lastPostion = engine::Ref<Object>(placed(parent, "BackSpot", back, heading + 180.0f));
    change.needLookAt = TPSPositionChange::NeedLookAt::Yes;
    change.lookAtTarget = engine::Ref<Object>(placed(parent, "LookAt", look));
    change.needPopup = message.empty() ? TPSPositionChange::NeedPopup::No : TPSPositionChange::NeedPopup::Yes;
    change.TaskInfoText = message;
    change.delayEventTime = delay;
    workRing(child(root, "Ring"), 1.4f);
    return change;
}

// The gate is returned even if its model cannot be spawned; the volume still works then, but the
// `door` reference stays unset.
GateTrigger& farmGate(Object& parent, Vec3 at, float heading) {
    Object& root = placed(parent, "FarmGate", at, heading);
    trigger(root, Vec3(8.0f, 4.0f, 8.0f));
    auto& gate = root.addComponent<GateTrigger>();
    gate.isThisTruck = true;
    Object* door = modelOf(root, "Farm Gate");
    if (door != nullptr) {
        auto& swing = door->addComponent<engine::Animator>();
        // The two clips mirror each other: Open turns the part named "Gate" from 0 to -100 degrees
        // and Close brings it back, each in 1 second. Either one starts where the other ends, so
        // changing one angle means changing both or the door jumps.
        swing.addClip(
            {.name = "Open",
             .tracks = {engine::AnimatorTrack::rotate("Gate", Vec3(0.0f), Vec3(0.0f, -100.0f, 0.0f), 1.0f)}});
        swing.addClip(
            {.name = "Close",
             .tracks = {engine::AnimatorTrack::rotate("Gate", Vec3(0.0f, -100.0f, 0.0f), Vec3(0.0f), 1.0f)}});
        swing.addTransition("Open", "Open");
        swing.addTransition("Close", "Close");
        gate.door = engine::Ref<Object>(door);
    }
    return gate;
}

// The line and the components that work on it are on one object, so switching that object off
// takes the whole guidance away.
Object& pathLine(Object& parent) {
    Object& o = child(parent, "PathLine");
    o.addComponent<PlayerFollower>();
    auto& line = o.addComponent<engine::LineRenderer>();
    line.setStartWidth(0.8f);
    line.setEndWidth(0.8f);
    line.setAlignment(engine::LineAlignment::Flat);
    o.addComponent<NavmeshPathDraw>();
    o.addComponent<LineRendererShader>();
    return o;
}

engine::Template sparks() {
    return engine::Template("Sparks", [](World& world) -> Object& {
        Object& root = world.createObject("Sparks");
        auto& burst = root.addComponent<engine::ParticleSystem>();
        // With a rate of 0 and no loop, all 12 sparks leave in a single burst and nothing follows.
        burst.setSettings({.duration = 0.3f,
                           .loop = false,
                           .emissionRate = 0.0f,
                           .burstCount = 12,
                           .startLifetime = 0.4f,
                           .startSpeed = 4.0f,
                           .startSize = 0.06f,
                           .startColor = {1.0f, 0.85f, 0.3f, 1.0f},
                           .endColor = {1.0f, 0.3f, 0.05f, 1.0f},
                           .gravityModifier = 0.5f,
                           .coneAngle = 45.0f});
        return root;
    });
}

namespace {

// Makes a template that builds the inner one and then runs `extra` on the new root, so the
// additions belong to each instance. The inner template is captured by value on purpose: callers
// assign the result to the variable they passed in, and a captured reference would then lead the
// wrapper back to itself.
engine::Template wrap(const engine::Template& inner, std::function<void(Object&)> extra) {
    // An empty template stays empty, so a caller's test for a missing player still holds.
    if (inner.empty())
        return inner;
    return engine::Template(inner.name(), [inner, extra = std::move(extra)](World& world) -> Object& {
        Object& root = inner.instantiate(world);
        extra(root);
        return root;
    });
}

// Adds a puff of particles to a tool and does nothing for a farmer who lacks that tool. The burst
// does not play on awake; it waits to be started through the component added last.
void toolEffect(const engine::Ref<Object>& tool, engine::Color colour) {
    Object* t = tool.get();
    if (t == nullptr)
        return;
    Object& puff = child(*t, "Effect");
    auto& particles = puff.addComponent<engine::ParticleSystem>();
    particles.setSettings({.duration = 0.5f,
                           .loop = false,
                           .playOnAwake = false,
                           .emissionRate = 0.0f,
                           .burstCount = 16,
                           .startLifetime = 0.7f,
                           .startSpeed = 1.5f,
                           .startSize = 0.08f,
                           .startColor = colour,
                           .endColor = colour,
                           .gravityModifier = 0.6f});
    t->addComponent<ToolParticleSystem>().particle = engine::Ref<engine::ParticleSystem>(particles);
}

} // namespace

// Replaces the templates in place, so it affects only players created afterwards. It is to be
// called once per set: a second call would wrap the wrappers and give each player every component
// twice.
void equipPlayerTemplates(PlayerTemplates& templates) {
    for (engine::Template& farmer : templates.farmers)
        farmer = wrap(farmer, [](Object& root) {
            root.addComponent<TaskActionRelay>();
            // The relay above is added in any case; the tool effects need the component that lists
            // the tools.
            if (auto* tools = root.getComponent<TaskObjects>()) {
                toolEffect(tools->seedBucket, {0.85f, 0.75f, 0.4f, 1.0f});
                toolEffect(tools->wateringCan, {0.5f, 0.7f, 1.0f, 1.0f});
                toolEffect(tools->sharpAxe, {0.6f, 0.45f, 0.25f, 1.0f});
            }
        });
    templates.harvestor = wrap(templates.harvestor, [](Object& root) {
        auto* switcher = root.getComponent<CropFieldController>();
        Object* cutter = switcher != nullptr ? switcher->harvesterCutter.get() : nullptr;
        // The harvester is still created, only without its sound, dust and cutting component. The
        // log entry is the one sign of it.
        if (cutter == nullptr) {
            root.world().log().error("The harvester \"" + root.path() + "\" has no cutter to equip");
            return;
        }
        auto& sound = cutter->addComponent<engine::AudioSource>();
        sound.setPlayOnAwake(false);
        sound.setClip(root.world().service<engine::AudioClips>().find(clip::kCutter));
        // On the harvester itself: the cutter turns.
        Object& dust =
            child(root, "Dust",
                  cutter->transform().position() - root.transform().position() + Vec3(0.0f, -0.5f, 0.8f));
        // The offset above is a difference of world positions used as a local one, which fits as
        // long as the root leaves its template neither turned nor scaled. It puts the dust 0.5
        // below and 0.8 ahead of the cutter.
        dust.addComponent<engine::ParticleSystem>().setSettings({.duration = 0.6f,
                                                                 .loop = false,
                                                                 .playOnAwake = false,
                                                                 .emissionRate = 30.0f,
                                                                 .startLifetime = 1.2f,
                                                                 .startSpeed = 1.2f,
                                                                 .startSize = 0.5f,
                                                                 .startColor = {0.8f, 0.72f, 0.45f, 0.6f},
                                                                 .endColor = {0.8f, 0.72f, 0.45f, 0.0f},
                                                                 .coneAngle = 60.0f});
        // Added last, when the source on the same object and the dust it refers to are both there.
        cutter->addComponent<HarvesterCutter>().dustParticle = engine::Ref<Object>(dust);
    });
    // The drone is given a template, not an object: no sparks exist until something instantiates
    // it.
    templates.drone =
        wrap(templates.drone, [](Object& root) { root.addComponent<DroneCollision>().sparks = sparks(); });
}

namespace {

// Searches depth first: a child is tested before its own children, and these before its next
// sibling. The root itself is not tested, and of several objects with the same name the first one
// met is returned.
Object* findNamed(Object& root, std::string_view name) {
    for (engine::Transform* c : root.transform().children()) {
        if (c->object().name() == name)
            return &c->object();
        if (Object* found = findNamed(c->object(), name))
            return found;
    }
    return nullptr;
}

} // namespace

// Makes the harvester hint pulse and ties it to the vehicle buttons. If any link on the way to the
// hint is missing, it logs an error and leaves the HUD as it is.
void equipLevelHud(HudMenuManager& hud) {
    // The HUD takes its control sets apart when it wakes; here it is still being built.
    Object* controls = hud.VehicleControls.get();
    auto* buttons =
        controls != nullptr ? controls->getComponentInChildren<engine::VehicleButtons>(true) : nullptr;
    Object* control = buttons != nullptr ? buttons->HarvesterControl.get() : nullptr;
    // The buttons' own reference is preferred; the search by name is for the case where it is not
    // filled in yet.
    if (control == nullptr && controls != nullptr)
        control = findNamed(*controls, "HarvesterControl");
    // The hint is taken as the control's first child, so an empty control has to be refused before
    // child(0) is asked for, and another child put in front would be animated instead.
    if (buttons == nullptr || control == nullptr || control->transform().childCount() == 0) {
        hud.world().log().error("The HUD \"" + hud.object().path() + "\" has no harvester hint to equip");
        return;
    }
    Object& hint = control->transform().child(0).object();
    auto& pulse = hint.addComponent<engine::TweenAnimation>();
    // Grows to 1.15 times its size and back, 0.6 seconds each way, without end. It runs on
    // unscaled time, so it keeps pulsing while the game's time is slowed or stopped.
    pulse.setSettings(engine::TweenAnimationSettings{.kind = engine::TweenAnimationKind::Scale,
                                                     .end = Vec3(1.15f),
                                                     .duration = 0.6f,
                                                     .ease = engine::Ease::InOutSine,
                                                     .loops = -1,
                                                     .loopType = engine::LoopType::Yoyo,
                                                     .unscaled = true,
                                                     .autoPlay = false});
    hint.addComponent<HarvesterTutorial>().vehicleButtons = engine::Ref<engine::VehicleButtons>(buttons);
}

} // namespace content::work
