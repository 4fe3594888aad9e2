#pragma once
// A simulated drone in a world of its own, for tests of the parts that read the body.
#include "content/sim/sim_content.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "sim/drone_movement_controller.h"
#include "sim_test_support.h"

namespace simtest {

struct DroneWorld {
    engine::World world{quietSettings()};
    engine::Object* drone = nullptr;
    droneMovementController* dmc = nullptr;
    engine::Rigidbody* body = nullptr;

    /// A drone at `position` facing `headingDegrees` (clockwise from +z). Floating: without
    /// gravity and with its controller switched off it stays exactly where it is put.
    explicit DroneWorld(engine::Vec3 position = {0.0f, 5.0f, 0.0f}, float headingDegrees = 0.0f,
                        bool floating = true) {
        drone =
            &simulatedDroneTemplate().instantiate(world, position, droneRotationForHeading(headingDegrees));
        dmc = drone->getComponent<droneMovementController>();
        body = drone->getComponent<engine::Rigidbody>();
        if (floating) {
            body->setUseGravity(false);
            dmc->setEnabled(false);
        }
    }
    void steps(int n) {
        for (int k = 0; k < n; ++k)
            world.step(0.02f);
    }
    template <class T>
    T& get() {
        return *drone->getComponent<T>();
    }
};

} // namespace simtest
