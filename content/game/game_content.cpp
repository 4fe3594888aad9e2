#include "content/game/game_content.h"

#include "platform/core/world.h"

void registerGameScenes(engine::World& /*world*/) {
    // The scenes join here as they are authored.
}
