// The level scenes as the game loads them: every reference the level's rules follow is wired,
// the players and rigs are what the rules tell apart, the templates follow their layout, and a
// record with fewer levels than the scene offers gets no way into the missing ones.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "content/game/level_templates.h"
#include "content/game/map_layout.h"
#include "level/dialogue_cinematic.h"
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
#include "meta/ask_rate_us.h"
#include "meta/fps_display.h"
#include "meta/shop_item_controller.h"
#include "meta/switch_toggle.h"
#include "platform/audio/audio_source.h"
#include "platform/kits/character/character_controller.h"
#include "platform/kits/character/look_at_target.h"
#include "platform/kits/character/orbit_camera.h"
#include "platform/kits/drone/drone_movement.h"
#include "platform/kits/minimap/minimap_camera.h"
#include "platform/kits/minimap/minimap_item.h"
#include "platform/kits/minimap/minimap_renderer.h"
#include "platform/kits/minimap/minimap_route.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/kits/vehicle/chase_camera.h"
#include "platform/kits/vehicle/trailer.h"
#include "platform/kits/vehicle/vehicle_buttons.h"
#include "platform/kits/vehicle/vehicle_dashboard.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/key_button.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/visual/animator.h"
#include "platform/visual/camera.h"
#include "platform/visual/resources.h"
#include "tests/menus/menu_fixture.h"
#include "world/parts/crop_field_controller.h"
#include "world/parts/drone_camera.h"
#include "world/parts/drone_objects.h"
#include "world/parts/harvester_audio_source.h"
#include "world/parts/player_camera_controls.h"
#include "world/parts/task_objects.h"
#include "world/parts/third_person_control.h"

using namespace menutest;
using engine::Object;

namespace {

// Reads the layout from the same files the game's content offers, so the tests compare the built
// scene with its source. If reading fails the test is marked as failed and an empty layout comes
// back, which spares the caller from dereferencing nothing.
content::MapLayout layoutOf(int map) {
    const content::MapLayoutFile& file = content::mapLayoutFiles()[static_cast<std::size_t>(map)];
    content::MapLayoutRead read = content::readMapLayout(file.text, file.name);
    EXPECT_TRUE(read.layout);
    return read.layout ? *read.layout : content::MapLayout{};
}

// Takes the game to a level scene and gives the tests short ways to the HUD, the stored level
// templates and the error lines of the log.
class LevelScenes : public GameTest {
protected:
    // Launches, then loads map `map`'s scene on level position `level`, as the play button does.
    void enter(int map, int level) {
        launch();
        // Both selections count from 0 and must be set before the scene loads, since the scene
        // reads them to choose its level. Position 1 therefore plays the level named "Level (2)".
        GameConstants::currentlySelectedMap = map;
        GameConstants::currentlySelectedLevel = level;
        ASSERT_TRUE(world().scenes().loadNow(content::levelSceneNames()[static_cast<std::size_t>(map)]));
        // Lets the scene's objects wake and start, so that references taken at that time are there
        // to be checked.
        run().frames(2);
    }
    HudMenuManager& hud() {
        HudMenuManager* h = HudMenuManager::instance.get();
        EXPECT_NE(h, nullptr);
        return *h;
    }
    // Looks up a level template by its number, which counts from 1, unlike the level position
    // given to enter.
    std::shared_ptr<engine::Template> stored(int number) {
        return world().service<engine::Resources>().find<engine::Template>(
            content::levelTemplateName(number));
    }
    bool hasError() {
        return std::any_of(world().log().lines().begin(), world().log().lines().end(),
                           [](const engine::LogLine& l) { return l.level == engine::LogLevel::Error; });
    }
    // Joins the text of the error lines, so that a failed hasError check prints what went wrong.
    std::string errors() {
        std::string out;
        for (const engine::LogLine& l : world().log().lines())
            if (l.level == engine::LogLevel::Error)
                out += l.text + "\n";
        return out;
    }
};

// The parameter is the map's index, used for the scene name, the layout file and the selected map
// alike.
class EveryMapScene : public LevelScenes, public ::testing::WithParamInterface<int> {};

} // namespace

