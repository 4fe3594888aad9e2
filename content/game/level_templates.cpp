/*
 * Builds a level's object tree from its layout when the level's template is instantiated.
 * makeLevelTemplate stores the shared layout and the level's index in a callback that runs
 * buildLevel. That creates the root with its LevelManager, then the spawn point, the work site,
 * the talks and an optional cut scene, and last hands over to buildLevelWork. The work comes last
 * because it reads the manager's field type and spawn point and finds the site by name.
 */
#include "content/game/level_templates.h"

#include <cmath>

#include "content/game/level_work.h"
#include "content/game/map_world.h"
#include "content/game/models.h"
#include "content/game/player_templates.h"
#include "content/game/work_site.h"
#include "level/cinematic_controller.h"
#include "level/dialogue_cinematic.h"
#include "level/dialogue_system.h"
#include "level/dialogue_trigger.h"
#include "level/hud_menu_manager.h"
#include "level/level_cinematic.h"
#include "level/level_loader_manager.h"
#include "level/level_manager.h"
#include "meta/shop_item_controller.h"
#include "platform/core/world.h"
#include "platform/kits/minimap/minimap_item.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween_animation.h"
#include "platform/visual/camera.h"

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::World;

namespace content {

namespace {

Object& child(Object& parent, std::string name, Vec3 at = Vec3(0.0f)) {
    Object& o = parent.world().createObject(std::move(name), &parent);
    o.transform().setLocalPosition(at);
    return o;
}

// Layout points are flat, with y running north: (10, 20) becomes x 10, z 20.
Vec3 ground(Vec2 at, float height = 0.0f) {
    return {at.x, kGroundHeight + height, at.y};
}

// A camera circling slowly round `centre` while its object is shown: a cut scene's shot. It
// draws over the player's view, which the cut scene hides anyway.
void orbitShot(Object& shot, Vec3 centre, float seconds, float startBearing) {
    Object& pivot = child(shot, "Pivot", centre);
    pivot.transform().setLocalRotation(engine::quatAngleAxis(startBearing, engine::axis::up));
    Object& eye = child(pivot, "Camera", Vec3(0.0f, 14.0f, -24.0f));
    // The look direction falls 12 over the 24 units to the pivot's axis, so from 14 up the camera
    // aims at a point 2 above the centre.
    eye.transform().setLocalRotation(engine::quatLookRotation(Vec3(0.0f, -12.0f, 24.0f)));
    eye.setTag(std::string(engine::Camera::kMainCameraTag));
    auto& camera = eye.addComponent<engine::Camera>();
    camera.setDepth(1.0f);
    camera.setClearFlags(engine::CameraClearFlags::Skybox);
    camera.setCullingMask(~(1u << kMinimapOnlyLayer));
    camera.setFarClipPlane(900.0f);
    auto& turn = pivot.addComponent<engine::TweenAnimation>();
    // The turn is added to the start bearing: a shot that starts at 90 degrees ends at 140.
    turn.setSettings(engine::TweenAnimationSettings{.kind = engine::TweenAnimationKind::LocalRotate,
                                                    .end = Vec3(0.0f, 50.0f, 0.0f),
                                                    .duration = seconds,
                                                    .ease = engine::Ease::InOutSine,
                                                    .rotateMode = engine::RotateMode::LocalAxisAdd});
}

// The bearing from `from` to `to`, degrees clockwise from north.
float bearing(Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    // x comes first so that 0 is north: a target 10 units due east gives atan2(10, 0), 90 degrees.
    // Equal points give 0.
    return std::atan2(d.x, d.y) * engine::kRad2Deg;
}

void talk(Object& talks, LevelManager& level, const LevelLayout& layout, const TalkLayout& t, int number) {
    Object& o = child(talks, "Talk " + std::to_string(number), ground(t.at));
    auto& volume = o.addComponent<engine::BoxCollider>();
    volume.setIsTrigger(true);
    volume.setSize(t.size);
    // Raised by half its height so that the box stands on the ground: a height of 4 spans 0 to 4.
    volume.setCenter(Vec3(0.0f, t.size.y * 0.5f, 0.0f));
    auto& trigger = o.addComponent<DialogueTrigger>();
    trigger.dialogues = t.lines;
    trigger.needLevelComplete = t.ends == TalkEnd::NeedLevelComplete;
    // This kind of talk ends the level by itself, 3 seconds after its end event, while the goods
    // below are called for without a delay.
    if (t.ends == TalkEnd::OnCompleteEvent)
        trigger.OnCompleteEvent.addCall(level, "LevelManager.LevelComplete", kTalkLevelEndDelay);
    // The work done brings in the farm's goods.
    if (t.ends != TalkEnd::Nothing)
        if (ShopItemController* goods = level.world().findObjectOfType<ShopItemController>(true))
            trigger.OnCompleteEvent.addCall(*goods, "ShopItemController.BuyItems");
    if (t.lookAt) {
        trigger.isLookAtRequired = true;
        trigger.lookAtTarget = *t.lookAt;
    }
    if (t.cutscene) {
        trigger.enableCutscene = true;
        Object& shot = child(o, "Shot");
        orbitShot(shot, Vec3(0.0f), 8.0f, bearing(layout.spawn.at, t.at));
        shot.addComponent<DialogueCinematic>();
        // Hidden until the cut scene runs; left active, its camera at depth 1 would cover the
        // player's view.
        shot.setActive(false);
        trigger.cenamatics = engine::Ref<Object>(shot);
    }
}

Object& buildLevel(World& world, const MapLayout& map, std::size_t index) {
    const LevelLayout& layout = map.levels[index];
    Object& root = world.createObject(levelTemplateName(static_cast<int>(index) + 1));
    auto& level = root.addComponent<LevelManager>();
    level.levelType = levelTypeOf(layout.kind);
    level.vehicleType = vehicleTypeOf(layout.kind);
    level.timeMode = TimeMode::Unlimited;
    level.fieldType = layout.field;
    level.diableField = LevelManager::DiableField::Yes;
    level.hasTrailor = layout.trailer;

    Object& spawn =
        child(root, "SpawnPoint", ground(layout.spawn.at, spawnHeight(layout.kind == PlayerKind::Drone)));
    spawn.transform().setLocalRotation(engine::quatAngleAxis(layout.spawn.heading, engine::axis::up));
    // buildLevelWork reads this point to place the cart and to find the direction to the first
    // checkpoint, so it must be set before that call.
    level.playerInsPos = engine::Ref<Object>(spawn);

    // The name is a key: buildLevelWork finds the site by it, and LevelWork then moves it along
    // with the minimap's route.
    Object& site = child(root, "WorkSite", ground(layout.site));
    model::siteMarker(child(site, "Beacon"));
    auto& item = site.addComponent<engine::MinimapItem>();
    item.color = {1.0f, 0.8f, 0.15f, 1.0f};
    item.size = 22.0f;
    site.addComponent<WorkSite>();

    Object& talks = child(root, "Talks");
    int number = 0;
    for (const TalkLayout& t : layout.talks)
        talk(talks, level, layout, t, ++number);

    if (layout.cutscene) {
        level.cinematics = Cinematics::Yes;
        Object& cinematic = child(root, "Cinematic");
        orbitShot(cinematic, ground(layout.site), kCutsceneSeconds, bearing(layout.spawn.at, layout.site));
        auto& scene = cinematic.addComponent<LevelCinematic>();
        scene.levelManager = engine::Ref<LevelManager>(level);
        // The same length as the orbit above, so the camera's swing fills the whole scene.
        scene.completeTime = kCutsceneSeconds;
        cinematic.addComponent<CinematicController>();
        cinematic.setActive(false);
        level.cinematicObject = engine::Ref<Object>(cinematic);
    }
    // The result is not needed: a level without field work still stands, with its talks.
    buildLevelWork(child(root, "World"), level, map, index);
    return root;
}

} // namespace

std::string levelTemplateName(int number) {
    return "Level (" + std::to_string(number) + ")";
}

engine::Template makeLevelTemplate(std::shared_ptr<const MapLayout> map, std::size_t index) {
    // The captured pointer keeps the layout alive as long as the callback. The index is used
    // unchecked in buildLevel, so it must be below the map's level count.
    return engine::Template(
        levelTemplateName(static_cast<int>(index) + 1),
        [map = std::move(map), index](World& world) -> Object& { return buildLevel(world, *map, index); });
}

} // namespace content
