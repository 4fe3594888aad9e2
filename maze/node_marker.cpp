// The scene side of the exploration graph: a marker per node with a spoke to each of its
// first eight joined nodes, and the dead-node material once it retires.
#include "maze/maze_explorer.h"
#include "platform/core/world.h"
#include "platform/visual/line_renderer.h"
#include "platform/visual/mesh_renderer.h"

using engine::Vec3;

void mazeExplorer::Node::spawnMarker(const engine::Template& g) {
    engine::World* world = graph->world();
    if (world == nullptr || g.empty())
        return;
    engine::Object& marker = g.instantiate(*world, center, engine::quatIdentity());
    phisicalObject = marker.ref();
    engine::LineRenderer& line = marker.addComponent<engine::LineRenderer>();
    line.setUseWorldSpace(true);
    line.setPositionCount(kLineVertices);
    line.setStartWidth(0.35f);
    line.setEndWidth(0.0f);
    for (int v = 0; v < kLineVertices; ++v)
        line.setPosition(v, center);
    lr = &line;
}

void mazeExplorer::Node::drawJoin(int vertex, Vec3 to) {
    // Joins past the eighth have no vertex left and are not drawn.
    engine::LineRenderer* line = lr.get();
    if (line != nullptr && vertex < line->positionCount())
        line->setPosition(vertex, to);
}

void mazeExplorer::Node::showRetired() {
    engine::Object* marker = phisicalObject.get();
    if (marker == nullptr)
        return;
    if (auto* renderer = marker->getComponent<engine::MeshRenderer>())
        renderer->setSharedMaterial(deadNodeMaterial);
}

engine::LineRenderer* mazeExplorer::Node::line() const {
    return lr.get();
}