// Follows the references outwards from the HUD: gameplay menu, dialogue, controls, objective,
// pause and game over menus, then the level loader, the spawner and the shop goods. Pointers that
// later lines go through are asserted, so a missing one ends the test there instead of crashing
// it.
TEST_P(EveryMapScene, TheHudLoaderAndSpawnerAreWiredToEverythingTheRulesReach) {
    enter(GetParam(), 1);
    EXPECT_FALSE(hasError()) << errors();
    HudMenuManager& h = hud();
    EXPECT_EQ(h.mainMenuName, "Menu");
    EXPECT_NE(h.getComponent<engine::AudioSource>(), nullptr);
    ASSERT_TRUE(h.playerSpanwer && h.environment && h.TPSControls && h.VehicleControls && h.gameplayMenu &&
                h.levelObjectiveMenu && h.pauseMenu && h.gameOverMenu);
    EXPECT_TRUE(h.thirdPersonControl && h.vehicleButtons && h.vehicleDashboard) << "taken when the HUD woke";
    EXPECT_TRUE(h.loadingMenu && h.loadingSlider && h.loadingProgressText);
    EXPECT_TRUE(h.environment->activeInHierarchy());

    const GameplayMenuManager& g = *h.gameplayMenu;
    EXPECT_TRUE(g.hudMenu && g.minimap && g.minimapRoute && g.fieldInfoAnim && g.fieldOwnerNameText &&
                g.fieldTypeNameText && g.progressBar && g.infoPopup && g.inforPopupText && g.dialogueSystem &&
                g.dimmer);
    EXPECT_EQ(g.harvesterState, HarvesterState::CutterOff);
    // The dimmer blinks and is never in the pointer's way.
    const engine::Image* dimmer = g.dimmer->getComponent<engine::Image>();
    ASSERT_NE(dimmer, nullptr);
    // The dimmer covers the screen, so as a raycast target it would swallow the taps meant for the
    // controls beneath it.
    EXPECT_FALSE(dimmer->raycastTarget());
    ASSERT_NE(g.dimmer->getComponent<engine::Animator>(), nullptr);
    EXPECT_NE(g.dimmer->getComponent<engine::Animator>()->clip("Blink"), nullptr);
    // Shown it is clear; a blink darkens the screen and ends clear.
    h.gameplayMenu->object().setActive(true);
    g.dimmer->setActive(true);
    EXPECT_EQ(dimmer->drawColor().a, 0.0f);
    g.dimmer->getComponent<engine::Animator>()->setTrigger("Blink");
    // Samples the blink twice: 0.25 seconds in it must be nearly opaque, and 0.6 seconds later, at
    // 0.85, it must be fully clear again. A changed clip length has to keep both moments true.
    run().gameSeconds(0.25);
    EXPECT_GT(dimmer->drawColor().a, 0.9f);
    run().gameSeconds(0.6);
    EXPECT_EQ(dimmer->drawColor().a, 0.0f);
    EXPECT_FALSE(hasError()) << errors();
    // Puts the dimmer back to inactive once the blink has been seen, so the checks that follow do
    // not run with it showing.
    g.dimmer->setActive(false);
    // The panel is its own tap button (it takes it when it first shows).
    const engine::Button* tap = g.dialogueSystem->getComponent<engine::Button>();
    ASSERT_NE(tap, nullptr);
    const std::string panel = g.dialogueSystem->object().path();
    // The comparison covers the order as well as the names: a tap first moves the dialogue on and
    // then cancels the pending automatic advance. A further wired call would fail it too.
    EXPECT_EQ(tap->onClick.wiredCalls(),
              (std::vector<std::string>{panel + " -> DialogueSystem.NextDialogue",
                                        panel + " -> DialogueSystem.CancelAutoNextInvoke"}));
    EXPECT_NE(g.dialogueSystem->getComponent<engine::AudioSource>(), nullptr);

    const ThirdPersonControl& on = *h.thirdPersonControl;
    ASSERT_TRUE(on.joystickToggle && on.droneJoystickToggle && on.actionButton && on.caution);
    const engine::KeyButton* action = on.actionButton->getComponent<engine::KeyButton>();
    ASSERT_NE(action, nullptr);
    // The action button also answers to the E key, so the same action can be reached without
    // touch.
    EXPECT_EQ(action->key(), engine::Key::E);
    ASSERT_TRUE(h.vehicleButtons->HarvesterControl);
    // The hint is found by its position among the children, not by name, so placing another child
    // before it would break the cutter button.
    const auto& cutterChildren = h.vehicleButtons->HarvesterControl->transform().children();
    ASSERT_FALSE(cutterChildren.empty());
    EXPECT_EQ(cutterChildren.front()->object().name(), "Hint")
        << "the hint is the cutter button's first child";
    EXPECT_NE(h.vehicleButtons->HarvesterControl->getComponent<engine::Button>(), nullptr);

    const LevelObjectiveMenuManager& objective = *h.levelObjectiveMenu;
    EXPECT_EQ(objective.levelImagesprites.size(), 10u);
    for (const auto& picture : objective.levelImagesprites)
        EXPECT_NE(picture, nullptr);
    EXPECT_TRUE(objective.levelLoaderManager && objective.hudMenu && objective.levelImage &&
                objective.levelDescription && objective.typingSound);
    EXPECT_EQ(objective.levelObjectives.objectives.size(), 10u);

    const GamePauseMenuManager& pause = *h.pauseMenu;
    ASSERT_TRUE(pause.hudMenu && pause.bgmToggle && pause.soundFxToggle && pause.gameVolumeSlider &&
                pause.cameraSensitivitySlider);
    // On the pause menu a SwitchToggle points back to the pause manager and has no settings popup.
    // With both set, or neither, it would be unclear which menu the switch belongs to.
    for (const engine::Toggle* toggle : {pause.bgmToggle.get(), pause.soundFxToggle.get()}) {
        const SwitchToggle* sw = toggle->getComponent<SwitchToggle>();
        ASSERT_NE(sw, nullptr);
        EXPECT_EQ(sw->gamePauseMenuManager.get(), &pause);
        EXPECT_FALSE(sw->settingsPopup);
    }
    const GameOverMenuManager& over = *h.gameOverMenu;
    EXPECT_TRUE(over.hudMenu && over.levelCompletePopup && over.levelCollectRewardPopup &&
                over.levelFailPopup && over.rewardCash && over.collectRewardCash);
    ASSERT_TRUE(over.gameRateScreen);
    EXPECT_NE(over.gameRateScreen->getComponent<AskRateUs>(), nullptr);

    const LevelLoaderManager& loader = *world().findObjectOfType<LevelLoaderManager>();
    const char* fields[] = {"WheatField", "CornField", "PumpkinField", "WatermelonField", "MixField"};
    // Listed in the same order as the field names above, since the loop pairs them by index.
    // Swapped references, such as corn wired to the wheat field, show up as a wrong path.
    const engine::Object* crops[] = {loader.wheatCrop.get(), loader.cornCrop.get(), loader.pumpkinCrop.get(),
                                     loader.watermelonCrop.get(), loader.mixCrop.get()};
    for (int t = 0; t < 5; ++t) {
        ASSERT_NE(crops[t], nullptr) << t;
        EXPECT_EQ(crops[t]->path(), std::string("Environment/Fields/") + fields[t]);
    }
    EXPECT_TRUE(loader.hudMenuManager);

    const PlayerSpanwer& spawner = *h.playerSpanwer;
    EXPECT_EQ(spawner.hudMenu.get(), &h);
    // Farmers are matched by index between the record and the spawner, and the models must have
    // the same count, so adding a farmer means extending all three.
    ASSERT_EQ(spawner.farmers.size(), record().farmers->size())
        << "one farmer per farmer of the record, in order";
    EXPECT_EQ(spawner.farmersModel.size(), spawner.farmers.size());
    for (const engine::Template* t :
         {&spawner.farmerCamera, &spawner.vehicleCamera, &spawner.droneCamera, &spawner.tractor,
          &spawner.harvestor, &spawner.pickupTruck, &spawner.loader, &spawner.drone})
        EXPECT_FALSE(t->empty());
    // Without a navigation mesh in the scene there would be nothing to plan paths on.
    EXPECT_TRUE(world().service<engine::NavigationWorld>().hasNavMesh());

    // Passing true includes inactive objects, so the controller is found even while it is switched
    // off.
    const ShopItemController* goods = world().findObjectOfType<ShopItemController>(true);
    ASSERT_NE(goods, nullptr);
    // Compares the pointers: the goods must use the very dimmer of the gameplay menu, not a second
    // one.
    EXPECT_EQ(goods->dimmer.get(), g.dimmer.get());
    EXPECT_FALSE(goods->shopItem.empty());
    for (const auto& item : goods->shopItem) {
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->activeSelf()) << "brought in by the work";
    }
    EXPECT_NE(world().findObjectOfType<FPSDisplay>(true), nullptr);
}

