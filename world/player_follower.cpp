/*
 * Copies the spawned player's position to this object on each update; while there is no spawner or
 * no player, the object stays where it is.
 */
#include "world/player_follower.h"

#include "level/player_spanwer.h"
#include "platform/core/object.h"
#include "world/world_hud.h"

void PlayerFollower::update() {
    PlayerSpanwer* spawner = worldhud::Spawner();
    engine::Object* player = spawner != nullptr ? spawner->currentPlayer.get() : nullptr;
    if (player == nullptr)
        return;
    engine::Vec3 at = player->transform().position();
    if (keepHeight)
        at.y = transform().position().y;
    transform().setPosition(at);
}
