/*
 * Ties the navigation mesh to this component's active state: enabling queues a build, disabling
 * discards the mesh.
 */
#include "platform/navigation/nav_mesh_surface.h"

#include "platform/core/world.h"

namespace engine {

void NavMeshSurface::onEnable() {
    world().service<NavigationWorld>().requestBuild(settings);
}

void NavMeshSurface::onDisable() {
    if (NavigationWorld* nav = world().findService<NavigationWorld>())
        nav->clear();
}

} // namespace engine
