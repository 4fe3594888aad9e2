#pragma once
// Pictures of what the Menu's choices stand for, drawn from vector shapes at start in the
// skin's style: each driving scheme and layout as a small phone screen with its controls where
// a level puts them, and the special offer's hostess.
#include <memory>
#include <string>

#include "platform/kits/vehicle/vehicle_buttons.h"

namespace engine {
class World;
struct Sprite;
} // namespace engine

namespace content {

/// How a layout's picture is framed: plainly, as the chosen scheme (a green frame) or as a
/// scheme not chosen (a grey frame, faded).
enum class LayoutLook { Plain, Chosen, NotChosen };

/// The picture of layout `layout` of `scheme` (the controls of
/// engine::vehicleControlLayout on a 16:9 screen), registered as
/// "menu/controls_<scheme>_<layout>[_chosen|_not_chosen]" unless it is there already. A layout
/// out of range shows an empty screen.
std::shared_ptr<const engine::Sprite> controlLayoutSprite(engine::World& world, engine::DrivingScheme scheme,
                                                          int layout, LayoutLook look = LayoutLook::Plain);

/// The special offer's hostess: a smiling woman in a sun hat on a round badge, registered as
/// "menu/hostess" unless it is there already.
std::shared_ptr<const engine::Sprite> hostessSprite(engine::World& world);

} // namespace content
