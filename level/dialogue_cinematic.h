#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

class HudMenuManager;

// On a dialogue's cut-scene object: the player's camera rig is hidden while it is shown.
class DialogueCinematic : public engine::Component {
public:
    void onEnable() override;
    void onDisable() override;

private:
    engine::Ref<HudMenuManager> hudMenu;
};
