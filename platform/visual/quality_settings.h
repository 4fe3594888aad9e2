#pragma once
// The graphics presets, numbered from 0 (cheapest) to 5 (finest): what each level costs the
// renderer (shadows, their map, multisampling, the 3D view's resolution). The window's
// renderer reads the current level every frame, so a change shows on the next frame.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/service.h"

namespace engine {

struct QualityPreset {
    /// "Very Low" ... "Ultra".
    std::string_view name;
    /// The sun casts shadows.
    bool shadows = false;
    /// Side of the square shadow map, pixels; 0 without shadows.
    int shadowMapSize = 0;
    /// Depth comparisons per shaded pixel that soften shadow edges (1: a hard edge, bilinear
    /// only; 4 or 9: a filtered edge).
    int shadowTaps = 0;
    /// How far from the camera shadows reach, world units.
    float shadowDistance = 0.0f;
    /// Samples per pixel of the 3D view; 1 is no multisampling. The renderer takes the most
    /// the context offers when that is fewer.
    int multisamples = 1;
    /// The 3D view's resolution as a fraction of the screen's (the interface always draws at
    /// full resolution); (0, 1].
    float renderScale = 1.0f;
};

/// Reach it with world.service<QualitySettings>(). Starts at kDefaultLevel.
class QualitySettings : public Service {
public:
    static constexpr int kLevelCount = 6;
    static constexpr int kDefaultLevel = 3;

    using Service::Service;

    /// Every preset, by level.
    static const std::array<QualityPreset, kLevelCount>& presets();
    /// The preset of a level; precondition: 0 <= level < kLevelCount.
    static const QualityPreset& presetAt(int level);
    /// The level of that name (exact, "Very Low" ... "Ultra"), or nothing.
    static std::optional<int> levelNamed(std::string_view name);

    int level() const { return m_level; }
    const QualityPreset& preset() const { return presetAt(m_level); }
    /// Applies a level from the next frame on. A level outside 0..5 is refused with an error
    /// in the log (false; the level stays).
    bool setLevel(int level);
    /// Grows by one at every change of level, so readers can tell a change cheaply.
    std::uint64_t revision() const { return m_revision; }

private:
    int m_level = kDefaultLevel;
    std::uint64_t m_revision = 0;
};

} // namespace engine
