#pragma once
// Easing curves: maps of elapsed fraction t in [0, 1] to progress, 0 at t = 0 and 1 at t = 1.
#include <functional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};

/// How far back the Back curves swing before (or past the end after) moving.
inline constexpr float kDefaultOvershoot = 1.70158f;

struct EaseSettings {
    Ease ease = Ease::OutQuad;
    /// Back curves: how far they swing past the ends.
    float overshoot = kDefaultOvershoot;
    /// Elastic curves: the height of the swings, at least 1 (smaller values count as 1).
    float amplitude = 1.0f;
    /// Elastic curves: the period of the swings as a fraction of the tween; 0 picks the
    /// curve's own (0.3, or 0.45 for in-out).
    float period = 0.0f;
    /// When set, replaces `ease`: a curve authored by hand.
    std::function<float(float)> custom = {};
};

/// Progress at `t` (clamped to [0, 1]) on the curve `ease`.
float evaluateEase(Ease ease, float t);
float evaluateEase(const EaseSettings& settings, float t);

/// "Linear", "InOutQuart" ... (the enumerator names); for content that names curves.
std::string_view easeName(Ease ease);
/// The curve of that name, or Ease::Count when there is none.
Ease easeFromName(std::string_view name);

} // namespace engine
