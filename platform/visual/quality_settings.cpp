/*
 * Keeps a fixed table of presets and the level that selects one of them. The table index is the
 * level number, so lookups by number, by name and the level check all depend on its order. Changes
 * go through setLevel(), which also moves the revision that readers compare.
 */
#include "platform/visual/quality_settings.h"

#include <cassert>
#include <string>

#include "platform/core/world.h"

namespace engine {

namespace {

// The cheap levels give up shadows and resolution, which cost fill rate (a phone's weak
// point); multisampling comes last, as it multiplies the cost of every pixel of the view.
constexpr std::array<QualityPreset, QualitySettings::kLevelCount> kPresets{{
    {.name = "Very Low", .multisamples = 1, .renderScale = 0.7f},
    {.name = "Low", .multisamples = 1, .renderScale = 0.85f},
    {.name = "Medium Low",
     .shadows = true,
     .shadowMapSize = 512,
     .shadowTaps = 1,
     .shadowDistance = 40.0f,
     .multisamples = 1,
     .renderScale = 1.0f},
    {.name = "Medium",
     .shadows = true,
     .shadowMapSize = 1024,
     .shadowTaps = 4,
     .shadowDistance = 60.0f,
     .multisamples = 2,
     .renderScale = 1.0f},
    {.name = "High",
     .shadows = true,
     .shadowMapSize = 2048,
     .shadowTaps = 4,
     .shadowDistance = 80.0f,
     .multisamples = 2,
     .renderScale = 1.0f},
    {.name = "Ultra",
     .shadows = true,
     .shadowMapSize = 2048,
     .shadowTaps = 9,
     .shadowDistance = 100.0f,
     .multisamples = 4,
     .renderScale = 1.0f},
}};

} // namespace

const std::array<QualityPreset, QualitySettings::kLevelCount>& QualitySettings::presets() {
    return kPresets;
}

// The assertion disappears in builds with NDEBUG, so callers must keep to the range themselves.
const QualityPreset& QualitySettings::presetAt(int level) {
    assert(level >= 0 && level < kLevelCount && "quality level out of range");
    return kPresets[static_cast<std::size_t>(level)];
}

// The comparison is case-sensitive: "Low" gives 1, "low" gives nothing.
std::optional<int> QualitySettings::levelNamed(std::string_view name) {
    for (int i = 0; i < kLevelCount; ++i)
        if (kPresets[static_cast<std::size_t>(i)].name == name)
            return i;
    return std::nullopt;
}

bool QualitySettings::setLevel(int level) {
    if (level < 0 || level >= kLevelCount) {
        world().log().error("Quality level " + std::to_string(level) + " refused: the levels are 0 to " +
                            std::to_string(kLevelCount - 1));
        return false;
    }
    // Choosing the current level again succeeds but leaves the revision alone, so readers see no
    // false change.
    if (level != m_level) {
        // Set before the message is built, because preset() looks up the name through m_level.
        m_level = level;
        ++m_revision;
        world().log().info("Quality level " + std::to_string(level) + " (" + std::string(preset().name) +
                           ")");
    }
    return true;
}

} // namespace engine
