/*
 * Builds a way of watching drones into a world, then runs it from two components on one object.
 * addSimView makes or reuses the cameras, creates the canvas and wires the references; from then
 * on simViewControls acts on keys and simViewPanel rewrites its text on each update. The drone
 * being followed is shared state: the controls keep its index, and the panel asks followed() for
 * it instead of holding a copy. The orbit and lookAt cameras do hold their own target, so
 * followNext() has to update them.
 */
#include "content/sim/sim_view.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/visual/camera.h"
#include "sim/camera_behaviour.h"
#include "sim/drone_movement_controller.h"
#include "sim/look_at.h"

using engine::Object;
using engine::Vec3;

void simViewControls::update() {
    const engine::Input& in = world().input();
    engine::Time& t = world().time();
    // Four presses take a scale of 1 to 16, and a fifth leaves it there because min(16, 32) is 16.
    // Powers of two are exact in a float, so four presses of Minus lead back to exactly 1.
    if (in.getKeyDown(engine::Key::Plus))
        t.setTimeScale(std::min(kFastest, t.timeScale() * 2.0f));
    if (in.getKeyDown(engine::Key::Minus))
        t.setTimeScale(std::max(kSlowest, t.timeScale() * 0.5f));
    if (in.getKeyDown(engine::Key::Tab))
        followNext();
    if (in.getKeyDown(engine::Key::V))
        nextCamera();
}

engine::Object* simViewControls::followed() const {
    if (drones.empty())
        return nullptr;
    // The modulo keeps the index inside the list even if the list has shrunk: index 4 with 3
    // drones gives drone 1. The result can still be null when the reference is empty, so callers
    // check it.
    return drones[static_cast<std::size_t>(followedIndex) % drones.size()].get();
}

void simViewControls::followNext() {
    if (drones.empty())
        return;
    followedIndex = (followedIndex + 1) % static_cast<int>(drones.size());
    if (cameraBehaviour* o = orbit.get())
        o->followThis = drones[static_cast<std::size_t>(followedIndex)];
    // Cameras that are switched off are retargeted too, so the one V turns to next already has the
    // current drone as its target.
    for (const auto& c : cameras)
        if (Object* camera = c.get())
            if (lookAt* l = camera->getComponent<lookAt>())
                l->target = drones[static_cast<std::size_t>(followedIndex)];
}

void simViewControls::nextCamera() {
    if (cameras.empty())
        return;
    // With three cameras the index runs 0, 1, 2, 0. The loop then visits the whole list, so the
    // newly chosen camera goes on and the rest go off in one pass.
    cameraIndex = (cameraIndex + 1) % static_cast<int>(cameras.size());
    for (std::size_t k = 0; k < cameras.size(); ++k)
        if (Object* camera = cameras[k].get())
            if (engine::Camera* c = camera->getComponent<engine::Camera>())
                c->setEnabled(static_cast<int>(k) == cameraIndex);
}

void simViewPanel::update() {
    const simViewControls* c = controls.get();
    const Object* drone = c != nullptr ? c->followed() : nullptr;
    if (drone != nullptr) {
        const Vec3 here = drone->transform().position();
        const float dt = time().deltaTime();
        // Speed is the distance moved since the last update over the frame time: 0.5 units in 0.02
        // s gives 25. The first update has no earlier position, and a zero frame time would divide
        // by zero, so both leave m_speed as it was.
        if (m_hasLast && dt > 0.0f)
            m_speed = glm::length(here - m_last) / dt;
        m_last = here;
        m_hasLast = true;
    }
    if (engine::Text* t = text.get())
        t->setText(describe());
}

std::string simViewPanel::describe() const {
    const simViewControls* c = controls.get();
    const Object* drone = c != nullptr ? c->followed() : nullptr;
    if (drone == nullptr)
        return "No drone";
    const Vec3 here = drone->transform().position();
    // The index counts from 0 but is shown from 1. The g format drops trailing zeros, giving x16
    // and x0.0625.
    std::string out = fmt::format("Drone {} of {}   t {:.1f} s   time x{:g}\n", c->followedIndex + 1,
                                  c->drones.size(), world().time().time(), world().time().timeScale());
    out += fmt::format("height {:.2f}   speed {:.2f}", here.y, m_speed);
    if (const droneMovementController* dmc = drone->getComponent<droneMovementController>()) {
        out += fmt::format("   route error {:.2f}\n", glm::length(here - dmc->getRoutePos()));
        // An empty rotor reference reads as 0 power, so the line keeps its four figures.
        auto power = [](const engine::Ref<rotor>& r) { return r ? r->getPower() : 0.0f; };
        out += fmt::format("rotors  V1 {:.2f}  V2 {:.2f}  O1 {:.2f}  O2 {:.2f}", power(dmc->helixV1),
                           power(dmc->helixV2), power(dmc->helixO1), power(dmc->helixO2));
    }
    // Neither the height text nor the rotor line ends in a newline, so the help brings its own.
    if (!help.empty())
        out += "\n" + help;
    return out;
}

