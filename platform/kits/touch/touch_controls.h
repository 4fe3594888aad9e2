#pragma once
// The touch controls of one world: where the kits find the joysticks, and the hit test that
// tells which on-screen control lies under a finger.
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/service.h"

namespace engine {

class Joystick;
class Object;
class RectTransform;

/// Reach it with world.service<TouchControls>(). Joysticks register themselves when they first
/// become active and leave when removed.
class TouchControls : public Service {
public:
    using Service::Service;

    void add(Joystick& joystick);
    void remove(Joystick& joystick);
    /// Registered joysticks, in the order they came (removed ones skipped).
    std::vector<Joystick*> joysticks() const;

private:
    std::vector<Ref<Joystick>> m_joysticks;
};

/// The screen point lies on `rect` and nothing of the interface is drawn over it there (the
/// topmost raycast target under the point is the rectangle's object or one of its children).
/// The layout must be current.
bool touchHits(World& world, const RectTransform& rect, Vec2 screen);

} // namespace engine
