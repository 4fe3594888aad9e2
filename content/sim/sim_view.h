#pragma once
// Watching the simulation in a window: the viewing cameras (the orbit camera of
// cameraBehaviour, the preset positions of lookAt), a small panel with the followed drone's
// height, speed, route error and rotor powers, and the keys that change the time scale, the
// camera and the drone followed.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {
class Object;
class Text;
class World;
} // namespace engine
class cameraBehaviour;
class droneMovementController;

/// The keys of the view: + and - double and halve the time scale (1/16 to 16), V switches to
/// the next camera, Tab follows the next drone.
class simViewControls : public engine::Component {
public:
    static constexpr float kSlowest = 1.0f / 16.0f;
    static constexpr float kFastest = 16.0f;

    void update() override;

    /// Follows the next drone of `drones` (the orbit camera and the panel), back to the first
    /// after the last.
    void followNext();
    /// The next camera of `cameras` draws; the others stop.
    void nextCamera();
    engine::Object* followed() const;

    std::vector<engine::Ref<engine::Object>> drones;
    std::vector<engine::Ref<engine::Object>> cameras;
    engine::Ref<cameraBehaviour> orbit;
    int followedIndex = 0;
    int cameraIndex = 0;
};

/// Writes the followed drone's figures into its text every frame.
class simViewPanel : public engine::Component {
public:
    void update() override;
    /// The panel's text for the drone followed now.
    std::string describe() const;

    engine::Ref<simViewControls> controls;
    engine::Ref<engine::Text> text;
    /// A line of key help under the figures.
    std::string help;

private:
    engine::Vec3 m_last{0.0f};
    bool m_hasLast = false;
    float m_speed = 0.0f;
};

struct SimViewSetup {
    /// Drones to watch, the first followed at the start.
    std::vector<engine::Ref<engine::Object>> drones;
    /// Preset positions of the lookAt camera (it faces the followed drone).
    std::vector<engine::Vec3> fixedViews;
    /// Further cameras, switched to with V after the orbit and the fixed ones.
    std::vector<engine::Ref<engine::Object>> extraCameras;
    /// Distance of the orbit camera.
    float orbitRadius = 14.0f;
    std::string help;
};

struct SimView {
    engine::Ref<simViewControls> controls;
    engine::Ref<simViewPanel> panel;
    engine::Ref<engine::Object> orbitCamera;
    engine::Ref<engine::Object> fixedCamera;
};

/// Adds the view to `world`: the scene's main camera gets (or keeps) a cameraBehaviour on the
/// first drone (one is made when the scene has no main camera), a second camera holds lookAt
/// over `fixedViews` (off until V), and a canvas shows the panel in the top left corner.
SimView addSimView(engine::World& world, const SimViewSetup& setup);
