#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class ParticleSystem;
}

// The farmer's tools, hidden until a task zone hands one out.
class TaskObjects : public engine::Component {
public:
    engine::Ref<engine::Object> seedBucket;
    engine::Ref<engine::Object> wateringCan;
    engine::Ref<engine::Object> sharpAxe;
    engine::Ref<engine::Object> watermelon;
    /// Not driven by code.
    engine::Ref<engine::ParticleSystem> seedParticle;
};
