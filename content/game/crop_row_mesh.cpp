/*
 * Counts the row's active plants on each late update and merges them into one mesh when that count
 * differs from the last one built.
 */
#include "content/game/crop_row_mesh.h"

#include "platform/core/world.h"
#include "platform/visual/mesh_builder.h"
#include "platform/visual/mesh_renderer.h"

void CropRowMesh::lateUpdate() {
    int standing = 0;
    for (const engine::Transform* child : transform().children())
        standing += child->object().activeSelf() ? 1 : 0;
    // shown starts at -1, which no count equals, so the first call rebuilds even for a row without
    // plants.
    if (standing != shown)
        Rebuild(standing);
}

void CropRowMesh::Rebuild(int standing) {
    shown = standing;
    auto* renderer = getComponent<engine::MeshRenderer>();
    if (renderer == nullptr || !plant)
        return;
    engine::MeshBuilder row("Crop row");
    for (const engine::Transform* child : transform().children())
        if (child->object().activeSelf())
            row.append(*plant, engine::place(child->localPosition(), child->localEulerAngles()));
    // With nothing left to draw, only the renderer is switched off; a later rebuild with plants
    // enables it again.
    if (row.empty()) {
        renderer->setEnabled(false);
        return;
    }
    renderer->setEnabled(true);
    renderer->setMesh(row.build());
}
