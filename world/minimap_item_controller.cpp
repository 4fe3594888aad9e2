/*
 * Advances a chain of checkpoints: when a farmer, vehicle or drone enters, the next checkpoint is
 * shown and this one deactivates itself. The role decides what else happens. LastWaypoint calls
 * Win() for all three kinds, LastPointNoGameOver halts a vehicle or drone without a win, and
 * LastPointMinimapRoute hides the route display for the farmer only.
 */
#include "world/minimap_item_controller.h"

#include "level/gameplay_menu_manager.h"
#include "level/hud_menu_manager.h"
#include "level/player_spanwer.h"
#include "platform/core/world.h"
#include "platform/kits/minimap/minimap_route.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "world/world_hud.h"

namespace {

// Nothing here lifts the constraints again, so whatever lets the body move later has to clear
// them. A body without a rigidbody is left as it is.
void Freeze(engine::Object& body) {
    if (auto* rb = body.getComponent<engine::Rigidbody>())
        rb->setConstraints(engine::RigidbodyConstraints::FreezeAll);
}

} // namespace

void MInimapItemController::onTriggerEnter(engine::Collider& other) {
    engine::Object& body = worldhud::BodyOf(other);
    const PlayerKind kind = PlayerBody::KindOf(body);
    HudMenuManager* hud = worldhud::Hud();
    if (kind == PlayerKind::Farmer) {
        if (waypoint == Waypoint::LastPointMinimapRoute)
            if (GameplayMenuManager* gameplay = worldhud::Gameplay())
                if (engine::MinimapRoute* route = gameplay->minimapRoute.get())
                    route->object().setActive(false);
        worldhud::SetShown(nextWaypoint, true);
        if (waypoint == Waypoint::LastWaypoint)
            worldhud::Win(3.0f);
        object().setActive(false);
    }
    if (kind == PlayerKind::Vehicle) {
        worldhud::SetShown(nextWaypoint, true);
        // Both roles halt the vehicle, and only LastWaypoint goes on to Win(). For the farmer
        // above, LastPointNoGameOver behaves like None.
        if (waypoint == Waypoint::LastWaypoint || waypoint == Waypoint::LastPointNoGameOver) {
            if (hud != nullptr)
                hud->ShowVehicleControl(false);
            if (auto* vehicle = body.getComponent<engine::CarController>())
                vehicle->stopEngine();
            // Holds the body in place through physics, whatever speed it arrived with, rather than
            // relying on the engine stop.
            Freeze(body);
            if (waypoint == Waypoint::LastWaypoint)
                worldhud::Win(3.0f);
        }
        object().setActive(false);
    }
    if (kind == PlayerKind::Drone) {
        world().log().info("DRONE");
        worldhud::SetShown(nextWaypoint, true);
        if (waypoint == Waypoint::LastWaypoint || waypoint == Waypoint::LastPointNoGameOver) {
            // The drone branch hides the third-person controls, not the vehicle ones, and has no
            // engine to stop before the freeze.
            if (hud != nullptr)
                hud->ShowThirdPersonControl(false);
            Freeze(body);
            if (waypoint == Waypoint::LastWaypoint)
                worldhud::Win(3.0f);
        }
        object().setActive(false);
    }
}

void MInimapItemController::NavmeshPath() {}
