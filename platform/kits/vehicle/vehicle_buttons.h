#pragma once
// The on-screen driving controls of a vehicle, in three schemes with a few layouts each.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/input.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/kits/vehicle/car_controller.h"

namespace engine {

/// How the player steers: arrow buttons, a steering wheel turned with a finger, or by tilting
/// the phone (keys and the arrow buttons' keys steer where there is no tilt sensor). The pedals
/// are buttons in every scheme. Game code maps its own setting to it.
enum class DrivingScheme { Buttons = 0, SteeringWheel = 1, Tilt = 2 };

/// Sits on the HUD's vehicle control set. Its controls are children of its object (found by
/// name: "Left", "Right", "Throttle", "Brake", "Handbrake", "SteeringWheel", and the optional
/// "HarvesterControl"); createVehicleControls makes them. Each frame it reads the fingers
/// (several at once: steering and throttle together) and, while no finger does, the keys, and
/// hands the result to the vehicle it drives.
///
/// A button is pressed while a finger is on it. The steering wheel follows the finger that took
/// it round (up to maxWheelTurn each way) and turns back when let go.
class VehicleButtons : public Component {
public:
    /// The harvester's cutter button (hidden unless game code shows it); its first child is
    /// the hint. The child named "HarvesterControl" unless set.
    Ref<Object> HarvesterControl;
    /// Degrees the steering wheel turns for full lock.
    float maxWheelTurn = 135.0f;
    /// Degrees/s it turns back when let go.
    float wheelReturnSpeed = 400.0f;
    /// Degrees of tilt for full lock.
    float maxTilt = 30.0f;

    /// The scheme and its layout; a layout index outside [0, layoutCount(scheme)) is refused
    /// with an error in the log and layout 0 used.
    void setScheme(DrivingScheme scheme, int layoutIndex);
    DrivingScheme scheme() const { return m_scheme; }
    int layoutIndex() const { return m_layout; }
    static int layoutCount(DrivingScheme scheme);

    /// Every control gives input again and is shown in its own colours.
    void enableAll();
    /// Every control gives no input and is shown greyed (the vehicle's keys give none either).
    void disableAll();
    bool allEnabled() const { return m_enabled; }

    /// The vehicle these controls drive; the first CarController found unless set.
    void setCar(CarController* car);
    CarController* car() const;

    /// What the controls give now.
    const DrivingInput& input() const { return m_input; }
    /// Degrees the steering wheel is turned (positive clockwise).
    float wheelTurn() const { return m_wheelTurn; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    /// The control of that name ("Left", "Right", "Throttle", "Brake", "Handbrake",
    /// "SteeringWheel"), or null.
    Object* control(std::string_view name) const;

private:
    enum Control { Left, Right, Throttle, Brake, Handbrake, Wheel, ControlCount };
    void findControls();
    void applyLayout();
    void showEnabled();
    bool pressed(Control c, const std::vector<Touch>& contacts) const;
    void turnWheel(const std::vector<Touch>& contacts, float dt);
    Ref<Object> m_controls[ControlCount];
    bool m_pressed[ControlCount] = {};
    Ref<CarController> m_car;
    bool m_carSet = false;
    DrivingScheme m_scheme = DrivingScheme::Buttons;
    int m_layout = 0;
    bool m_enabled = true;
    DrivingInput m_input;
    float m_wheelTurn = 0.0f;
    int m_wheelTouch = -1000;
    float m_wheelLastAngle = 0.0f;
    std::vector<Touch> m_contacts; // reused each frame
    double m_nextSearch = 0.0;
};

/// Where one control of a layout sits in the control set (canvas units): hung from `anchor`
/// (a corner of the set, 0 to 1 across and up), its centre `offset` from that corner, `size`
/// across. For pictures of the layouts that match what a level shows.
struct VehicleControlPlace {
    /// "Left", "Right", "Throttle", "Brake", "Handbrake" or "SteeringWheel".
    std::string_view control;
    Vec2 anchor{0.0f};
    Vec2 offset{0.0f};
    Vec2 size{0.0f};
};
/// The controls that layout `layoutIndex` of `scheme` shows; empty for an index outside
/// [0, VehicleButtons::layoutCount(scheme)).
std::vector<VehicleControlPlace> vehicleControlLayout(DrivingScheme scheme, int layoutIndex);

/// The vehicle control set under `parent` (an interface object filling the screen): the
/// buttons of every scheme, the steering wheel, the handbrake, the hidden HarvesterControl with
/// its "Hint", and a VehicleDashboard; laid out for `scheme` and layout 0.
VehicleButtons& createVehicleControls(Object& parent, std::string name = "VehicleControls",
                                      DrivingScheme scheme = DrivingScheme::Buttons);

} // namespace engine
