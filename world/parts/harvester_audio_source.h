#pragma once
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

// The harvester's own sounds: its child "All Audio Sources", which the pause menu's music
// switch shows and hides.
class HarvesterAudioSource : public engine::Component {
public:
    static constexpr std::string_view kChildName = "All Audio Sources";

    engine::Ref<engine::Object> allAudioSource;

    void onEnable() override;

    /// allAudioSource ← the child named "All Audio Sources" (empty, with an error, when none).
    void FindAudioSource();
};
