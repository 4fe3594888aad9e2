#pragma once
// The graphics quality as the settings and the record name it (Quality: Low, Medium, High),
// and the engine's quality level behind each (0, 3 and 5 of the renderer's presets 0 to 5).
#include <optional>

#include "state/enums.h"

namespace engine {
class World;
}

inline constexpr int kQualityLevelLow = 0;
inline constexpr int kQualityLevelMedium = 3;
inline constexpr int kQualityLevelHigh = 5;

/// The engine level of a record quality (anything outside the three as High, as the settings'
/// text does).
int EngineQualityLevel(Quality quality);
/// The record quality whose engine level is `level`; nullopt for the levels between.
std::optional<Quality> QualityOfEngineLevel(int level);

/// Applies an engine quality level (0 to 5) and logs "Quality level N".
void ApplyQualityLevel(engine::World& world, int level);
/// The engine quality level in force; -1 before any was applied (the engine's default).
int AppliedQualityLevel(engine::World& world);
