#pragma once
// The names under which a game registers its interface skin (rounded, shadowed sprites with
// borders), so that widgets built by the engine's own kits wear the same skin as the game's
// screens; and the contrast arithmetic that keeps texts readable on what they lie on.
#include <string_view>

#include "platform/core/math.h"

namespace engine {

class Image;
class Text;

namespace skin_sprite {
inline constexpr std::string_view kButton = "skin/button";
inline constexpr std::string_view kPanel = "skin/panel";
inline constexpr std::string_view kWindow = "skin/window";
inline constexpr std::string_view kPill = "skin/pill";
inline constexpr std::string_view kRound = "skin/round";
inline constexpr std::string_view kFrame = "skin/frame";
inline constexpr std::string_view kTrack = "skin/track";
} // namespace skin_sprite

/// Dark text for light backgrounds.
inline constexpr Color kSkinDarkText{0.24f, 0.15f, 0.05f, 1.0f};
inline constexpr Color kSkinLightText{1.0f, 1.0f, 1.0f, 1.0f};

/// Relative luminance of an sRGB colour (0 black .. 1 white), as the contrast ratio takes it.
float relativeLuminance(Color color);
/// The contrast ratio of two opaque colours, 1 (none) to 21 (black on white).
float contrastRatio(Color a, Color b);
/// Dark or white text, whichever reads better on `background`.
Color readableTextOn(Color background);

/// Draws `image` with the skin's sprite `name`, sliced, when the image's world has it; a
/// world without the skin (tests, tools) keeps the plain box. True when the skin was there.
bool applySkinSprite(Image& image, std::string_view name);

/// Gives a button the skin's feel: its sliced sprite, a press that shrinks and springs back,
/// grey and dim while it is not interactable, and its label (if any, a Text below it) bold
/// in the colour that reads on the button.
void skinButton(Image& buttonImage);

} // namespace engine
