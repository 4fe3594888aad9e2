#pragma once
// On a player's minimap camera: the interface shows what the camera draws, by a sprite of the
// camera's texture name that is the texture itself (the minimap's image takes the sprite of
// that name when it is given the camera).
#include "platform/core/component.h"

class MinimapPicture : public engine::Component {
public:
    void awake() override;
};
