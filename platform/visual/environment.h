#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

/// The sky, the ambient light and the fog of a scene: the renderer takes them from the first
/// active, enabled Environment it finds, or the defaults below when the scene has none.
/// Colours are as a painter picks them (sRGB); the renderer lights in linear space.
class Environment : public Component {
public:
    /// The sky straight up, at the horizon, and the haze below the horizon.
    Color skyZenith{0.30f, 0.52f, 0.84f, 1.0f};
    Color skyHorizon{0.80f, 0.88f, 0.95f, 1.0f};
    Color skyGround{0.62f, 0.68f, 0.62f, 1.0f};
    /// Hemisphere ambient: what a face turned up receives and what a face turned down does.
    Color ambientSky{0.62f, 0.70f, 0.82f, 1.0f};
    Color ambientGround{0.42f, 0.38f, 0.30f, 1.0f};
    /// Distance fog into the horizon colour, starting at fogStart and complete at fogEnd
    /// (world units from the camera); off when fogEnd is not above fogStart.
    float fogStart = 60.0f;
    float fogEnd = 400.0f;

    bool fog() const { return fogEnd > fogStart; }
};

} // namespace engine
