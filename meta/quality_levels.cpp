/*
 * Translates between the record's three qualities and the engine levels behind them, and applies a
 * level to a world. ApplyQualityLevel keeps the level in a service of that world, which is what
 * AppliedQualityLevel reports.
 */
#include "meta/quality_levels.h"

#include <optional>

#include "platform/core/service.h"
#include "platform/core/world.h"
#include "platform/visual/quality_settings.h"

namespace {
// The level applied through the settings (-1 before any): the renderer's presets follow it.
class QualityLevelSetting : public engine::Service {
public:
    using Service::Service;
    int level = -1;
};
} // namespace

int EngineQualityLevel(Quality quality) {
    switch (quality) {
    case Quality::Low:
        return kQualityLevelLow;
    case Quality::Medium:
        return kQualityLevelMedium;
    default:
        return kQualityLevelHigh;
    }
}

std::optional<Quality> QualityOfEngineLevel(int level) {
    if (level == kQualityLevelLow)
        return Quality::Low;
    if (level == kQualityLevelMedium)
        return Quality::Medium;
    if (level == kQualityLevelHigh)
        return Quality::High;
    // Level 4, for example, ends here, so callers have to handle an empty result.
    return std::nullopt;
}

void ApplyQualityLevel(engine::World& world, int level) {
    // AppliedQualityLevel reads this copy, so a level set directly on QualitySettings would not
    // show there.
    world.service<QualityLevelSetting>().level = level;
    world.service<engine::QualitySettings>().setLevel(level);
    world.log().info("Quality level " + std::to_string(level));
}

int AppliedQualityLevel(engine::World& world) {
    return world.service<QualityLevelSetting>().level;
}
