/*
 * Builds the scene behind the farmer menus, turns it with a drag and shows it only where it
 * belongs. buildShowroom sets up camera, sun, lawn, stage and farmers under one root and lists the
 * farmers in the FarmersStore that it gives to the menu. It then hands the stage and the farmers'
 * parent to two components: ShowroomTurn, which adds each drag to the yaw of both, and
 * ShowroomStage, which switches both with the current menu.
 */
#include "content/game/farmer_showroom.h"

#include <cmath>
#include <string>

#include "content/models/farmer_pose.h"
#include "content/models/model_library.h"
#include "menus/farmers_store.h"
#include "menus/main_menu_manager.h"
#include "platform/core/world.h"
#include "platform/visual/camera.h"
#include "platform/visual/light.h"
#include "platform/visual/mesh_builder.h"
#include "platform/visual/mesh_renderer.h"

using engine::Color;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::World;

namespace content {

namespace {

// The farmers face +z and the camera stands on -z: the stage starts turned to face it.
constexpr float kFacingCamera = 180.0f;

template <class T>
engine::Ref<T> ref(T& target) {
    return engine::Ref<T>(target);
}

// Turns the forward axis by the object's rotation and measures the result from +z towards +x, in
// degrees: a front of (1, 0, 0) gives atan2(1, 0), which is 90. Any tilt is dropped, so this suits
// upright objects only.
float yawOf(const Object& o) {
    const Vec3 front = o.transform().localRotation() * engine::axis::forward;
    return std::atan2(front.x, front.z) * engine::kRad2Deg;
}

// A round wooden stage with a painted top and a brass rim, on a lawn that runs out of sight.
std::shared_ptr<const engine::Mesh> stageMesh() {
    engine::MeshBuilder b("Showroom stage");
    const Color wood{0.55f, 0.36f, 0.2f, 1};
    const Color top{0.86f, 0.8f, 0.66f, 1};
    const Color rim{0.85f, 0.66f, 0.25f, 1};
    // The profile, read as radius and height, begins and ends at radius 0, which closes the stage
    // below and above.
    b.lathe({{0.0f, 0.0f}, {1.05f, 0.0f}, {1.05f, 0.1f}, {0.98f, 0.18f}, {0.0f, 0.18f}}, 28, wood);
    b.cylinder(0.9f, 0.02f, 28, top, engine::place({0, 0.19f, 0}));
    // A ring of darker grass round the stage, so that it stands on something.
    b.cylinder(1.6f, 0.01f, 28, {0.36f, 0.54f, 0.26f, 1}, engine::place({0, 0.005f, 0}));
    // Wider than the painted top (0.93 against 0.9) and set a little lower, so that only a thin
    // ring of it shows.
    b.cylinder(0.93f, 0.015f, 28, rim, engine::place({0, 0.185f, 0}));
    // Planks drawn on the top as thin dark lines.
    for (int i = -3; i <= 3; ++i) {
        const float x = static_cast<float>(i) * 0.24f;
        // Half the length of a chord in a circle of radius 0.88, just inside the painted top: 0.88
        // at x = 0, and about 0.51 at x = 0.72. The max keeps the root defined should lines be
        // added beyond the circle.
        const float half = std::sqrt(std::max(0.0f, 0.88f * 0.88f - x * x));
        b.box({0.012f, 0.004f, half * 2.0f}, {0.6f, 0.5f, 0.38f, 1}, engine::place({x, 0.2015f, 0}));
    }
    return b.build();
}

// The lawn reaches far enough that its edge lies on the horizon.
std::shared_ptr<const engine::Mesh> lawnMesh() {
    engine::MeshBuilder b("Showroom lawn");
    b.cylinder(400.0f, 0.02f, 48, {0.42f, 0.62f, 0.3f, 1}, engine::place({0, -0.01f, 0}));
    return b.build();
}

} // namespace

void ShowroomTurn::onDrag(engine::PointerEventData& event) {
    // Each turn starts from the current yaw, so a NaN let in here would stay in the rotation for
    // good.
    if (!std::isfinite(event.delta.x) || event.delta.x == 0.0f)
        return;
    // At the default rate 100 pixels turn the stage by 45 degrees.
    const float by = event.delta.x * degreesPerPixel;
    for (Object* o : {turntable.get(), farmers.get()})
        if (o != nullptr)
            o->transform().setLocalRotation(engine::quatAngleAxis(yawOf(*o) + by, engine::axis::up));
}

void ShowroomStage::lateUpdate() {
    const MainMenuManager* nav = mainMenuManager.get();
    if (nav == nullptr)
        return;
    const MenuNames menu = nav->GetCurrentMenuName();
    const bool shown = menu == MenuNames::MAIN_MENU || menu == MenuNames::FARMER_SELECTION_MENU;
    // The farmers' parent is switched, not the single holders, so which farmer is chosen survives
    // a visit to another menu.
    for (Object* o : {turntable.get(), farmers.get()})
        if (o != nullptr && o->activeSelf() != shown)
            o->setActive(shown);
}

void buildShowroom(World& world, MainMenuManager& nav, Object& dragArea, int farmerCount) {
    Object& root = world.createObject("Showroom");
    auto& store = root.addComponent<FarmersStore>();
    store.mainMenuManager = ref(nav);

    const Vec3 eye(0.0f, 1.3f, -6.2f);
    Object& cameraObject = world.createObject("ShowroomCamera", &root);
    cameraObject.setTag(std::string(engine::Camera::kMainCameraTag));
    cameraObject.transform().setPosition(eye);
    cameraObject.transform().setRotation(engine::quatLookRotation(Vec3(0.0f, 1.15f, 0.0f) - eye));
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.setBackgroundColor({0.62f, 0.8f, 0.95f, 1});
    camera.setFieldOfView(36.0f);
    store.cameraOrbit = ref(cameraObject);

    Object& sun = world.createObject("Sun", &root);
    sun.transform().setEulerAngles(Vec3(48.0f, 35.0f, 0.0f));
    sun.addComponent<engine::Light>(engine::LightType::Directional);
    world.createObject("Lawn", &root).addComponent<engine::MeshRenderer>().setMesh(lawnMesh());

    // Shared by the stage and the farmers, which are siblings: a drag adds the same angle to both,
    // so they stay aligned only if they start aligned.
    const engine::Quat facing = engine::quatAngleAxis(kFacingCamera, engine::axis::up);
    Object& stage = world.createObject("Stage", &root);
    stage.transform().setLocalRotation(facing);
    stage.addComponent<engine::MeshRenderer>().setMesh(stageMesh());
    // Framings of the orbit camera for the start menu and for farmer selection.
    world.createObject("Focus StartMenu", &root).transform().setPosition(eye);
    world.createObject("Focus FarmerSelection", &root).transform().setPosition(Vec3(0.0f, 1.3f, -3.0f));

    Object& farmers = world.createObject("Farmers", &root);
    farmers.transform().setLocalPosition(Vec3(0.0f, 0.2f, 0.0f));
    farmers.transform().setLocalRotation(facing);
    for (int i = 0; i < farmerCount; ++i) {
        Object& holder = world.createObject("Farmer" + std::to_string(i + 1), &farmers);
        // Looks are numbered from 1 and wrap round: with four of them, i = 4 gives 4 % 4 + 1, so
        // the fifth farmer looks like the first.
        const std::string look = "Farmer " + std::to_string(i % models::kFarmerCount + 1);
        if (Object* model = models::spawnModel(world, look, &holder)) {
            auto& pose = model->addComponent<models::FarmerPose>();
            pose.unscaledTime = true;
        }
        holder.setActive(false);
        // The holder is listed even when no model could be spawned for it, so that entry i is
        // farmer i + 1 in any case.
        store.farmerModels.push_back(ref(holder));
    }
    nav.garageVehicles = ref(store);

    // Sits on the root, which it does not switch, so that hiding the stage and the farmers does
    // not stop the component that has to show them again.
    auto& standing = root.addComponent<ShowroomStage>();
    standing.mainMenuManager = ref(nav);
    standing.turntable = ref(stage);
    standing.farmers = ref(farmers);

    auto& turn = dragArea.addComponent<ShowroomTurn>();
    turn.turntable = ref(stage);
    turn.farmers = ref(farmers);
}

} // namespace content
