#pragma once
// On-screen joysticks of the touch controls, and the keys that stand in for them.
#include <string>

#include "platform/core/component.h"
#include "platform/core/input.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"

namespace engine {

/// What a stick moves. The farmer walks by Move; the drone flies forward and sideways by Move
/// and climbs and turns by Lift.
enum class JoystickRole { Move, Lift };

/// The keys that give a role's axes, two for each direction (the second may be Key::None).
struct JoystickKeys {
    Key left = Key::None, right = Key::None, down = Key::None, up = Key::None;
    Key left2 = Key::None, right2 = Key::None, down2 = Key::None, up2 = Key::None;
};
/// Move: A/D/S/W and the arrows. Lift: J/L turn, K/I descend and climb.
JoystickKeys defaultJoystickKeys(JoystickRole role);
/// The keys' axes, each -1, 0 or 1, kept within the unit circle (a diagonal is not faster).
Vec2 keyAxes(const Input& input, const JoystickKeys& keys);

/// An on-screen stick: a finger (or the mouse) that goes down on its rectangle takes it; its
/// value is the finger's offset from the rectangle's centre over the stick's radius, within the
/// unit circle, with a dead zone. Several sticks work at once, one finger each. While no finger
/// holds it, its value is its keys' axes.
///
/// Its object is an interface rectangle (the base); a child "Handle" (or the object set as
/// handle) is moved to show where the stick points.
class Joystick : public Component {
public:
    JoystickRole role = JoystickRole::Move;
    JoystickKeys keys = defaultJoystickKeys(JoystickRole::Move);
    /// Canvas units the handle travels for a full push; 0: half the rectangle's smaller side.
    float radius = 0.0f;
    /// Pushes shorter than this fraction of the radius read as zero.
    float deadZone = 0.1f;
    /// The object moved with the finger; the child named "Handle" unless set.
    Ref<Object> handle;

    /// -1..1 on each axis, within the unit circle: right and up are positive.
    Vec2 value() const { return m_value; }
    /// A finger (or the mouse) holds the stick.
    bool held() const { return m_touch != kNoTouch; }

    void setRole(JoystickRole r);

    void awake() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

private:
    static constexpr int kNoTouch = -1000;
    void follow(const Touch& touch);
    void release();
    void showHandle();
    Vec2 m_value{0.0f};
    Vec2 m_shown{0.0f}; // where the handle points, before the dead zone
    int m_touch = kNoTouch;
};

/// The axes of a role: the value of its joystick where one exists (zero while that joystick is
/// hidden or disabled: hidden controls give no input), else its keys' axes.
Vec2 joystickAxes(World& world, JoystickRole role);
/// The role's joystick (the first one made), shown or not, or null.
Joystick* findJoystick(World& world, JoystickRole role);

/// A joystick under `parent`: a round base with a "Handle" child, in the rectangle `layout`.
Joystick& createJoystick(Object& parent, std::string name, const RectSpec& layout, JoystickRole role);

} // namespace engine
