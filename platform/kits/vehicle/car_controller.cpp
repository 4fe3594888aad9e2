#include "platform/kits/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/kits/vehicle/trailer.h"
#include "platform/kits/vehicle/vehicle_buttons.h"
#include "platform/physics/ball_joint.h"
#include "platform/physics/raycast_vehicle.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {
float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
} // namespace

CarController::CarController() = default;
CarController::~CarController() = default;

void CarController::startEngine() {
    m_engineRunning = true;
}

void CarController::stopEngine() {
    m_engineRunning = false;
}

void CarController::setInputs(const DrivingInput& input) {
    m_input.throttle = std::clamp(finiteOr(input.throttle, 0.0f), -1.0f, 1.0f);
    m_input.brake = std::clamp(finiteOr(input.brake, 0.0f), 0.0f, 1.0f);
    m_input.steer = std::clamp(finiteOr(input.steer, 0.0f), -1.0f, 1.0f);
    m_input.handbrake = input.handbrake;
}

void CarController::setThrottle(float throttle) {
    DrivingInput in = m_input;
    in.throttle = throttle;
    setInputs(in);
}

void CarController::setSteer(float steer) {
    DrivingInput in = m_input;
    in.steer = steer;
    setInputs(in);
}

void CarController::setBrake(float brake) {
    DrivingInput in = m_input;
    in.brake = brake;
    setInputs(in);
}

void CarController::setHandbrake(bool on) {
    m_input.handbrake = on;
}

void CarController::setPlayerInput(bool on) {
    m_playerInput = on;
}

float CarController::speedKmh() const {
    const Rigidbody* rb = getComponent<Rigidbody>();
    if (rb == nullptr)
        return 0.0f;
    return glm::dot(rb->velocity(), transform().forward()) * 3.6f;
}

Trailer* CarController::trailer() const {
    return m_trailer.get();
}

int CarController::wheelsOnGround() const {
    return m_vehicle ? m_vehicle->wheelsOnGround() : 0;
}

VehicleButtons* CarController::buttons() const {
    return m_buttons.get();
}

void CarController::setUpright() {}

void CarController::onEnable() {}
void CarController::onDisable() {}
void CarController::onDestroy() {}
void CarController::update() {}
void CarController::fixedUpdate() {}
void CarController::lateUpdate() {}

} // namespace engine
