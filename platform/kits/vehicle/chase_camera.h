#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class CarController;

/// The vehicle camera rig (its object carries the Camera, tagged "MainCamera"): follows behind
/// and above the player's vehicle, swinging round smoothly as it turns, looking at a point
/// above it, and pulled in when something stands between the vehicle and the camera. The
/// vehicle is the one set, else the first CarController found (sought again while there is
/// none).
class ChaseCamera : public Component {
public:
    float distance = 7.0f;    ///< behind the vehicle, units
    float height = 2.8f;      ///< above its origin
    float lookHeight = 1.2f;  ///< of the point looked at
    float minDistance = 1.0f; ///< closest when pulled in by a wall
    float collisionRadius = 0.25f;
    /// How fast the camera catches up (1/s): it closes this fraction of the gap per second.
    float followSharpness = 5.0f;
    float turnSharpness = 3.0f;

    void setTarget(CarController* car);
    CarController* target() const;
    /// Places the camera behind the vehicle at once.
    void snap();

    void lateUpdate() override;

private:
    Ref<CarController> m_car;
    bool m_carSet = false;
    bool m_placed = false;
    float m_yaw = 0.0f;
    double m_nextSearch = 0.0;
};

} // namespace engine
