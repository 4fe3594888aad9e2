/*
 * Runs a task zone from entry to completion. An entering body is sorted by its player kind: the
 * farmer is handed a tool, the drone gets a load and its event. With counted attempts,
 * DeductActionTry() lowers actionTry and CheckRemainingAttampts() finishes the zone once it is
 * below zero; otherwise onTriggerStay() watches the zone's child 1. Both ways end in Complete(),
 * which takes the zone out of its TaskController's set and has the set checked.
 */
#include "world/task_to_do.h"

#include <string>

#include "level/gameplay_menu_manager.h"
#include "level/hud_menu_manager.h"
#include "level/player_spanwer.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/ui/slider.h"
#include "platform/visual/particle_system.h"
#include "world/parts/drone_objects.h"
#include "world/parts/task_objects.h"
#include "world/parts/third_person_control.h"
#include "world/task_controller.h"
#include "world/tool_particle_system.h"
#include "world/world_hud.h"

namespace {

engine::Slider* ProgressBar() {
    GameplayMenuManager* gameplay = worldhud::Gameplay();
    return gameplay != nullptr ? gameplay->progressBar.get() : nullptr;
}

} // namespace

void TaskToDo::start() {
    instance = engine::Ref<TaskToDo>(this);
    droneObjects = DroneObjects::instance;
    if (needProgressBar == NeedProgressBar::Yes) {
        if (engine::Slider* bar = ProgressBar()) {
            bar->object().setActive(true);
            bar->setValue(0.0f);
        }
        // Taken before any action lowers actionTry, because GetPercentage() divides by it: an
        // actionTry of 4 gives a total of 5.
        totalTry = static_cast<float>(actionTry + 1);
    }
}

DroneObjects* TaskToDo::Drone() {
    // The drone is spawned after the zones of its level start.
    if (!droneObjects)
        droneObjects = DroneObjects::instance;
    DroneObjects* drone = droneObjects.get();
    if (drone == nullptr)
        world().log().error("TaskToDo on \"" + object().path() + "\" found no drone's carried objects");
    return drone;
}

bool TaskToDo::IsLoadType() const {
    return taskType == TaskType::Seeding || taskType == TaskType::Tree || taskType == TaskType::Watermelon;
}

void TaskToDo::update() {
    // invokeEvent is set only between the drone's entry and exit in a zone that needs the button,
    // so the key does nothing here for the farmer. Each new press raises the event again.
    if (invokeEvent && world().input().getKeyDown(engine::Key::E))
        droneEvents.raise();
}

void TaskToDo::onTriggerEnter(engine::Collider& other) {
    engine::Object& body = worldhud::BodyOf(other);
    const PlayerKind kind = PlayerBody::KindOf(body);
    ThirdPersonControl* controls = worldhud::Controls();
    if (kind == PlayerKind::Farmer) {
        if (needActionButton == NeedActionButton::Yes && controls != nullptr)
            worldhud::SetShown(controls->actionButton, true);
        if (TaskObjects* tools = body.getComponentInChildren<TaskObjects>(true)) {
            // A recorded tool becomes playerObject, the one whose particles play when an action
            // lands and which is hidden at the end. The watermelon is shown without being
            // recorded, so playerObject keeps its earlier value.
            auto hand = [&](const engine::Ref<engine::Object>& tool, bool record) {
                worldhud::SetShown(tool, true);
                if (record)
                    playerObject = tool;
            };
            switch (taskType) {
            case TaskType::Seeding:
                hand(tools->seedBucket, true);
                break;
            case TaskType::Vaccine:
                hand(tools->wateringCan, true);
                break;
            case TaskType::Tree:
                hand(tools->sharpAxe, true);
                break;
            case TaskType::Watermelon:
                hand(tools->watermelon, false);
                break;
            default:
                break;
            }
        }
    }
    if (kind == PlayerKind::Drone) {
        // Without a button the drone's work starts on entry; with one, entry only arms update()
        // and shows the button.
        if (needActionButton == NeedActionButton::No) {
            droneEvents.raise();
        } else {
            invokeEvent = true;
            if (controls != nullptr)
                worldhud::SetShown(controls->actionButton, true);
        }
        if (IsLoadType())
            if (DroneObjects* drone = Drone())
                drone->BucketOn(1);
    }
}

void TaskToDo::onTriggerExit(engine::Collider& other) {
    // The farmer's exit changes nothing here: the tool handed out stays shown when he walks out of
    // the zone.
    if (worldhud::KindOf(other) != PlayerKind::Drone)
        return;
    invokeEvent = false;
    if (needActionButton == NeedActionButton::Yes)
        if (ThirdPersonControl* controls = worldhud::Controls())
            worldhud::SetShown(controls->actionButton, false);
    if (IsLoadType())
        if (DroneObjects* drone = Drone())
            drone->BucketOff();
}

