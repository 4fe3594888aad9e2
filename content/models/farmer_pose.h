#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Object;
}

namespace models {

/// Swings a farmer model's limbs (the parts of farmer()): a walk whose stride follows
/// `speed`, and an idle pose of slow breathing and arms at rest when it is near 0. Put it on
/// the model's root object; game code (the character controller) sets the speed every frame.
/// The head is left alone, for a look-at to turn.
class FarmerPose : public engine::Component {
public:
    /// Walking speed, metres a second (0 stands still; 1.5 walks; 4 runs).
    float speed = 0.0f;
    /// Played in unscaled time (a showroom that keeps moving while the game is paused).
    bool unscaledTime = false;

    void awake() override;
    void update() override;

    /// The walk's phase, turns (one turn: a step with each foot).
    float phase() const { return m_phase; }

private:
    engine::Ref<engine::Object> m_armL, m_armR, m_legL, m_legR;
    float m_phase = 0.0f;
    float m_time = 0.0f;
    float m_stride = 0.0f; // eases in and out of the walk
};

} // namespace models
