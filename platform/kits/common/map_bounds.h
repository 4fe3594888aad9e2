#pragma once
// The part of a level the player may be in. Vehicles and drones that leave it are brought back
// to the last place where they stood on the ground inside it.
#include <optional>

#include "platform/core/component.h"
#include "platform/physics/collider.h"

namespace engine {

/// Put one in a level scene (or set the bounds on each player kit directly).
class MapBounds : public Component {
public:
    /// World units; the player's kit is brought back once its position leaves this box.
    Bounds bounds{Vec3{0.0f}, Vec3{500.0f, 200.0f, 500.0f}};

    /// The bounds of the first active MapBounds in the world, if any.
    static std::optional<Bounds> find(World& world);
};

} // namespace engine
