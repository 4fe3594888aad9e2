/*
 * Builds the test level scene, the bare menu scene and the long-lived managers in code.
 * registerScenes() only stores builders; each load of the level scene runs buildLevelScene(),
 * which registers the level templates, then makes the ground, the spawner with its templates, the
 * crop fields and the loader, and last the HUD that ties them together. Players, camera rigs and
 * levels are templates, so their objects appear only when something instantiates them. Buttons
 * name their operations as text, which is why the fixture registers the operations before it makes
 * a world.
 */
#include "level_scene.h"

#include <memory>

#include "content/game/menu_widgets.h"
#include "level/dialogue_system.h"
#include "level/game_over_menu_manager.h"
#include "level/game_pause_menu_manager.h"
#include "level/gameplay_menu_manager.h"
#include "level/hud_menu_manager.h"
#include "level/level_cinematic.h"
#include "level/level_loader_manager.h"
#include "level/level_manager.h"
#include "level/level_objective_menu_manager.h"
#include "level/player_spanwer.h"
#include "menus/scene_loading.h"
#include "meta/analytics_reporter.h"
#include "meta/ask_rate_us.h"
#include "meta/audio_manager.h"
#include "meta/switch_toggle.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/kits/character/character_controller.h"
#include "platform/kits/character/look_at_target.h"
#include "platform/kits/character/orbit_camera.h"
#include "platform/kits/drone/drone_movement.h"
#include "platform/kits/minimap/minimap_camera.h"
#include "platform/kits/minimap/minimap_renderer.h"
#include "platform/kits/minimap/minimap_route.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/kits/vehicle/chase_camera.h"
#include "platform/kits/vehicle/vehicle_buttons.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/visual/animator.h"
#include "platform/visual/camera.h"
#include "platform/visual/line_renderer.h"
#include "platform/visual/resources.h"
#include "state/data_container_player_data.h"
#include "state/player_data_controller.h"
#include "world/parts/crop_field_controller.h"
#include "world/parts/drone_objects.h"
#include "world/parts/harvester_audio_source.h"
#include "world/parts/player_camera_controls.h"
#include "world/parts/task_objects.h"
#include "world/parts/third_person_control.h"

