#pragma once
// Scene object that carries the navigation settings of its scene.
#include "platform/core/component.h"
#include "platform/navigation/navigation_world.h"

namespace engine {

/// Put one in a scene: when it becomes active, the scene's navigation mesh is built with its
/// settings (after the scene's objects are all in place); when it goes, the mesh goes with it.
class NavMeshSurface : public Component {
public:
    NavMeshSettings settings;

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
