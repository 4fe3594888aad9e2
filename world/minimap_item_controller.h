#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

class NavmeshPathDraw;

// A route checkpoint: a trigger volume, also on the minimap, that shows the next checkpoint
// when reached and deactivates itself; by its role the last one ends the level, or brings the
// vehicle or drone to a stop for the scene to go on.
class MInimapItemController : public engine::Component {
public:
    enum class Waypoint { None = 0, LastWaypoint = 1, LastPointMinimapRoute = 2, LastPointNoGameOver = 3 };

    /// The checkpoint shown once this one is reached (optional).
    engine::Ref<engine::Object> nextWaypoint;
    /// Not used by the checkpoint's behaviour.
    engine::Ref<NavmeshPathDraw> navmeshPathDraw;
    Waypoint waypoint = Waypoint::None;

    void onTriggerEnter(engine::Collider& other) override;

    /// The spawner's call once the player exists; it has no effect.
    void NavmeshPath();
};
