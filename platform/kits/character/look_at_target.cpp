#include "platform/kits/character/look_at_target.h"

#include "platform/core/world.h"
#include "platform/kits/character/character_controller.h"

namespace engine {

void LookAtTarget::setTarget(Vec3 point) {
    m_point = point;
    m_target.reset();
}

void LookAtTarget::setTarget(Object* target) {
    m_target = target != nullptr ? Ref<Object>(target) : Ref<Object>();
    m_point.reset();
}

void LookAtTarget::clearTarget() {
    m_point.reset();
    m_target.reset();
}

bool LookAtTarget::hasTarget() const {
    return targetPoint().has_value();
}

std::optional<Vec3> LookAtTarget::targetPoint() const {
    if (const Object* t = m_target.get())
        return t->transform().position();
    return m_point;
}

void LookAtTarget::onDisable() {
    if (auto* c = getComponent<CharacterController>())
        c->setFacing(std::nullopt);
}

void LookAtTarget::lateUpdate() {}

} // namespace engine