// Instantiates the spawner's templates directly instead of playing levels that need them, so
// players of every kind are checked on each map. First come the checks they all share, then those
// for farmers, vehicles, the harvester, the trailer and the drone, and last the camera rigs.
TEST_P(EveryMapScene, EveryPlayerIsABodyTaggedPlayerWithItsKitAndMinimapCamera) {
    enter(GetParam(), 1);
    const PlayerSpanwer& spawner = *hud().playerSpanwer;
    // Makes one player from its template, runs a frame so its components wake, and checks what all
    // players have in common. The object stays in the world afterwards, so later searches of the
    // whole world can also meet players made earlier.
    auto made = [&](const engine::Template& t) -> Object& {
        Object& o = t.instantiate(world(), engine::Vec3(0.0f, 0.0f, 150.0f), engine::quatIdentity());
        run().frames(1);
        EXPECT_EQ(o.tag(), "Player") << o.name();
        EXPECT_NE(o.getComponent<engine::Rigidbody>(), nullptr) << o.name();
        EXPECT_NE(o.getComponentInChildren<engine::MinimapCamera>(true), nullptr) << o.name();
        return o;
    };
    for (std::size_t i = 0; i < spawner.farmers.size(); ++i) {
        Object& farmer = made(spawner.farmers[i]);
        // The farmer is moved by the character controller, so its body is kinematic. The vehicles
        // below must not be, since forces have to move them.
        EXPECT_TRUE(farmer.getComponent<engine::Rigidbody>()->isKinematic());
        EXPECT_NE(farmer.getComponent<engine::CharacterController>(), nullptr);
        EXPECT_NE(farmer.getComponent<engine::CapsuleCollider>(), nullptr);
        const engine::LookAtTarget* look = farmer.getComponent<engine::LookAtTarget>();
        ASSERT_NE(look, nullptr);
        EXPECT_FALSE(look->enabled()) << "turned on by what makes the farmer look";
        EXPECT_TRUE(look->head);
        const TaskObjects* tools = farmer.getComponent<TaskObjects>();
        ASSERT_NE(tools, nullptr);
        // Loops over pointers to the fields, so the references themselves are tested before the
        // objects behind them. The tools have to exist from the start but stay hidden.
        for (const auto* tool :
             {&tools->seedBucket, &tools->wateringCan, &tools->sharpAxe, &tools->watermelon}) {
            ASSERT_TRUE(*tool);
            EXPECT_FALSE((*tool)->activeSelf()) << "handed out by the task zones";
        }
    }
    for (const engine::Template* vehicle :
         {&spawner.tractor, &spawner.harvestor, &spawner.pickupTruck, &spawner.loader}) {
        Object& v = made(*vehicle);
        const engine::CarController* car = v.getComponent<engine::CarController>();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->wheels.size(), 4u);
        EXPECT_GT(car->maxSpeed, 5.0f);
        EXPECT_FALSE(v.getComponent<engine::Rigidbody>()->isKinematic());
    }
    Object& harvester = made(spawner.harvestor);
    const CropFieldController* field = harvester.getComponent<CropFieldController>();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->harvesterCutter);
    const engine::Collider* cutter = field->harvesterCutter->getComponent<engine::Collider>();
    ASSERT_NE(cutter, nullptr);
    // A trigger reports overlaps without pushing back, so the cutter can pass through the crop
    // instead of being stopped by it.
    EXPECT_TRUE(cutter->isTrigger());
    EXPECT_FALSE(field->CutterLive()) << "live only once switched on";
    const HarvesterAudioSource* sounds = harvester.getComponent<HarvesterAudioSource>();
    ASSERT_NE(sounds, nullptr);
    ASSERT_TRUE(sounds->allAudioSource);
    EXPECT_EQ(sounds->allAudioSource->name(), "All Audio Sources");
    // Other code can tell the harvester's body from the player by this tag: the root carries
    // "Player", while this child carries "Harvester" and has its own box collider.
    const Object* thresher = harvester.findChild("HarvesterBody");
    ASSERT_NE(thresher, nullptr);
    EXPECT_EQ(thresher->tag(), "Harvester");
    EXPECT_NE(thresher->getComponent<engine::BoxCollider>(), nullptr);

    Object& pickup = made(spawner.pickupTruck);
    const engine::Trailer* trailer = pickup.getComponentInChildren<engine::Trailer>(true);
    if (trailer == nullptr) // hitched trailers leave the vehicle's hierarchy
        trailer = world().findObjectOfType<engine::Trailer>(true);
    ASSERT_NE(trailer, nullptr);
    ASSERT_TRUE(trailer->CropObject);
    EXPECT_FALSE(trailer->CropObject->activeSelf());

    Object& drone = made(spawner.drone);
    EXPECT_NE(drone.getComponent<engine::DroneMovement>(), nullptr);
    const DroneObjects* carried = drone.getComponent<DroneObjects>();
    ASSERT_NE(carried, nullptr);
    // The objects are addressed by index, so their number and order matter: with the trailer load
    // at index 4 there must be exactly five.
    ASSERT_EQ(carried->objects.size(), 5u) << "index 4 is the trailer load";
    for (const auto& o : carried->objects) {
        ASSERT_TRUE(o);
        EXPECT_FALSE(o->activeSelf());
    }
    const DroneCamera* view = drone.getComponentInChildren<DroneCamera>(true);
    ASSERT_NE(view, nullptr);
    // The drone brings its own main camera among its children, while farmers and vehicles are
    // followed by the separate rigs checked below.
    EXPECT_EQ(view->object().tag(), "MainCamera");

    // The rigs: tagged "MainCamera", following their kind of player, registering as the
    // spawner's camera.
    for (const engine::Template* rig : {&spawner.farmerCamera, &spawner.vehicleCamera}) {
        Object& r = rig->instantiate(world());
        EXPECT_EQ(r.tag(), "MainCamera");
        EXPECT_NE(r.getComponent<engine::Camera>(), nullptr);
        EXPECT_NE(r.getComponent<PlayerCameraControls>(), nullptr);
    }
    // Searched for in the whole world, so the check does not depend on which object of a rig holds
    // the follow component.
    EXPECT_NE(world().findObjectOfType<engine::OrbitCamera>(), nullptr);
    EXPECT_NE(world().findObjectOfType<engine::ChaseCamera>(), nullptr);
}

