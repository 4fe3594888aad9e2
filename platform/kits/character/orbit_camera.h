#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

/// The farmer's camera rig (its object carries the Camera, tagged "MainCamera"): orbits a
/// pivot above the target at a distance, turned by dragging a finger (or the mouse) over the
/// screen where no control lies, and pulled in when something stands between the pivot and
/// the camera. The target is the first CharacterController's object unless set.
class OrbitCamera : public Component {
public:
    Ref<Object> target;
    /// Height of the pivot above the target's origin, units.
    float pivotHeight = 1.5f;
    float distance = 4.0f;
    /// Closest the camera comes when pulled in by a wall.
    float minDistance = 0.5f;
    /// Degrees; pitch is positive looking down.
    float yaw = 0.0f;
    float pitch = 15.0f;
    float minPitch = -30.0f;
    float maxPitch = 75.0f;
    /// Radius kept clear around the camera, units.
    float collisionRadius = 0.2f;
    /// Degrees turned per pixel dragged at sensitivity 1.
    float maxDragDegreesPerPixel = 0.6f;

    /// 0 to 1 (the game's camera sensitivity setting; values outside are clamped, NaN refused).
    /// Drag speed runs from a tenth of the maximum at 0 to the maximum at 1.
    void setSensitivity(float sensitivity);
    float sensitivity() const { return m_sensitivity; }
    float dragDegreesPerPixel() const;
    /// Places the camera behind the target at once.
    void snap();

    /// The distance the camera stands at now (pulled in by walls).
    float shownDistance() const { return m_shownDistance; }

    void lateUpdate() override;

private:
    Object* followed();
    void drag();
    void place();
    float m_sensitivity = 0.5f;
    int m_dragTouch = -1000;
    float m_shownDistance = 4.0f;
    double m_nextSearch = 0.0;
};

} // namespace engine
