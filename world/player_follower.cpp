#include "world/player_follower.h"

#include "level/player_spanwer.h"
#include "platform/core/object.h"
#include "world/world_hud.h"

void PlayerFollower::update() {
    PlayerSpanwer* spawner = worldhud::Spawner();
    if (engine::Object* player = spawner != nullptr ? spawner->currentPlayer.get() : nullptr)
        transform().setPosition(player->transform().position());
}
