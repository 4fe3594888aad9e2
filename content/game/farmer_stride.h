#pragma once
// On the farmer: the model's walk follows how fast the character controller moves it.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class CharacterController;
}
namespace models {
class FarmerPose;
}

class FarmerStride : public engine::Component {
public:
    void awake() override;
    void update() override;

private:
    engine::Ref<engine::CharacterController> m_controller;
    engine::Ref<models::FarmerPose> m_pose;
};