SimView addSimView(engine::World& world, const SimViewSetup& setup) {
    SimView view;
    engine::World::BuildScope scope(world);
    Object* firstDrone = setup.drones.empty() ? nullptr : setup.drones.front().get();

    engine::Camera* main = engine::Camera::main(world);
    Object* orbitCamera = main != nullptr ? &main->object() : nullptr;
    if (orbitCamera == nullptr) {
        orbitCamera = &world.createObject("Main Camera");
        orbitCamera->setTag(std::string(engine::Camera::kMainCameraTag));
        orbitCamera->addComponent<engine::Camera>();
    }
    // A cameraBehaviour already in the scene keeps its angle; only a new one gets the starting
    // angle. The radius is overwritten in both cases.
    cameraBehaviour* orbit = orbitCamera->getComponent<cameraBehaviour>();
    if (orbit == nullptr) {
        orbit = &orbitCamera->addComponent<cameraBehaviour>();
        orbit->angle = -engine::kPi / 2;
    }
    orbit->radius = setup.orbitRadius;
    if (firstDrone != nullptr)
        orbit->followThis = engine::Ref<Object>(*firstDrone);
    view.orbitCamera = engine::Ref<Object>(*orbitCamera);

    Object& fixed = world.createObject("Fixed Views");
    fixed.addComponent<engine::Camera>().setEnabled(false);
    lookAt& look = fixed.addComponent<lookAt>();
    look.positions = setup.fixedViews;
    if (firstDrone != nullptr)
        look.target = engine::Ref<Object>(*firstDrone);
    view.fixedCamera = engine::Ref<Object>(fixed);

    Object& holder = world.createObject("Sim View");
    simViewControls& controls = holder.addComponent<simViewControls>();
    controls.drones = setup.drones;
    controls.orbit = engine::Ref<cameraBehaviour>(*orbit);
    // This order is the order V steps through. The orbit camera must come first, because
    // cameraIndex starts at 0 and the others are switched off here.
    controls.cameras = {view.orbitCamera, view.fixedCamera};
    for (const auto& extra : setup.extraCameras) {
        if (Object* o = extra.get())
            if (engine::Camera* c = o->getComponent<engine::Camera>())
                c->setEnabled(false);
        controls.cameras.push_back(extra);
    }
    view.controls = engine::Ref<simViewControls>(controls);

    Object& canvas = engine::createCanvas(world, "Sim View Canvas");
    Object& box = engine::createUiObject(canvas, "Panel",
                                         engine::RectSpec{.anchorMin = {0.0f, 1.0f},
                                                          .anchorMax = {0.0f, 1.0f},
                                                          .pivot = {0.0f, 1.0f},
                                                          .anchoredPosition = {12.0f, -12.0f},
                                                          .sizeDelta = {600.0f, 0.0f}});
    engine::Image& back = box.addComponent<engine::Image>();
    back.setColor({0.0f, 0.0f, 0.0f, 0.55f});
    back.setRaycastTarget(false);
    // Three lines of figures and the lines of help, at 17 units each.
    const int lines =
        3 + (setup.help.empty()
                 ? 0
                 : 1 + static_cast<int>(std::count(setup.help.begin(), setup.help.end(), '\n')));
    box.getComponent<engine::RectTransform>()->setSizeDelta(
        {600.0f, 16.0f + 21.0f * static_cast<float>(lines)});
    Object& label = engine::createUiObject(box, "Figures", engine::RectSpec::stretch(8.0f));
    engine::Text& text = label.addComponent<engine::Text>();
    text.setFontSize(17);
    text.setAlignment(engine::TextAnchor::UpperLeft);
    text.setRichText(false);
    simViewPanel& panel = holder.addComponent<simViewPanel>();
    panel.controls = view.controls;
    panel.text = engine::Ref<engine::Text>(text);
    panel.help = setup.help;
    view.panel = engine::Ref<simViewPanel>(panel);
    return view;
}
