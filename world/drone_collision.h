#pragma once
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/template.h"

// On the drone: touching the height-limit object warns and takes the climb stick away for a
// while; touching anything else throws sparks at the contact.
class DroneCollision : public engine::Component {
public:
    static constexpr std::string_view kHeightTag = "DroneHeight";

    /// The collision spark effect.
    engine::Template sparks;

    void awake() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionStay(const engine::Collision& collision) override;

    /// The joysticks back, the caution sign hidden.
    void Controls();
    /// Waits 1 s, then removes the spark.
    engine::Routine SparksCleaner(engine::Ref<engine::Object> _spark);

    /// The spark's turn for a contact normal: world up turned to the normal, then −90° about x.
    static engine::Quat SparkRotation(engine::Vec3 normal);

private:
    void Contact(const engine::Collision& collision);
};