namespace leveltest {

using engine::Object;
using engine::Ref;
using engine::Vec3;
using engine::World;

namespace {

const engine::Color kPanel{0.9f, 0.9f, 0.85f, 1.0f};

engine::RectSpec box(engine::Vec2 at, engine::Vec2 size = {120, 60}) {
    return content::centred(at, size);
}

// Returns its argument, so an object can be created, switched off and linked in a single
// expression.
Object& hidden(Object& o) {
    o.setActive(false);
    return o;
}

// The name serves as both the object's name and its label, and tests press buttons by path, so
// renaming one changes both. The operation is given as text, so the compiler does not catch a
// misspelt one.
engine::Button& button(Object& parent, const std::string& name, engine::Component& target,
                       const std::string& op, engine::Vec2 at) {
    return content::addButton(parent, name, box(at), name, kPanel, target, op);
}

// Starts empty; the component that holds the reference fills it in.
engine::Text& text(Object& parent, const std::string& name, engine::Vec2 at = {0, 0}) {
    return content::addText(parent, name, box(at, {600, 60}), "");
}

// The toggle and its look share the background object, with the handle as a child for the look to
// hold. The owner is stored as a SwitchToggleOwner, so the pause menu has to derive from that
// type.
engine::Toggle& toggle(Object& parent, const std::string& name, GamePauseMenuManager& owner,
                       engine::Vec2 at) {
    engine::Image& background = content::addPanel(parent, name, box(at, {100, 40}), kPanel);
    Object& o = background.object();
    auto& t = o.addComponent<engine::Toggle>();
    engine::Image& handle = content::addPanel(o, "Handle", box({-25, 0}, {40, 40}), engine::Color::white());
    auto& look = o.addComponent<SwitchToggle>();
    look.gamePauseMenuManager = Ref<SwitchToggleOwner>(&owner);
    look.toggle = Ref<engine::Toggle>(&t);
    look.uiHandleRectTransform = Ref<engine::RectTransform>(&handle.rectTransform());
    return t;
}

// Only a track with the slider component on it. No range is set here, so the component's defaults
// apply until the owning menu changes them.
engine::Slider& slider(Object& parent, const std::string& name, engine::Vec2 at) {
    engine::Image& track = content::addPanel(parent, name, box(at, {300, 30}), kPanel);
    return track.object().addComponent<engine::Slider>();
}

// Made a child of the player so that it moves with the player and goes away with it.
Object& minimapCamera(Object& player) {
    Object& o = player.world().createObject("MinimapCamera", &player);
    o.addComponent<engine::MinimapCamera>();
    return o;
}

// Builds one farmer, with its four tools switched off until a task needs them. The index counts
// from zero and the name from one, so index 0 becomes "Farmer1".
Object& farmerTemplate(World& w, int i) {
    Object& o = w.createObject("Farmer" + std::to_string(i + 1));
    o.setTag("Player");
    auto& body = o.addComponent<engine::Rigidbody>();
    // A kinematic body is not moved by forces or gravity, which leaves the farmer's movement to
    // its controller.
    body.setIsKinematic(true);
    auto& capsule = o.addComponent<engine::CapsuleCollider>();
    capsule.setRadius(0.3f);
    capsule.setHeight(1.8f);
    // Half of the 1.8 height, so the capsule reaches from 0 to 1.8 and the farmer's origin lies at
    // its feet.
    capsule.setCenter({0.0f, 0.9f, 0.0f});
    o.addComponent<engine::CharacterController>();
    Object& head = w.createObject("Head", &o);
    head.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
    o.addComponent<engine::LookAtTarget>();
    auto& tools = o.addComponent<TaskObjects>();
    tools.seedBucket = Ref<Object>(&hidden(w.createObject("SeedBucket", &o)));
    tools.wateringCan = Ref<Object>(&hidden(w.createObject("WateringCan", &o)));
    tools.sharpAxe = Ref<Object>(&hidden(w.createObject("SharpAxe", &o)));
    tools.watermelon = Ref<Object>(&hidden(w.createObject("Watermelon", &o)));
    minimapCamera(o);
    return o;
}

// Builds every ground vehicle; the flag adds the cutter, its controller and its sounds. It also
// changes the tag, so code that looks for "Player" does not find a harvester by it.
Object& vehicleTemplate(World& w, const std::string& name, bool harvester) {
    Object& o = w.createObject(name);
    o.setTag(harvester ? "Harvester" : "Player");
    auto& body = o.addComponent<engine::Rigidbody>();
    body.setMass(1200.0f);
    auto& hull = o.addComponent<engine::BoxCollider>();
    hull.setSize({2.0f, 1.0f, 4.0f});
    // The hull is 1.0 high around 0.9, so it spans 0.4 to 1.4 above the origin and stays off the
    // ground, leaving the wheels to carry the vehicle.
    hull.setCenter({0.0f, 0.9f, 0.0f});
    auto& car = o.addComponent<engine::CarController>();
    // The two loops give four wheels, one at each corner. The front pair, at z 1.4, steers, and
    // the rear pair, at z -1.4, takes the handbrake; all four are driven. The wheel centres sit at
    // 0.45, equal to the radius, so the tyres touch height 0.
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.4f, 1.4f})
            car.addWheel({.visual = {},
                          .position = {x, 0.45f, z},
                          .radius = 0.45f,
                          .steered = z > 0.0f,
                          .driven = true,
                          .handbrake = z < 0.0f});
    if (harvester) {
        Object& cutter = w.createObject("Cutter", &o);
        // The blade is 1.0 deep around z 2.6, so it starts at 2.1, just ahead of the hull's front
        // at 2.0, and reaches the crop before the hull does.
        cutter.transform().setLocalPosition({0.0f, 0.6f, 2.6f});
        auto& blade = cutter.addComponent<engine::BoxCollider>();
        // A trigger reports what it overlaps without pushing it, so the blade can pass through
        // things the hull would hit.
        blade.setIsTrigger(true);
        blade.setSize({3.0f, 1.0f, 1.0f});
        // A full turn ends where it began, so repeats join without a jump. With autoPlay off the
        // blade stands still until it is started.
        cutter.addComponent<engine::TweenAnimation>().setSettings({.end = {360.0f, 0.0f, 0.0f},
                                                                   .duration = 1.0f,
                                                                   .loops = -1,
                                                                   .relative = true,
                                                                   .autoPlay = false});
        o.addComponent<CropFieldController>().harvesterCutter = Ref<Object>(&cutter);
        Object& sounds = w.createObject("All Audio Sources", &o);
        sounds.addComponent<engine::AudioSource>().setPlayOnAwake(false);
        o.addComponent<HarvesterAudioSource>();
    }
    minimapCamera(o);
    return o;
}

