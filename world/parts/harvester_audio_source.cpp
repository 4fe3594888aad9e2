/*
 * Looks up the child that holds the harvester's sounds at each enable and keeps a reference to it.
 */
#include "world/parts/harvester_audio_source.h"

#include <string>

#include "platform/core/world.h"

void HarvesterAudioSource::onEnable() {
    FindAudioSource();
}

void HarvesterAudioSource::FindAudioSource() {
    engine::Transform* child = transform().find(kChildName);
    // Assigned even when the search fails, so a reference from an earlier enable does not linger.
    allAudioSource = child != nullptr ? engine::Ref<engine::Object>(&child->object()) : nullptr;
    if (child == nullptr)
        world().log().error("HarvesterAudioSource on \"" + object().path() + "\" has no child \"" +
                            std::string(kChildName) + "\"");
}
