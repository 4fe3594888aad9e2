#pragma once
// The touch controls of one world: where the kits find the joysticks, and the hit test that
// tells which on-screen control lies under a finger.
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/service.h"

namespace engine {

class Joystick;
enum class JoystickRole;
class Object;
class RectTransform;

/// Reach it with world.service<TouchControls>(). Joysticks register themselves when they first
/// become active and leave when removed; those never shown yet are found by a search of the
/// scene (once a second while a role has none).
class TouchControls : public Service {
public:
    using Service::Service;

    void add(Joystick& joystick);
    void remove(Joystick& joystick);
    /// Registered joysticks, in the order they came (removed ones skipped).
    std::vector<Joystick*> joysticks() const;
    /// The role's joystick, shown or not, or null.
    Joystick* find(JoystickRole role);

private:
    std::vector<Ref<Joystick>> m_joysticks;
    double m_nextSearch[2] = {0.0, 0.0};
};

/// The screen point lies on `rect` and nothing of the interface is drawn over it there (the
/// topmost raycast target under the point is the rectangle's object or one of its children).
/// The layout must be current.
bool touchHits(World& world, const RectTransform& rect, Vec2 screen);

} // namespace engine
