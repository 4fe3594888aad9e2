/*
 * Passes the character controller's ground speed to the farmer's pose on each update, through
 * references looked up once in awake.
 */
#include "content/game/farmer_stride.h"

#include "content/models/farmer_pose.h"
#include "platform/core/world.h"
#include "platform/kits/character/character_controller.h"

void FarmerStride::awake() {
    m_controller = engine::Ref<engine::CharacterController>(getComponent<engine::CharacterController>());
    m_pose = engine::Ref<models::FarmerPose>(getComponentInChildren<models::FarmerPose>(true));
}

void FarmerStride::update() {
    engine::CharacterController* controller = m_controller.get();
    models::FarmerPose* pose = m_pose.get();
    if (controller == nullptr || pose == nullptr)
        return;
    const engine::Vec3 v = controller->velocity();
    // Vertical speed is left out, so a fall does not quicken the walk: a velocity of (3, -10, 4)
    // gives 5.
    pose->speed = glm::length(engine::Vec2(v.x, v.z));
}
