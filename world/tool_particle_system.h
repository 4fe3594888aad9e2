#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class ParticleSystem;
}

// On each of the farmer's tools: the effect played when the farmer's action with it lands.
class ToolParticleSystem : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> particle;
};
