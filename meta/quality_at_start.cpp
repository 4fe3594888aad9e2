#include "meta/quality_at_start.h"

#include "meta/quality_levels.h"
#include "platform/core/world.h"
#include "state/player_data_controller.h"

void QualityAtStart::awake() {
    PlayerDataController* controller = PlayerDataController::instance.get();
    // A duplicate controller (the splash loaded again) removes itself: the quality is applied once.
    if (controller == nullptr || &controller->object() != &object())
        return;
    ApplyQualityLevel(world(), EngineQualityLevel(controller->playerData.quality));
}
