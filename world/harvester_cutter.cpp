/*
 * Cuts crops by deactivating the crop-tagged objects that enter the cutter's trigger, answering
 * with a burst of dust and a sound that is stopped by a delayed call.
 */
#include "world/harvester_cutter.h"

#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/visual/particle_system.h"
#include "world/crop_collection.h"

void HarvesterCutter::awake() {
    // Solid colliders on the same object keep their setting; only the triggers are changed.
    for (engine::Collider* c : object().getComponents<engine::Collider>())
        if (c->isTrigger())
            c->setTriggerPerCollider(true);
}

void HarvesterCutter::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(CropCollection::kCropsTag))
        return;
    other.object().setActive(false);
    if (engine::Object* dust = dustParticle.get())
        if (auto* particles = dust->getComponent<engine::ParticleSystem>())
            particles->play();
    auto* audio = getComponent<engine::AudioSource>();
    // Plants cut while the sound is running neither restart it nor schedule another stop, so a
    // dense row does not make it stutter.
    if (audio != nullptr && !audio->isPlaying() && audio->clip()) {
        isSoundPlaying = true;
        audio->play();
        invoke<&HarvesterCutter::DisableAudio>(5.0f);
        isSoundPlaying = false;
    }
}

void HarvesterCutter::DisableAudio() {
    if (auto* audio = getComponent<engine::AudioSource>())
        audio->stop();
}
