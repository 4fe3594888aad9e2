#pragma once
#include <memory>

#include "platform/core/component.h"

namespace engine {
class Material;
}

// The ground of a task zone: one patch turns to the worked look per landed action, so the
// work shows without painting the ground.
class WorkedPatches : public engine::Component {
public:
    std::shared_ptr<engine::Material> worked;

    /// The next unworked patch (child, in order) turns to `worked`.
    void TurnNext();
    /// Every patch turns.
    void TurnAll();
    int Turned() const { return turned; }

private:
    int turned = 0;
};
