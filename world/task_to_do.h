#pragma once
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "state/enums.h"

namespace engine {
class BoxCollider;
}
class DroneObjects;
class TaskController;

// A task zone: a trigger volume standing for one kind of work. It hands the farmer the tool of
// its work and counts the farmer's actions, or shows a load under the drone and raises its
// drone events; once its work is done it leaves its set for good.
class TaskToDo : public engine::Component {
public:
    enum class NeedProgressBar { No = 0, Yes = 1 };
    enum class NeedAttampt { No = 0, Yes = 1 };
    enum class NeedActionButton { No = 0, Yes = 1 };

    engine::Ref<TaskController> taskController;
    /// The zone that started last; empty once it is gone.
    static inline engine::Ref<TaskToDo> instance;
    NeedProgressBar needProgressBar = NeedProgressBar::No;
    /// Yes: done when the attempts run out. No: done when the zone's child number 1 is no
    /// longer active while a body is inside.
    NeedAttampt needAttampt = NeedAttampt::Yes;
    /// Attempts left before the last one: the zone takes actionTry + 1 actions.
    int actionTry = 0;
    /// Seconds between an action and its visible effect.
    float actionParticletime = 0.0f;
    engine::Event<> afterNoAttempt;
    /// Raised when an action's effect lands.
    engine::Event<> particleEvent;
    /// The drone's work in this zone: raised on entry, or on the action input.
    engine::Event<> droneEvents;
    TaskType taskType = TaskType::Seeding;
    /// The tool handed to the farmer on entry.
    engine::Ref<engine::Object> playerObject;
    /// The drone is inside a zone that waits for the action input.
    bool invokeEvent = false;
    NeedActionButton needActionButton = NeedActionButton::No;

    void start() override;
    /// The action input (E) while the drone waits inside.
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    /// Counts one action; seeding, vaccine and tree work show its effect actionParticletime
    /// seconds later.
    void DeductActionTry();
    /// Completes the zone once its attempts have run out.
    void CheckRemainingAttampts();
    /// An action's effect lands: the progress bar, particleEvent and the tool's particles.
    void InvokeTreeParticle();
    void InvokeVaccineParticle();
    /// Sets the progress bar to the share of actions done.
    void GetPercentage();
    /// Hides the tool handed out.
    void DisableParticle();
    /// Shows the drone's carried object number itemIndex.
    void DroneTask(int itemIndex);
    /// Hides all the drone's carried objects.
    void ObjectsOff();
    /// Hides the action button and both joysticks and shows the drone's object 3, for `time`
    /// seconds (then TPS()).
    void ControlsOff(float time);
    void TPS();

    /// The zone has left its set (its collider disabled).
    bool Completed() const { return completed; }
    float RatioTry() const { return ratioTry; }

private:
    DroneObjects* Drone();
    void Complete();
    bool IsLoadType() const;

    float totalTry = 1.0f;
    float ratioTry = 1.0f;
    engine::Ref<DroneObjects> droneObjects;
    engine::Ref<engine::Object> currentPlayer;
    bool completed = false;
    bool missingChildReported = false;
};
