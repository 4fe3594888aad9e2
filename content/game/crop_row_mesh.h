#pragma once
#include <memory>

#include "platform/core/component.h"

namespace engine {
struct Mesh;
}

// Draws a row of a cuttable field's plants as one mesh (one draw call for the row), rebuilt
// when a plant of it is cut: the plants themselves carry only their colliders.
class CropRowMesh : public engine::Component {
public:
    /// One plant's look, standing on its origin.
    std::shared_ptr<const engine::Mesh> plant;

    void lateUpdate() override;

    /// Plants the mesh shows now.
    int Shown() const { return shown; }

private:
    void Rebuild(int standing);
    int shown = -1;
};