// Builds each level of the map's layout from its stored template and compares the result with the
// layout entry: kind, field, trailer, spawn point, cut scene and conversations. The layout is the
// reference, so changing a map's file needs no change here.
TEST_P(EveryMapScene, TheTenLevelTemplatesFollowTheLayout) {
    enter(GetParam(), 1);
    const content::MapLayout layout = layoutOf(GetParam());
    for (std::size_t i = 0; i < layout.levels.size(); ++i) {
        const content::LevelLayout& want = layout.levels[i];
        // Template numbers count from 1 while the layout's levels count from 0, so entry 0 is
        // compared with template 1.
        const int n = static_cast<int>(i) + 1;
        SCOPED_TRACE(layout.name + " level " + std::to_string(n));
        const auto t = stored(n);
        ASSERT_TRUE(t && !t->empty());
        // Declared outside the block because the level is examined after the build scope has
        // ended.
        Object* root = nullptr;
        {
            engine::World::BuildScope scope(world());
            root = &t->instantiate(world());
        }
        EXPECT_EQ(root->name(), content::levelTemplateName(n));
        const LevelManager* level = root->getComponent<LevelManager>();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->levelType, content::levelTypeOf(want.kind));
        // The vehicle type is compared only for vehicle levels, as it has no meaning for the other
        // types.
        if (level->levelType == LevelType::Vehicle) {
            EXPECT_EQ(level->vehicleType, content::vehicleTypeOf(want.kind));
        }
        EXPECT_EQ(level->fieldType, want.field);
        EXPECT_EQ(level->hasTrailor, want.trailer);
        ASSERT_TRUE(level->playerInsPos);
        const engine::Vec3 spawn = level->playerInsPos->transform().position();
        // The layout gives positions on a flat map, so its y is the world's z. Height is left
        // unchecked here.
        EXPECT_NEAR(spawn.x, want.spawn.at.x, 1e-4f);
        EXPECT_NEAR(spawn.z, want.spawn.at.y, 1e-4f);
        EXPECT_EQ(level->cinematics == Cinematics::Yes, want.cutscene);
        if (want.cutscene) {
            ASSERT_TRUE(level->cinematicObject);
            // The cut scene must wait inactive, because an active one would run as soon as the
            // level appears.
            EXPECT_FALSE(level->cinematicObject->activeSelf());
            const LevelCinematic* cut = level->cinematicObject->getComponent<LevelCinematic>();
            ASSERT_NE(cut, nullptr);
            // The link back has to lead to this level's own manager, not to one in the template or
            // in another level.
            EXPECT_EQ(cut->levelManager.get(), level);
            EXPECT_FLOAT_EQ(cut->completeTime, 5.0f);
        }
        // Includes inactive triggers, and the counts must agree before the loop, which pairs
        // trigger k with conversation k. The order of the triggers in the hierarchy therefore has
        // to follow the layout.
        const auto triggers = root->getComponentsInChildren<DialogueTrigger>(true);
        ASSERT_EQ(triggers.size(), want.talks.size());
        for (std::size_t k = 0; k < triggers.size(); ++k) {
            const DialogueTrigger& trigger = *triggers[k];
            const content::TalkLayout& talk = want.talks[k];
            EXPECT_EQ(trigger.dialogues, talk.lines);
            const engine::Collider* volume = trigger.getComponent<engine::BoxCollider>();
            ASSERT_NE(volume, nullptr);
            // A solid collider would block the player at the conversation instead of letting them
            // walk into it.
            EXPECT_TRUE(volume->isTrigger());
            EXPECT_EQ(trigger.needLevelComplete, talk.ends == content::TalkEnd::NeedLevelComplete);
            // A conversation that ends nothing must have no wired completion calls, and one that
            // ends something must have at least one.
            EXPECT_EQ(trigger.OnCompleteEvent.wiredCalls().empty(), talk.ends == content::TalkEnd::Nothing);
            // Every level has field work, which wins it (and shows the farm's goods): its map
            // has its conversations end nothing, and none hands over to a cut scene that would
            // have to end the level.
            ASSERT_NE(root->findChild("World/Stage 1"), nullptr);
            EXPECT_EQ(talk.ends, content::TalkEnd::Nothing);
            EXPECT_FALSE(talk.cutscene);
            // The layout's look-at point is optional, and its presence alone decides whether the
            // trigger asks for one.
            EXPECT_EQ(trigger.isLookAtRequired, talk.lookAt.has_value());
            EXPECT_EQ(trigger.enableCutscene, talk.cutscene);
            if (talk.cutscene) {
                ASSERT_TRUE(trigger.cenamatics);
                EXPECT_NE(trigger.cenamatics->getComponent<DialogueCinematic>(), nullptr);
                EXPECT_FALSE(trigger.cenamatics->activeSelf());
            }
        }
        // Takes the level away and runs a frame before building the next, so the levels do not
        // pile up in one world.
        world().destroy(*root);
        run().frames(1);
    }
}

