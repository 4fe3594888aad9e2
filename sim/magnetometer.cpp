/*
 * Turns the four rotors' positions into a signed heading once per physics step and differentiates
 * successive headings into a turn rate. getYaw and getYawVel add noise to those stored values,
 * while getYawINT and getYawToCenterOn work from the positions at the time of the call. awake has
 * to come first, since it creates the noise adders that the noisy getters dereference.
 */
#include "sim/magnetometer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "sim/drone_movement_controller.h"

namespace {
engine::Vec2 ground(engine::Vec3 v) {
    return {v.x, v.z};
}

// Angle between two ground directions in degrees; 0 when either is (nearly) zero.
float angleDegrees(engine::Vec2 a, engine::Vec2 b) {
    const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f)
        return 0.0f;
    // Rounding can push the ratio just past 1 for parallel vectors, and acos would then return
    // NaN.
    return std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * engine::kRad2Deg;
}
} // namespace

void Magnetometer::awake() {
    nYaw.emplace(world().random());
    nSpeed.emplace(world().random());
    if (!takeControllerRotors(*this, "Magnetometer", helixV1, helixV2, helixO1, helixO2))
        return;
    // Seeding lastYaw as well keeps the first step from reading the starting heading as a turn
    // from 0.
    yaw = lastYaw = getYawINT();
}

void Magnetometer::fixedUpdate() {
    yaw = getYawINT();
    // From 0.99 to -0.99, d is -1.98 and becomes 0.02 below.
    float d = yaw - lastYaw;
    // Across the +-1 seam the heading jumps by almost 2; the short way round is a small turn.
    if (std::abs(d) >= 1.0f)
        d = d > 0.0f ? d - 2.0f : d + 2.0f;
    yawVel = d / time().deltaTime();
    lastYaw = yaw;
}

float Magnetometer::getYaw() {
    // Each call feeds the averaging window, so reading twice in one step records the same heading
    // twice.
    return nYaw->getNoise(yaw);
}

float Magnetometer::getYawVel() {
    return nSpeed->getNoise(yawVel);
}

float Magnetometer::getYawINT() const {
    const rotor* v1 = helixV1.get();
    const rotor* v2 = helixV2.get();
    const rotor* o1 = helixO1.get();
    const rotor* o2 = helixO2.get();
    if (v1 == nullptr || v2 == nullptr || o1 == nullptr || o2 == nullptr)
        return yaw;
    const engine::Vec3 pv1 = v1->transform().position();
    const engine::Vec3 pv2 = v2->transform().position();
    const engine::Vec3 po1 = o1->transform().position();
    const engine::Vec3 po2 = o2->transform().position();
    const engine::Vec2 h = ground((pv1 + po1) * 0.5f) - ground((pv2 + po2) * 0.5f);
    const engine::Vec2 n = northPolePosition - ground(transform().position());
    const float angle = angleDegrees(h, n);
    const float toPoleA = glm::length(ground((pv2 + po1) * 0.5f) - northPolePosition);
    const float toPoleB = glm::length(ground((pv1 + po2) * 0.5f) - northPolePosition);
    // The angle has no sign, so the side comes from which flank's midpoint lies farther from the
    // pole. Facing +x gives 90 degrees and a minus sign: -0.5.
    const float sign = toPoleA > toPoleB ? 1.0f : -1.0f;
    return sign * angle / 180.0f;
}

float Magnetometer::getYawToCenterOn(engine::Vec2 destPoint) const {
    const engine::Vec2 drone = ground(transform().position());
    const float angle = angleDegrees(destPoint - drone, northPolePosition - drone);
    const float sign = destPoint.x < drone.x ? 1.0f : -1.0f;
    return sign * angle / 180.0f;
}

float Magnetometer::getYawToCenterOn(engine::Vec3 destPoint) const {
    return getYawToCenterOn(ground(destPoint));
}

engine::Vec3 Magnetometer::worldToLocalPoint(engine::Vec3 worldPt, engine::Vec3 lookingAtPoint) {
    const engine::Transform& t = transform();
    const float dist = glm::length(t.position() - worldPt);
    // The difference needs no seam correction: target -0.9 and heading 0.9 give -1.8, a rotation
    // by 324 degrees, which is the same as -36.
    const float a = getYawToCenterOn(lookingAtPoint) - getYaw();
    return engine::quatAngleAxis(a * -180.0f, t.up()) * engine::Vec3(0.0f, 0.0f, dist);
}

engine::Vec3 Magnetometer::getNorthPolePosition() const {
    return {northPolePosition.x, northPolePosition.y, 0.0f};
}
