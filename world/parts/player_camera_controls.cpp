/*
 * Hands its object to the current player spawner as the player's camera at awake; without a
 * spawner it logs an error and registers nothing.
 */
#include "world/parts/player_camera_controls.h"

#include "platform/core/world.h"
#include "world/parts/player_spawner_link.h"

void PlayerCameraControls::awake() {
    if (PlayerSpawnerLink* spawner = PlayerSpawnerLink::current.get())
        spawner->RegisterCurrentCamera(object());
    else
        world().log().error("PlayerCameraControls on \"" + object().path() +
                            "\" found no player spawner to register the camera with");
}
