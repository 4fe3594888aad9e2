/*
 * Turns a speed into limb angles. awake() looks up the four limbs once; update() then advances a
 * wrapped walk phase, eases the stride towards the speed and overwrites the limbs' angles.
 * Breathing is scaled by what the stride leaves over, so walk and idle blend without a switch.
 */
#include "content/models/farmer_pose.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/visual/model.h"

namespace models {

void FarmerPose::awake() {
    m_armL = engine::Ref<engine::Object>(engine::findModelPart(object(), "ArmL"));
    m_armR = engine::Ref<engine::Object>(engine::findModelPart(object(), "ArmR"));
    m_legL = engine::Ref<engine::Object>(engine::findModelPart(object(), "LegL"));
    m_legR = engine::Ref<engine::Object>(engine::findModelPart(object(), "LegR"));
}

void FarmerPose::update() {
    const float dt = unscaledTime ? world().time().unscaledDeltaTime() : world().time().deltaTime();
    // A NaN let through here would stay in m_phase and m_stride for good, since each frame builds
    // on the last.
    const float pace = std::isfinite(speed) ? std::clamp(speed, 0.0f, 8.0f) : 0.0f;
    m_time += dt;
    // About 1.6 steps a second at a walk, quicker at a run.
    m_phase = std::fmod(m_phase + dt * (0.45f + 0.28f * pace) * (pace > 0.05f ? 1.0f : 0.0f), 1.0f);
    const float target = std::min(1.0f, pace / 1.5f);
    // The cap stops a long frame from overshooting: at dt 0.2 the factor 1.6 becomes 1 and the
    // stride lands on its target.
    m_stride += (target - m_stride) * std::min(1.0f, dt * 8.0f);

    const float swing = std::sin(m_phase * 2.0f * engine::kPi);
    const float legAngle = 28.0f * m_stride * swing * (pace > 3.0f ? 1.3f : 1.0f);
    const float armAngle = 24.0f * m_stride * swing;
    const float breath = std::sin(m_time * 2.0f) * (1.0f - m_stride);
    auto turn = [](const engine::Ref<engine::Object>& part, float x, float z) {
        if (engine::Object* o = part.get())
            o->transform().setLocalEulerAngles({x, 0.0f, z});
    };
    // Left leg forward with the right arm; the arms rest a little away from the body.
    turn(m_legL, -legAngle, 0.0f);
    turn(m_legR, legAngle, 0.0f);
    turn(m_armL, armAngle + 2.0f * breath, -4.0f - 1.5f * breath);
    turn(m_armR, -armAngle + 2.0f * breath, 4.0f + 1.5f * breath);
}

} // namespace models