// The drone carries five objects, all switched off at first. Their place in the list matches the
// number in their name, from Carried0 to Carried4.
Object& droneTemplate(World& w) {
    Object& o = w.createObject("Drone");
    o.setTag("Player");
    o.addComponent<engine::Rigidbody>().setMass(2.0f);
    o.addComponent<engine::SphereCollider>().setRadius(0.4f);
    o.addComponent<engine::DroneMovement>();
    auto& carried = o.addComponent<DroneObjects>();
    for (int i = 0; i < 5; ++i)
        carried.objects.emplace_back(&hidden(w.createObject("Carried" + std::to_string(i), &o)));
    minimapCamera(o);
    return o;
}

// Both rigs are tagged as the main camera and differ only in the component that moves them: the
// orbit camera goes with farmers and the chase camera with vehicles.
Object& rigTemplate(World& w, const std::string& name, bool orbit) {
    Object& o = w.createObject(name);
    o.setTag(std::string(engine::Camera::kMainCameraTag));
    o.transform().setPosition({0.0f, 5.0f, -20.0f});
    o.addComponent<engine::Camera>();
    if (orbit)
        o.addComponent<engine::OrbitCamera>();
    else
        o.addComponent<engine::ChaseCamera>();
    o.addComponent<PlayerCameraControls>();
    return o;
}

// The layout is captured by value, so a template keeps the settings it was made with even if the
// test changes its list later. A change takes effect when the scene is built again.
engine::Template levelTemplate(int number, const LevelSpec& layout) {
    return engine::Template("Level (" + std::to_string(number) + ")", [layout, number](World& w) -> Object& {
        Object& root = w.createObject("Level (" + std::to_string(number) + ")");
        auto& level = root.addComponent<LevelManager>();
        level.levelType = layout.levelType;
        level.vehicleType = layout.vehicleType;
        level.cinematics = layout.cinematics;
        level.fieldType = layout.fieldType;
        level.hasTrailor = layout.hasTrailor;
        Object& spawn = w.createObject("PlayerInsPos", &root);
        spawn.transform().setPosition(layout.spawn);
        level.playerInsPos = Ref<Object>(&spawn);
        // Without cinematics no object is made and cinematicObject stays empty. With them, the
        // cutscene starts switched off and holds a link back to its level.
        if (layout.cinematics == Cinematics::Yes) {
            Object& scene = hidden(w.createObject("CutScene", &root));
            scene.addComponent<LevelCinematic>().levelManager = Ref<LevelManager>(&level);
            level.cinematicObject = Ref<Object>(&scene);
        }
        // Runs last, so a test's addition finds the level root with its settings, spawn point and
        // cutscene already in place.
        if (layout.extra)
            layout.extra(root);
        return root;
    });
}

