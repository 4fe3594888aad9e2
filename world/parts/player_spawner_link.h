#pragma once
// The level's player spawner as the parts below the level reach it: the spawner lives in
// level/, which links this folder, so it fills this interface and registers itself.
#include "platform/core/component.h"
#include "platform/core/ref.h"

class PlayerSpawnerLink : public engine::Component {
public:
    /// The spawner of the running level scene; empty once its scene is gone.
    static inline engine::Ref<PlayerSpawnerLink> current;

    /// `camera` is the player's camera rig from now on (the spawner's currentCamera).
    virtual void RegisterCurrentCamera(engine::Object& camera) = 0;
};
