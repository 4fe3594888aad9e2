#pragma once
// The game's interface skin: rounded panels and buttons with a soft shadow and a gentle
// gradient (sliced sprites with real borders), and an icon for every button that means
// something, all drawn from vector shapes at start. Sprites are white where they are meant to
// be tinted by an image's colour; icons carry their own colours.
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/ui/ui_skin.h"

namespace engine {
class World;
struct Sprite;
} // namespace engine

namespace skin {

// Sprites, by name in the world's Sprites.
inline const std::string kButton{engine::skin_sprite::kButton};
inline const std::string kPanel{engine::skin_sprite::kPanel};
inline const std::string kWindow{engine::skin_sprite::kWindow};
inline const std::string kPill{engine::skin_sprite::kPill};
inline const std::string kRound{engine::skin_sprite::kRound};
inline const std::string kFrame{engine::skin_sprite::kFrame};
inline const std::string kTrack{engine::skin_sprite::kTrack};

enum class Icon {
    Coin,
    Gift,
    Calendar,
    Wheel,
    Share,
    Star,
    Gear,
    Back,
    Play,
    Lock,
    Farmer,
    Store,
    Close,
    Next,
    Previous,
    TurnPhone,
};
/// "icon/coin", "icon/gift" ...
std::string iconName(Icon icon);

// Colours, chosen so that every text reads on what it lies on (4.5:1 or better).
namespace colour {
/// The main action (Play, Select): a deep green under white text.
inline constexpr engine::Color primary{0.17f, 0.5f, 0.14f, 1.0f};
/// Other buttons: warm yellow under dark brown text.
inline constexpr engine::Color secondary{1.0f, 0.8f, 0.26f, 1.0f};
/// Buttons that take money or leave: a brick red under white text.
inline constexpr engine::Color warning{0.74f, 0.2f, 0.14f, 1.0f};
/// A locked or plain control: slate under white text.
inline constexpr engine::Color neutral{0.3f, 0.34f, 0.4f, 1.0f};
/// Windows and cards: cream under dark text.
inline constexpr engine::Color window{0.99f, 0.97f, 0.91f, 1.0f};
/// Plates behind texts over the 3D view.
inline constexpr engine::Color plate{0.08f, 0.14f, 0.08f, 0.72f};
inline constexpr engine::Color darkText = engine::kSkinDarkText;
inline constexpr engine::Color lightText = engine::kSkinLightText;
inline constexpr engine::Color dimmer{0.02f, 0.05f, 0.02f, 0.62f};
} // namespace colour

/// The text colour that reads on a button of that colour.
engine::Color textOn(engine::Color background);

/// A button's face of `size` canvas units in `colour` (drawn at the skin's detail), for images
/// that take their sprite's own size and colour (a white image colour): registered as `name`
/// (the sprite already there under that name when there is one, as for the two below).
std::shared_ptr<const engine::Sprite> buttonSprite(engine::World& world, const std::string& name,
                                                   engine::Vec2 size, engine::Color colour);

/// The lucky-spin wheel: `pieces` slices in light colours under dark text, round, with a rim.
std::shared_ptr<const engine::Sprite> wheelSprite(engine::World& world, const std::string& name, int pieces);
/// The wheel's pointer: a red arrow pointing down.
std::shared_ptr<const engine::Sprite> pointerSprite(engine::World& world, const std::string& name);

/// Draws and registers every sprite and icon above, unless they are there already.
void registerSkin(engine::World& world);

} // namespace skin