// Runs the three parameterized tests on maps 0, 1 and 2, which makes nine runs. A further map
// needs its index added here.
INSTANTIATE_TEST_SUITE_P(Maps, EveryMapScene, ::testing::Values(0, 1, 2));

// Checks the guidance at the start of a level: the route runs from the current player to the first
// checkpoint, and the work site is highlighted on the minimap. Then it moves the destination by
// hand to see the beacon follow.
TEST_F(LevelScenes, TheRouteLeadsToTheFirstWorkAndTheWorkSiteIsHighlighted) {
    enter(0, 1); // no cut scene: the player is there from the first frame
    const GameplayMenuManager& g = *hud().gameplayMenu;
    ASSERT_NE(g.minimapRoute->destination(), nullptr);
    EXPECT_EQ(g.minimapRoute->destination()->path(), "Level (2)/World/Stage 1/Checkpoint 1");
    // Compares the objects themselves, so the route must start at the player who was actually
    // spawned.
    EXPECT_EQ(g.minimapRoute->startPoint(), hud().playerSpanwer->currentPlayer.get());
    const Object* siteObject = world().find("Level (2)/WorkSite");
    ASSERT_NE(siteObject, nullptr);
    const engine::MinimapItem* site = siteObject->getComponent<engine::MinimapItem>();
    ASSERT_NE(site, nullptr);
    EXPECT_TRUE(g.minimap->isHighlighted(*site));
    // Its beacon stands where the route leads, on the ground, and follows it along the chain.
    const float ground = siteObject->transform().position().y;
    for (const char* next :
         {"Level (2)/World/Stage 1/Checkpoint 1", "Level (2)/World/Stage 1/Checkpoint 3"}) {
        Object* to = &at(next);
        // Sets the destination directly instead of playing through the checkpoints. The beacon
        // needs a frame to catch up, after which its x and z must match the target while its
        // height stays where it was.
        g.minimapRoute->setDestination(to);
        run().frames(1);
        EXPECT_NEAR(siteObject->transform().position().x, to->transform().position().x, 1e-4f) << next;
        EXPECT_NEAR(siteObject->transform().position().z, to->transform().position().z, 1e-4f) << next;
        EXPECT_FLOAT_EQ(siteObject->transform().position().y, ground);
    }
}

TEST_F(LevelScenes, AMapWithFewerLevelsThanTheSceneOffersOnlyItsOwn) {
    // The shortened record has to be saved before enter, which launches the game and so reads it.
    // Only the first map loses levels.
    writeSave([](PlayerData& d) { (*d.maps)[0].routes->resize(8); });
    // Position 6 is the seventh level, still within the eight of the record, so the player must
    // spawn as usual.
    enter(0, 6);
    EXPECT_TRUE(world().log().contains("Map 0 \"Green Valley\" has 8 levels in the progress record"));
    EXPECT_TRUE(hud().playerSpanwer->isPlayerSpawn) << "its own levels still play";

    // The ninth is not offered: starting it anyway leads back to level selection.
    GameConstants::currentlySelectedLevel = 8;
    world().scenes().loadNow(content::levelSceneNames()[0]);
    // Gives the refused start time to change scenes, since the menu is loaded only after the level
    // scene has come up.
    run().gameSeconds(1.0f);
    EXPECT_EQ(world().scenes().activeSceneName(), "Menu");
    EXPECT_TRUE(world().log().contains("cannot start level 9"));
}