// Builds the whole HUD under one canvas and links it both ways with the spawner and the loader.
// Most panels start switched off, so nothing is shown until the HUD or one of its menus opens it.
// The object names form the paths the tests use, such as "Hud/Gameplay/PauseButton", so renaming
// or moving an object breaks those tests.
void buildHud(World& w, PlayerSpanwer& spawner, LevelLoaderManager& loader) {
    Object& canvas = engine::createCanvas(w, "Hud");
    auto& hud = canvas.addComponent<HudMenuManager>();
    canvas.addComponent<engine::AudioSource>().setPlayOnAwake(false);
    hud.mainMenuName = kMenuScene;
    hud.playerSpanwer = Ref<PlayerSpanwer>(&spawner);
    // The spawner and the loader were made before the HUD, so their links to it can only be set
    // here.
    spawner.hudMenu = Ref<HudMenuManager>(&hud);
    loader.hudMenuManager = Ref<HudMenuManager>(&hud);

    // On-foot controls.
    Object& tps = hidden(engine::createUiObject(canvas, "TPSControls", engine::RectSpec::stretch()));
    auto& controls = tps.addComponent<ThirdPersonControl>();
    // The joystick is the one control left on; the others stay off until they are wanted. The
    // parent is off as well, so even the joystick is not seen until the HUD shows the on-foot
    // controls.
    controls.joystickToggle = Ref<Object>(&engine::createUiObject(tps, "Joystick", box({-500, -250})));
    controls.droneJoystickToggle =
        Ref<Object>(&hidden(engine::createUiObject(tps, "DroneJoystick", box({500, -250}))));
    controls.actionButton =
        Ref<Object>(&hidden(engine::createUiObject(tps, "ActionButton", box({500, -100}))));
    controls.caution = Ref<Object>(&hidden(engine::createUiObject(tps, "Caution", box({0, 200}))));
    hud.TPSControls = Ref<Object>(&tps);

    engine::VehicleButtons& driving = engine::createVehicleControls(canvas);
    // Looked up by name among the children that createVehicleControls() makes, so it depends on
    // that name. The tests reach the cutter hint through this link.
    driving.HarvesterControl = Ref<Object>(driving.object().findChild("HarvesterControl"));
    hud.VehicleControls = Ref<Object>(&hidden(driving.object()));

    // The gameplay panel.
    Object& panel = hidden(engine::createUiObject(canvas, "Gameplay", engine::RectSpec::stretch()));
    auto& gameplay = panel.addComponent<GameplayMenuManager>();
    gameplay.hudMenu = Ref<HudMenuManager>(&hud);
    hud.gameplayMenu = Ref<GameplayMenuManager>(&gameplay);
    Object& map = content::addPanel(panel, "Minimap", box({520, 260}, {200, 200}), kPanel).object();
    gameplay.minimap = Ref<engine::MinimapRenderer>(&map.addComponent<engine::MinimapRenderer>());
    Object& route = w.createObject("Route", &panel);
    route.addComponent<engine::LineRenderer>();
    gameplay.minimapRoute = Ref<engine::MinimapRoute>(&route.addComponent<engine::MinimapRoute>());
    Object& card = engine::createUiObject(panel, "FieldInfo", box({0, 250}, {400, 100}));
    gameplay.fieldInfoAnim = Ref<engine::Animator>(&card.addComponent<engine::Animator>());
    gameplay.fieldOwnerNameText = Ref<engine::Text>(&text(card, "Owner"));
    gameplay.fieldTypeNameText = Ref<engine::Text>(&text(card, "Type"));
    gameplay.progressBar = Ref<engine::Slider>(&slider(panel, "ProgressBar", {0, 300}));
    Object& popup = hidden(content::addPanel(panel, "InfoPopup", box({0, 150}, {500, 80}), kPanel).object());
    gameplay.infoPopup = Ref<Object>(&popup);
    gameplay.inforPopupText = Ref<engine::Text>(&text(popup, "Text"));
    Object& dialogue =
        hidden(content::addPanel(panel, "Dialogue", box({0, -200}, {900, 150}), kPanel).object());
    auto& talk = dialogue.addComponent<DialogueSystem>();
    dialogue.addComponent<engine::AudioSource>().setPlayOnAwake(false);
    talk.infoText = Ref<engine::Text>(&text(dialogue, "Line"));
    talk.typingSound = w.service<engine::AudioClips>().find(kTyping);
    engine::Button& tap = button(dialogue, "Tap", talk, "DialogueSystem.NextDialogue", {380, -40});
    // A tap runs two operations: button() bound the first, which moves on to the next line, and
    // this adds the one that cancels the automatic advance.
    tap.onClick.addCall(talk, "DialogueSystem.CancelAutoNextInvoke");
    gameplay.dialogueSystem = Ref<DialogueSystem>(&talk);
    Object& dimmer =
        hidden(content::addPanel(panel, "Dimmer", engine::RectSpec::stretch(), {0, 0, 0, 0}).object());
    // The dimmer covers the whole panel, so it must not catch clicks, or it would block the
    // controls beneath it while shown.
    dimmer.getComponent<engine::Image>()->setRaycastTarget(false);
    gameplay.dimmer = Ref<Object>(&dimmer);
    button(panel, "PauseButton", gameplay, "GameplayMenuManager.OnClick_Pause", {-560, 300});
    button(panel, "CutterButton", gameplay, "GameplayMenuManager.On_ClickHarvester", {560, 0});

    // The objective panel.
    Object& objectivePanel =
        hidden(content::addPanel(canvas, "Objective", engine::RectSpec::stretch(), kPanel).object());
    auto& objective = objectivePanel.addComponent<LevelObjectiveMenuManager>();
    objective.hudMenu = Ref<HudMenuManager>(&hud);
    objective.levelLoaderManager = Ref<LevelLoaderManager>(&loader);
    objective.levelDescription = Ref<engine::Text>(&text(objectivePanel, "Description", {0, 100}));
    objective.levelImage =
        Ref<engine::Image>(&content::addPanel(objectivePanel, "Picture", box({0, -50}), kPanel));
    objective.typingSound = w.service<engine::AudioClips>().find(kTyping);
    // Three texts and, below, three pictures, to match the three levels each map has. Keep the
    // lists the same length when adding a level.
    objective.levelObjectives.objectives = {"Sow the <b>first</b> field.", "Spray the wheat.",
                                            "Bring it in."};
    for (int i = 0; i < 3; ++i) {
        auto picture = std::make_shared<engine::Sprite>();
        // The sprites carry a name and no image, which is enough for a test to tell which one was
        // chosen.
        picture->name = "objective " + std::to_string(i + 1);
        objective.levelImagesprites.push_back(picture);
    }
    button(objectivePanel, "Play", objective, "LevelObjectiveMenuManager.OnClick_Play", {0, -250});
    hud.levelObjectiveMenu = Ref<LevelObjectiveMenuManager>(&objective);

    // The pause menu.
    Object& pausePanel =
        hidden(content::addPanel(canvas, "Pause", engine::RectSpec::stretch(), kPanel).object());
    auto& pause = pausePanel.addComponent<GamePauseMenuManager>();
    pause.hudMenu = Ref<HudMenuManager>(&hud);
    // Both switches report to the pause menu, which is passed in as their owner.
    pause.bgmToggle = Ref<engine::Toggle>(&toggle(pausePanel, "Music", pause, {0, 200}));
    pause.soundFxToggle = Ref<engine::Toggle>(&toggle(pausePanel, "Sound", pause, {0, 130}));
    pause.gameVolumeSlider = Ref<engine::Slider>(&slider(pausePanel, "Volume", {0, 60}));
    pause.cameraSensitivitySlider = Ref<engine::Slider>(&slider(pausePanel, "Sensitivity", {0, -10}));
    button(pausePanel, "Resume", pause, "GamePauseMenuManager.OnClick_Resume", {0, -100});
    button(pausePanel, "Retry", pause, "GamePauseMenuManager.OnClick_Retry", {-200, -200});
    button(pausePanel, "MainMenu", pause, "GamePauseMenuManager.OnClick_MainMenu", {200, -200});
    hud.pauseMenu = Ref<GamePauseMenuManager>(&pause);

    // The level-end screen.
    Object& endPanel =
        hidden(content::addPanel(canvas, "GameOver", engine::RectSpec::stretch(), kPanel).object());
    auto& end = endPanel.addComponent<GameOverMenuManager>();
    end.hudMenu = Ref<HudMenuManager>(&hud);
    // The four popups are separate children of the end panel, so the reward or the rating prompt
    // can be shown over the Complete panel and closed alone. Each starts off.
    Object& complete = hidden(engine::createUiObject(endPanel, "Complete", engine::RectSpec::stretch()));
    end.levelCompletePopup = Ref<Object>(&complete);
    end.rewardCash = Ref<engine::Text>(&text(complete, "Cash", {0, 200}));
    button(complete, "Retry", end, "GameOverMenuManager.OnClick_Retry", {-250, -250});
    // Only the Complete panel has a Next button; Fail offers Retry and MainMenu, bound to the same
    // operations as here.
    button(complete, "Next", end, "GameOverMenuManager.OnClick_Next", {0, -250});
    button(complete, "MainMenu", end, "GameOverMenuManager.OnClick_MainMenu", {250, -250});
    Object& reward = hidden(content::addPanel(endPanel, "Reward", box({0, 0}, {700, 300}), kPanel).object());
    end.levelCollectRewardPopup = Ref<Object>(&reward);
    end.collectRewardCash = Ref<engine::Text>(&text(reward, "Message"));
    // The spelling of this operation differs from the OnClick_ names around it. It is matched as
    // text, so it must not be tidied up on its own.
    button(reward, "Collect", end, "GameOverMenuManager.OnclickCollect_Reward", {0, -100});
    Object& fail = hidden(engine::createUiObject(endPanel, "Fail", engine::RectSpec::stretch()));
    end.levelFailPopup = Ref<Object>(&fail);
    button(fail, "Retry", end, "GameOverMenuManager.OnClick_Retry", {-150, -250});
    button(fail, "MainMenu", end, "GameOverMenuManager.OnClick_MainMenu", {150, -250});
    Object& rate = hidden(content::addPanel(endPanel, "RateUs", box({0, 0}, {500, 300}), kPanel).object());
    auto& ask = rate.addComponent<AskRateUs>();
    // Bound to the prompt's own component rather than to the end screen, since that is what
    // records the answer.
    button(rate, "Later", ask, "AskRateUs.CloseRateUs", {0, -100});
    end.gameRateScreen = Ref<Object>(&rate);
    hud.gameOverMenu = Ref<GameOverMenuManager>(&end);

    const LoadingPanel loading = content::addLoadingPanel(canvas, kPanel);
    hud.loadingMenu = loading.loadingMenu;
    hud.loadingSlider = loading.loadingSlider;
    hud.loadingProgressText = loading.loadingProgressText;

    // Made at the top level of the scene and not under the canvas, so showing or hiding HUD panels
    // does not affect it.
    Object& environment = hidden(w.createObject("Environment"));
    hud.environment = Ref<Object>(&environment);
}

