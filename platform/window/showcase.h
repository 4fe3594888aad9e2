#pragma once
// A scene with one of every kind of thing the window draws: lit primitives with colours and
// emission, a point light, a line, particles, and an interface of panels, texts in rich-text
// colours, buttons (normal and disabled), a switch, a slider and a scroll view. For the
// window's tests and benchmarks, and for looking at the renderer.
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class Object;
class World;
struct Sprite;

struct Showcase {
    Ref<Object> camera;
    Ref<Object> cube;
    Ref<Object> canvas;
    Ref<Object> playButton;
    Ref<Object> disabledButton;
    Ref<Object> toggle;
    Ref<Object> slider;
    Ref<Object> scrollView;
    Ref<Object> title;
    /// Clicks of the play button so far.
    std::shared_ptr<int> clicks;
};

namespace showcase {
inline constexpr Color kBackground{0.13f, 0.27f, 0.18f, 1.0f};
inline constexpr Color kPlay{0.95f, 0.55f, 0.10f, 1.0f};
inline constexpr Color kDisabled{0.45f, 0.45f, 0.50f, 1.0f};
inline constexpr Color kCube{0.85f, 0.15f, 0.15f, 1.0f};
inline constexpr Color kScrollItem{0.20f, 0.45f, 0.85f, 1.0f};
} // namespace showcase

/// Builds the showcase into the world's current scene (it does not replace the scene).
Showcase buildShowcase(World& world);

/// A white rounded rectangle, antialiased, for tinted buttons and panels; `radius` in pixels.
std::shared_ptr<const Sprite> makeRoundedSprite(World& world, const std::string& name, int width, int height,
                                                float radius);

} // namespace engine
