#pragma once
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class DroneMovement;
class Object;
class World;

enum class DroneView { Follow, FirstPerson };

/// The drone's camera: set up once, then viewStep() and zoomStep() every physics step and
/// pickDrone() every frame (the game's DroneCamera component calls them). Follow view keeps the
/// camera behind and above the drone at the zoom distance, looking at it; first-person view
/// puts it at the drone's nose looking along its heading. Zoom follows a pinch of two fingers
/// and the Plus and Minus keys; V switches the view.
class DroneCameraScript {
public:
    /// `camera`: the object that carries the Camera.
    explicit DroneCameraScript(Object& camera);

    float minZoom = 2.0f;   ///< closest follow distance, units
    float maxZoom = 15.0f;  ///< furthest
    float zoomSpeed = 8.0f; ///< units/s with a zoom key held
    /// Units of distance per pixel of pinch.
    float pinchZoomPerPixel = 0.02f;
    float followHeight = 0.35f; ///< of the height above the drone, as a fraction of the distance
    float followSharpness = 6.0f;
    Vec3 firstPersonOffset{0.0f, 0.0f, 0.4f}; ///< in the drone's frame

    /// Finds the drone (or takes the one given), places the camera behind it.
    void setUp(DroneMovement* drone = nullptr);
    void viewStep();
    void zoomStep();
    /// Seeks the drone when it has none (or lost it) and switches the view on V; true when it
    /// has one.
    bool pickDrone();

    DroneMovement* drone() const;
    DroneView view() const { return m_view; }
    void setView(DroneView view) { m_view = view; }
    float zoom() const { return m_zoom; }
    void setZoom(float distance);

private:
    Ref<Object> m_camera;
    Ref<DroneMovement> m_drone;
    DroneView m_view = DroneView::Follow;
    float m_zoom = 6.0f;
    float m_pinchDistance = 0.0f;
    bool m_pinching = false;
    bool m_placed = false;
};

} // namespace engine