// Runs on every load of the level scene, a retry included, so the templates are registered anew
// from the list as it stands at that moment.
void buildLevelScene(World& w, const std::vector<LevelSpec>& levels, int farmerCount) {
    auto& resources = w.service<engine::Resources>();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // List positions count from zero and level names from one: the first entry is registered
        // as "Level (1)". The name given to the template and to its root object follows the same
        // rule.
        const int n = static_cast<int>(i) + 1;
        resources.add<engine::Template>("Level (" + std::to_string(n) + ")",
                                        std::make_shared<engine::Template>(levelTemplate(n, levels[i])));
    }
    // Stays open to the end of the function, so the HUD is built inside it too. Components are
    // added first and their links set afterwards, so both steps belong within the same scope.
    World::BuildScope scope(w);
    Object& ground = w.createObject("Ground");
    // The box is 1.0 thick around -0.5, so its top is at height 0, where the farmers' feet and the
    // vehicles' tyres are. It reaches 60 to each side of the centre.
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    auto& floor = ground.addComponent<engine::BoxCollider>();
    floor.setSize({120.0f, 1.0f, 120.0f});
    // Marks the floor as walkable for navigation; the surface component that serves it is created
    // right after.
    floor.setNavigationWalkable(true);
    w.createObject("Navigation").addComponent<engine::NavMeshSurface>();

    Object& spawnerObject = w.createObject("Spawner");
    auto& spawner = spawnerObject.addComponent<PlayerSpanwer>();
    for (int i = 0; i < farmerCount; ++i) {
        spawner.farmers.emplace_back("Farmer" + std::to_string(i + 1),
                                     [i](World& world) -> Object& { return farmerTemplate(world, i); });
        spawner.farmersModel.emplace_back(
            &w.createObject("FarmerModel" + std::to_string(i + 1), &spawnerObject));
    }
    auto vehicle = [](const std::string& name, bool harvester) {
        // The name is copied into the inner lambda; a reference would point at an argument that is
        // gone by the time the template is used.
        return engine::Template(name, [name, harvester](World& world) -> Object& {
            return vehicleTemplate(world, name, harvester);
        });
    };
    spawner.tractor = vehicle("Tractor", false);
    spawner.harvestor = vehicle("Harvester", true);
    spawner.pickupTruck = vehicle("PickupTruck", false);
    spawner.loader = vehicle("Loader", false);
    spawner.drone = engine::Template("Drone", [](World& world) -> Object& { return droneTemplate(world); });
    spawner.farmerCamera = engine::Template(
        "FarmerRig", [](World& world) -> Object& { return rigTemplate(world, "FarmerRig", true); });
    spawner.vehicleCamera = engine::Template(
        "VehicleRig", [](World& world) -> Object& { return rigTemplate(world, "VehicleRig", false); });

    Object& fields = w.createObject("Fields");
    Object& loaderObject = w.createObject("Loader");
    auto& loader = loaderObject.addComponent<LevelLoaderManager>();
    // The captures are by reference, which holds because the lambda is used only within this
    // function. The fields are empty objects under one parent.
    auto field = [&](const char* name) { return Ref<Object>(&w.createObject(name, &fields)); };
    loader.wheatCrop = field("WheatField");
    loader.cornCrop = field("CornField");
    loader.pumpkinCrop = field("PumpkinField");
    loader.watermelonCrop = field("WatermelonField");
    loader.mixCrop = field("MixField");

    // Comes last because the HUD needs the spawner and the loader to exist before it can be linked
    // to them.
    buildHud(w, spawner, loader);
}

} // namespace