void TaskToDo::onTriggerStay(engine::Collider& /*other*/) {
    // Child 1 stays inactive after the work is done, so without the `completed` test each further
    // call would complete the zone again.
    if (needAttampt != NeedAttampt::No || completed)
        return;
    // Children are numbered from 0, so child 1 needs at least two of them. This runs repeatedly
    // while a body is inside, hence the flag that limits the error to one log line.
    if (transform().childCount() < 2) {
        if (!missingChildReported)
            world().log().error("TaskToDo on \"" + object().path() +
                                "\" has no child 1 whose work would finish the zone");
        missingChildReported = true;
        return;
    }
    if (!transform().child(1).object().activeInHierarchy())
        Complete();
}

void TaskToDo::DeductActionTry() {
    actionTry -= 1;
    if (taskType == TaskType::Tree || taskType == TaskType::Vaccine || taskType == TaskType::Seeding)
        invoke<&TaskToDo::InvokeTreeParticle>(actionParticletime);
}

void TaskToDo::CheckRemainingAttampts() {
    // Zero still leaves one action: starting from 2, three actions give 1, 0 and -1, and only the
    // third gets past this test.
    if (actionTry >= 0)
        return;
    // Raised before Complete(), so listeners run while the zone is still in its set and
    // Completed() is still false.
    afterNoAttempt.raise();
    worldhud::SetShown(playerObject, false);
    Complete();
}

void TaskToDo::Complete() {
    // Set before the controller is told, so that anything the set's completion triggers already
    // sees this zone as done.
    completed = true;
    if (auto* box = getComponent<engine::BoxCollider>())
        box->setEnabled(false);
    TaskController* controller = taskController.get();
    if (controller == nullptr) {
        world().log().error("TaskToDo on \"" + object().path() + "\" belongs to no task set");
        return;
    }
    // The removal has to come first, or the check would still count this zone as open. The 4 is
    // the delay in seconds before the level end, should this zone complete the set.
    controller->RemoveTask(object());
    controller->CheckRemainingCrops(4);
}

void TaskToDo::InvokeTreeParticle() {
    // The bar is updated before the event, whose listeners may check the attempts and complete the
    // zone.
    GetPercentage();
    particleEvent.raise();
    if (engine::Object* tool = playerObject.get())
        if (ToolParticleSystem* effect = tool->getComponent<ToolParticleSystem>())
            if (engine::ParticleSystem* particle = effect->particle.get())
                particle->play();
}

void TaskToDo::InvokeVaccineParticle() {
    InvokeTreeParticle();
}

void TaskToDo::GetPercentage() {
    if (needProgressBar != NeedProgressBar::Yes)
        return;
    // With a total of 5, the first action leaves actionTry at 3, so the ratio is 4 / 5 = 0.8 and
    // the bar shows 0.2; after the fifth it is -1, the ratio 0 and the bar 1. The count is read
    // when the effect lands, not when the action is made.
    ratioTry = static_cast<float>(actionTry + 1) / totalTry;
    world().log().info("ratioTry: " + engine::formatFloat(ratioTry));
    if (engine::Slider* bar = ProgressBar())
        bar->setValue(1.0f - ratioTry);
}

void TaskToDo::DisableParticle() {
    worldhud::SetShown(playerObject, false);
}

void TaskToDo::DroneTask(int itemIndex) {
    if (DroneObjects* drone = Drone())
        drone->BucketOn(itemIndex);
}

void TaskToDo::ObjectsOff() {
    if (DroneObjects* drone = Drone())
        drone->BucketOff();
}

void TaskToDo::ControlsOff(float time) {
    if (ThirdPersonControl* controls = worldhud::Controls()) {
        worldhud::SetShown(controls->actionButton, false);
        worldhud::SetShown(controls->droneJoystickToggle, false);
        worldhud::SetShown(controls->joystickToggle, false);
    }
    if (DroneObjects* drone = Drone())
        drone->BucketOn(3);
    // TPS() brings back both joysticks and hides the drone's object; the action button stays
    // hidden.
    invoke<&TaskToDo::TPS>(time);
}

void TaskToDo::TPS() {
    if (ThirdPersonControl* controls = worldhud::Controls()) {
        worldhud::SetShown(controls->droneJoystickToggle, true);
        worldhud::SetShown(controls->joystickToggle, true);
    }
    if (DroneObjects* drone = Drone())
        drone->BucketOff();
}
