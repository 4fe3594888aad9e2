#pragma once
// The farmer showroom in front of the main menu: each farmer of the models library standing on
// a small round stage, lit by a sun of its own, seen by the menu's main camera. A drag across
// the menu's drag area turns the stage with the farmer on it. Objects: Showroom (FarmersStore),
// Showroom/ShowroomCamera, Showroom/Sun, Showroom/Stage (the turntable), and the farmers as
// Showroom/Farmers/Farmer1 .. FarmerN (one shown at a time), which turn with the stage.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer_events.h"

class FarmersStore;
class MainMenuManager;

namespace engine {
class Object;
class World;
} // namespace engine

namespace content {

/// On the menu's drag area: a horizontal drag turns the showroom's turntable about its upright
/// axis (a drag to the right turns the farmer's front to the right). A tap does nothing: a
/// press becomes a drag only past the event system's drag threshold.
class ShowroomTurn : public engine::Component, public engine::DragHandler {
public:
    /// What turns: the objects whose yaw follows the drag.
    engine::Ref<engine::Object> turntable;
    engine::Ref<engine::Object> farmers;
    /// Degrees of turn per screen pixel of drag.
    float degreesPerPixel = 0.45f;

    void onDrag(engine::PointerEventData& event) override;
};

/// On the showroom: the stage and its farmer stand in front of the start menu and the farmer
/// selection only; the map and level selection screens have their pictures and texts where the
/// farmer would stand.
class ShowroomStage : public engine::Component {
public:
    engine::Ref<MainMenuManager> mainMenuManager;
    engine::Ref<engine::Object> turntable;
    engine::Ref<engine::Object> farmers;

    void lateUpdate() override;
};

/// Builds the showroom with `farmerCount` farmers (the library has four looks; more farmers
/// repeat them) and puts its store on `nav`. The turn goes on `dragArea`.
void buildShowroom(engine::World& world, MainMenuManager& nav, engine::Object& dragArea, int farmerCount);

} // namespace content