// Gives two free farmers and two maps of three levels. The first map is open and costs nothing;
// the second is locked at 2000. The tests' expected amounts come from these numbers, so a change
// here changes them.
DefaultPlayerDataValues testDefaults() {
    DefaultPlayerDataValues d;
    d.playerCash = 1000.0f;
    d.farmers = {{.id = 1, .unlockPrice = 0, .isLocked = false, .farmerName = "Ada"},
                 {.id = 2, .unlockPrice = 0, .isLocked = false, .farmerName = "Bo"}};
    for (int m = 0; m < 2; ++m) {
        DataContainerMap map{.id = m + 1,
                             .isLocked = m > 0,
                             .mapName = m == 0 ? "Meadow" : "Hills",
                             .unlockPrice = m * 2000,
                             .mapDescription = "",
                             .routes = {}};
        // Only the first level of each map is open. Ids run on across maps, 1 to 3 and then 4 to
        // 6; rewards are 500, 550 and 600 on the first map and 1500, 1550 and 1600 on the second.
        for (int l = 0; l < 3; ++l)
            map.routes.push_back({.id = m * 3 + l + 1, .isLocked = l > 0, .reward = 500 + 50 * l + 1000 * m});
        d.maps.push_back(std::move(map));
    }
    return d;
}

// Makes the managers that the fixture needs in place before any scene is loaded: the progress
// record with its defaults, the audio manager and the analytics reporter.
void createLongLived(World& world) {
    auto& clips = world.service<engine::AudioClips>();
    // The menu music stands for all four clips, so a new clip belongs inside this block, and a
    // world that already has the menu music gets none of them again.
    if (!clips.has(kMenuMusic)) {
        clips.add(kMenuMusic, 30.0f);
        clips.add(kLevelMusic, 40.0f);
        clips.add(kClick, 0.2f);
        clips.add(kTyping, 0.5f);
    }
    World::BuildScope scope(world);
    Object& data = world.createObject("PlayerDataController");
    auto& defaults = data.addComponent<DataContainerPlayerData>();
    // The cast limits the assignment to the base part that holds the values, leaving the
    // component's own part untouched.
    static_cast<DefaultPlayerDataValues&>(defaults) = testDefaults();
    // The defaults are filled in before the controller that refers to them is added to the same
    // object.
    data.addComponent<PlayerDataController>().defaultPlayerDataObject =
        Ref<DataContainerPlayerData>(&defaults);
    createAudioManager(
        world,
        AudioManagerSetup{.menuMusicClip = kMenuMusic, .levelMusicClip = kLevelMusic, .clickClip = kClick});
    world.createObject("AnalyticsReporter").addComponent<AnalyticsReporter>();
}

// Keeps the pointer to the list, not a copy, so specs set before play() are seen at the load. The
// list must not be null when the level loads and must outlive the world's use of the scene. The
// farmer count is copied. The menu scene is a single panel, enough to show that the menu was
// reached.
void registerScenes(World& world, const std::vector<LevelSpec>* levels, int farmers) {
    world.scenes().registerScene(kLevelScene,
                                 [levels, farmers](World& w) { buildLevelScene(w, *levels, farmers); });
    world.scenes().registerScene(kMenuScene, [](World& w) { w.createObject("MenuPanel"); });
}

} // namespace leveltest
