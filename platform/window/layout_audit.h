#pragma once
// The layout audit: what a player would find wrong with the interface as it is laid out now,
// at the display's size. Controls off the screen or inside its safe margin, controls that
// overlap, texts that overflow their rectangles, and texts that read poorly: their contrast
// against the darkest or the lightest pixel beneath them, whichever is worse, below the
// ratio asked for (4.5:1). What lies beneath a text is read from a frame drawn without the
// texts when there is one, and worked out from the interface's own colours otherwise (the 3D
// view counting as one colour, its sky's).
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class FontLibrary;
class World;
struct ScreenImage;

struct LayoutAuditSettings {
    /// The safe margin: this fraction of the screen's shorter side, at least minMarginPixels.
    float marginFraction = 0.015f;
    float minMarginPixels = 8.0f;
    /// The contrast ratio a text needs against what lies beneath it.
    float minContrast = 4.5f;
    /// Controls may touch along this many pixels before they count as overlapping.
    float overlapPixels = 1.0f;
    /// What the 3D view shows where the interface does not cover it (the sky colour).
    Color viewColour{0.62f, 0.8f, 0.95f, 1.0f};
    /// The frame drawn with every text hidden, as large as the display; null: the colours are
    /// worked out from the interface itself.
    const ScreenImage* background = nullptr;
    /// The language tag texts are laid out for (UiSystem::textLanguage()).
    std::string language = {};
};

/// One line per finding ("off screen: Canvas/TopBar/BackButton ..."), in drawing order; empty
/// when the layout is fine. Lays the interface out first.
std::vector<std::string> auditLayout(World& world, FontLibrary& fonts, const LayoutAuditSettings& settings);

/// The safe margin in pixels for a screen of that size.
float layoutSafeMargin(int width, int height, const LayoutAuditSettings& settings);

} // namespace engine
