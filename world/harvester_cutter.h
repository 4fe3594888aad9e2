#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

// On the harvester's cutter, a trigger volume that is live while the cutter is switched on:
// every crop plant it touches is cut, with dust and the cutter's sound.
class HarvesterCutter : public engine::Component {
public:
    /// Carries the dust's particle system.
    engine::Ref<engine::Object> dustParticle;

    /// The cutter hears each plant on its own, not the field as a whole.
    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;

    /// Stops the cutter's sound.
    void DisableAudio();

private:
    bool isSoundPlaying = false;
};
