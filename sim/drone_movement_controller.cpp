#include "sim/drone_movement_controller.h"

#include <algorithm>
#include <cmath>

#include "sim/drone_settings.h"
#include "sim/gain_source.h"

void droneMovementController::start() {
    bool gainsFromSource = false;
    for (const GainSource* source : object().getComponents<GainSource>())
        if (source->enabled()) {
            gainsFromSource = true;
            break;
        }
    if (!gainsFromSource)
        setKs(PID(0.7635331f, 0.001476288f, 0.0001088255f, 0.1f),
              PID(0.2242663f, 6.129676e-5f, 0.007565225f, 0.5f),
              PID(0.2242663f, 6.129676e-5f, 0.007565225f, 0.5f),
              PID(0.05998019f, 5.116195e-5f, 0.002372454f, 0.3f),
              PID(0.05998019f, 5.116195e-5f, 0.002372454f, 0.3f),
              PID(0.07649516f, 2.469936e-5f, 0.002099928f, 0.2f));

    linedrawer = engine::Ref<lineDrawer>(getComponent<lineDrawer>());
    if (lineDrawer* l = linedrawer.get()) {
        ticket1 = l->getTicket();
        ticket2 = l->getTicket();
        ticket3 = l->getTicket();
        ticket4 = l->getTicket();
    }
    if (recordFlight)
        dS.reserve(flightLog::maxRows);
}

void droneMovementController::setKs(PID y, PID z, PID x, PID pitch, PID roll, PID yaw) {
    yPID = y;
    zPID = z;
    xPID = x;
    pitchPID = pitch;
    rollPID = roll;
    yawPID = yaw;
}

void droneMovementController::setConsts(float vVel, float vAcc, float aVel, float aAcc, float yVel,
                                        float orVel, float orAcc) {
    constVertVel = vVel;
    constVertAcc = vAcc;
    constAxisVel = aVel;
    constAxisAcc = aAcc;
    constYawVel = yVel;
    constHorizVel = orVel;
    constHorizAcc = orAcc;
    testing = true;
}

std::array<float, 7> droneMovementController::currentConsts() const {
    return {k(constVertVel, droneSettings::constVerticalIdealVelocity),
            k(constVertAcc, droneSettings::constVerticalIdealAcceler),
            k(constAxisVel, droneSettings::constAxisIdealVelocity),
            k(constAxisAcc, droneSettings::constAxisIdealAcceler),
            k(constYawVel, droneSettings::constYawIdealVelocity),
            k(constHorizVel, droneSettings::constHorizontalIdealVelocity),
            k(constHorizAcc, droneSettings::constHorizontalIdealAcceler)};
}

bool droneMovementController::readyToFly() {
    const bool ready = gyro && acc && bar && mag && helixV1 && helixV2 && helixO1 && helixO2 && target &&
                       yPID && zPID && xPID && pitchPID && rollPID && yawPID;
    if (!ready && !m_reportedNotReady) {
        m_reportedNotReady = true;
        world().log().error(
            "droneMovementController on \"" + object().path() +
            "\" cannot fly: a sensor, a rotor, the target or the loop controllers are missing");
    }
    return ready;
}

void droneMovementController::fixedUpdate() {
    const float dt = time().deltaTime();
    startAfter -= dt;
    if (startAfter > 0.0f)
        return;
    if (!readyToFly())
        return;
    Magnetometer& m = *mag;
    const engine::Vec3 targetPosition = target->transform().position();
    const engine::Vec3 dronePosition = transform().position();

    if (stayOnFixedPoint) {
        const engine::Vec3 l = m.worldToLocalPoint(routePosition, targetPosition);
        targetX = l.x;
        targetZ = l.z;
        targetY = routePosition.y;
    } else {
        targetZ = m.worldToLocalPoint(targetPosition, lookingAtPoint).z;
        targetX = m.worldToLocalPoint(routePosition, lookingAtPoint).x;
        targetY = (routePosition.y + targetPosition.y) / 2.0f;
    }

    if (lineDrawer* l = linedrawer.get()) {
        static const engine::Quat r = engine::quatAngleAxis(-45.0f, engine::axis::up);
        l->drawPosition(ticket3, r * engine::Vec3(targetX, targetY - dronePosition.y, targetZ));
        l->drawPosition(ticket1, r * engine::Vec3(targetX, 0.0f, 0.0f));
        l->drawPosition(ticket2, r * engine::Vec3(0.0f, 0.0f, targetZ));
    }

    const float tilt = tiltBound();
    idealPitch = droneSettings::keepOnAbsRange(zStabilization(targetZ), tilt);
    idealRoll = droneSettings::keepOnAbsRange(xStabilization(targetX), tilt);
    idealYaw = m.getYawToCenterOn(lookingAtPoint);

    yStabilization(targetY);
    pitchStabilization(idealPitch);
    rollStabilization(idealRoll);
    const float e = yawStabilization(idealYaw);
    stayOnFixedPoint = e < 0.22f;

    limitCommands();
    rotor& v1 = *helixV1;
    rotor& v2 = *helixV2;
    rotor& o1 = *helixO1;
    rotor& o2 = *helixO2;
    v1.setPower(denormalizePower(pV1));
    v2.setPower(denormalizePower(pV2));
    o1.setPower(denormalizePower(pO1));
    o2.setPower(denormalizePower(pO2));
    applyTorque(torqueGeneratedBy(v1) + torqueGeneratedBy(v2) + torqueGeneratedBy(o1) +
                torqueGeneratedBy(o2));

    if (recordFlight) {
        const flightLog::Row row{static_cast<float>(time().time()),
                                 transform().position(),
                                 routePosition,
                                 targetPosition,
                                 {v1.getPower(), v2.getPower(), o1.getPower(), o2.getPower()}};
        if (!dS.addLine(row) && !m_reportedLogFull) {
            m_reportedLogFull = true;
            world().log().error("droneMovementController on \"" + object().path() +
                                "\": the flight log is full (" + std::to_string(flightLog::maxRows) +
                                " rows); later steps are not recorded");
        }
    }
}

void droneMovementController::update() {
    if (!save)
        return;
    save = false;
    std::string error;
    std::string path;
    if (dS.saveOnFile(world().folders().desktop, flightLogName, &error, &path))
        world().log().info("Flight log written to " + path + " (" + std::to_string(dS.counter()) + " rows)");
    else
        world().log().error("The flight log of \"" + object().path() + "\" was not written: " + error);
}

void droneMovementController::modifyAllRotorsRotation(float intensity) {
    pV1 += intensity;
    pV2 += intensity;
    pO1 += intensity;
    pO2 += intensity;
}

void droneMovementController::modifyPitchRotorsRotation(float intensity) {
    pV1 += intensity;
    pV2 -= intensity;
    pO1 += intensity;
    pO2 -= intensity;
}

void droneMovementController::modifyRollRotorsRotation(float intensity) {
    pV1 += intensity;
    pV2 -= intensity;
    pO1 -= intensity;
    pO2 += intensity;
}

void droneMovementController::modifyPairsRotorsRotation(float intensity) {
    pV1 += intensity;
    pV2 += intensity;
    pO1 -= intensity;
    pO2 -= intensity;
}

void droneMovementController::limitCommands() {
    for (float* c : {&pV1, &pV2, &pO1, &pO2})
        if (std::isnan(*c))
            *c = 0.0f;
    // On the ground the attitude loops ask for tilts that the ground does not allow, and their
    // commands grow; given priority they would keep the drone from taking off. Until it has
    // climbed kTakeOffHeight above where it started each rotor is cut on its own, as flight
    // controllers hold their attitude priority back until take-off.
    if (!m_airborne && bar) {
        if (!m_startHeight)
            m_startHeight = bar->height;
        m_airborne = bar->height > *m_startHeight + kTakeOffHeight;
    }
    auto inside = [](float c) { return c >= 0.0f && c <= 1.0f; };
    if (!m_airborne || (inside(pV1) && inside(pV2) && inside(pO1) && inside(pO2))) {
        pV1 = keepOnRange01(pV1);
        pV2 = keepOnRange01(pV2);
        pO1 = keepOnRange01(pO1);
        pO2 = keepOnRange01(pO2);
        return;
    }
    // A command out of range. Cut rotor by rotor, a climb (or a drop) pins all four at full
    // power (or idle) and leaves nothing to steer with. Instead the commands are taken apart
    // into the mixing table's four patterns (collective, pitch, roll, yaw): pitch and roll keep
    // the range first, yaw takes the room they leave, and the collective is fitted into the
    // rest. The stored commands become the limited ones, so nothing winds up past the range.
    const float collective = (pV1 + pV2 + pO1 + pO2) * 0.25f;
    float pitch = (pV1 - pV2 + pO1 - pO2) * 0.25f;
    float roll = (pV1 - pV2 - pO1 + pO2) * 0.25f;
    float yaw = (pV1 + pV2 - pO1 - pO2) * 0.25f;
    // Pitch and roll alone spread the commands over 2 (|pitch| + |roll|); the range is 1.
    const float tilt = 2.0f * (std::abs(pitch) + std::abs(roll));
    if (tilt > 1.0f) {
        pitch /= tilt;
        roll /= tilt;
    }
    // With yaw the spread is 2 |yaw| + |pitch + roll| + |pitch - roll| once yaw outgrows
    // their difference.
    const float yawRoom = std::max(0.0f, (1.0f - std::abs(pitch + roll) - std::abs(pitch - roll)) * 0.5f);
    yaw = std::clamp(yaw, -yawRoom, yawRoom);
    const float mix[4] = {pitch + roll + yaw, -pitch - roll + yaw, pitch - roll - yaw, -pitch + roll - yaw};
    const float lowest = std::min(std::min(mix[0], mix[1]), std::min(mix[2], mix[3]));
    const float highest = std::max(std::max(mix[0], mix[1]), std::max(mix[2], mix[3]));
    const float c = std::clamp(collective, -lowest, std::max(-lowest, 1.0f - highest));
    pV1 = std::clamp(c + mix[0], 0.0f, 1.0f);
    pV2 = std::clamp(c + mix[1], 0.0f, 1.0f);
    pO1 = std::clamp(c + mix[2], 0.0f, 1.0f);
    pO2 = std::clamp(c + mix[3], 0.0f, 1.0f);
}

float droneMovementController::tiltBound() const {
    // Full tilt within half a unit of the target height, a tenth of it from 2.5 units on.
    constexpr float kFullWithin = 0.5f, kFallOver = 2.0f, kLeast = 0.1f;
    return kMaxTilt * std::clamp(1.0f - (m_altitudeError - kFullWithin) / kFallOver, kLeast, 1.0f);
}

float droneMovementController::perStep(float u) const {
    // At the reference step the factor is exactly 1, so those flights are unchanged bit for bit.
    return u * (std::min(time().deltaTime(), kReferenceStep) / kReferenceStep);
}

float droneMovementController::keepOnRange01(float num) {
    if (std::isnan(num))
        return 0.0f;
    if (num > 1.0f)
        return 1.0f;
    if (num <= 0.0f)
        return 0.0f;
    return num;
}

float droneMovementController::denormalize(float pow, float lBound, float uBound) {
    return (uBound - lBound) * pow + lBound;
}

float droneMovementController::denormalizePower(float pow) {
    return pow * 2.8f + 0.2f;
}

float droneMovementController::denormalizeTorque(float pow) {
    return pow * 2.8f + 0.2f;
}

float droneMovementController::torqueGeneratedBy(const rotor& r) {
    // A rotor's drag turns the body against the rotor's spin: a counterclockwise rotor (seen
    // from above) turns it clockwise, which is a positive turn about the up axis.
    const float s = r.counterclockwise ? 1.0f : -1.0f;
    return s * denormalizeTorque(r.getPower()) * 10.0f;
}

void droneMovementController::applyTorque(float amount) {
    engine::Transform& t = transform();
    t.rotate(t.up(), amount * time().deltaTime(), engine::Space::Self);
}

void droneMovementController::yStabilization(float t) {
    Barometer& b = *bar;
    const float h = b.getHeight();
    const float a = b.getverticalAcc();
    const float s = b.getverticalSpeed();
    const float kVV = k(constVertVel, droneSettings::constVerticalIdealVelocity);
    const float kVA = k(constVertAcc, droneSettings::constVerticalIdealAcceler);
    m_altitudeError = std::abs(t - h);
    const float v = droneSettings::keepOnRange((t - h) * kVV, -8.0f, 15.0f);
    const float w = droneSettings::keepOnRange((v - s) * kVA, -6.0f, 3.0f);
    // At the set height and still, the altitude loop rests (its PID is not advanced).
    if (std::abs(t - h) + std::abs(s) > 0.005f)
        modifyAllRotorsRotation(perStep(yPID->getU(w - a, time().deltaTime())));
}

// Each read-out draws its noise from the shared generator: acceleration before velocity.
float droneMovementController::zStabilization(float t) {
    const float a = acc->getLinearAcceleration().z;
    const float v = acc->getLocalLinearVelocity().z;
    return axisStabilization(t, a, v, *zPID);
}

float droneMovementController::xStabilization(float t) {
    const float a = acc->getLinearAcceleration().x;
    const float v = acc->getLocalLinearVelocity().x;
    return axisStabilization(t, a, v, *xPID);
}

float droneMovementController::axisStabilization(float t, float a, float v, PID& pid) {
    t = droneSettings::keepOnAbsRange(t, 30.0f);
    const float c =
        droneSettings::keepOnAbsRange(t * k(constAxisVel, droneSettings::constAxisIdealVelocity), 5.0f);
    const float d =
        droneSettings::keepOnAbsRange((c - v) * k(constAxisAcc, droneSettings::constAxisIdealAcceler), 3.0f);
    // A drone facing the wrong way does not push horizontally (idealYaw of the last step).
    const float g = keepOnRange01(std::abs(headingDifference(idealYaw, mag->getYaw())));
    return pid.getU((d - a) * (1.0f - g), time().deltaTime());
}

void droneMovementController::pitchStabilization(float ideal) {
    Gyro& g = *gyro;
    const float p = g.getPitch();
    const float pa = g.getPitchAcc();
    const float pv = g.getPitchVel();
    const float a = (ideal - p) * k(constHorizVel, droneSettings::constHorizontalIdealVelocity) - pv;
    const float kHA = k(constHorizAcc, droneSettings::constHorizontalIdealAcceler);
    modifyPitchRotorsRotation(perStep(pitchPID->getU(-(a * kHA - pa), time().deltaTime())));
}

void droneMovementController::rollStabilization(float ideal) {
    Gyro& g = *gyro;
    const float r = g.getRoll();
    const float ra = g.getRollAcc();
    const float rv = g.getRollVel();
    const float a = (ideal - r) * k(constHorizVel, droneSettings::constHorizontalIdealVelocity) - rv;
    const float kHA = k(constHorizAcc, droneSettings::constHorizontalIdealAcceler);
    modifyRollRotorsRotation(perStep(rollPID->getU(-(a * kHA - ra), time().deltaTime())));
}

float droneMovementController::yawStabilization(float ideal) {
    Magnetometer& m = *mag;
    float e = m.getYaw() - ideal;
    // The shorter way round through +-1.
    if (std::abs(e) >= 1.0f)
        e = e > 0.0f ? e - 2.0f : e + 2.0f;
    const float r = m.getYawVel();
    const float g = std::abs(e) > 0.3f ? -10.0f : -50.0f;
    modifyPairsRotorsRotation(perStep(
        yawPID->getU(std::abs(e) * g * (-(e * k(constYawVel, droneSettings::constYawIdealVelocity)) - r),
                     time().deltaTime())));
    return std::abs(headingDifference(ideal, m.getYaw()));
}

float droneMovementController::headingDifference(float a, float b) {
    // Headings are half-turns in -1..1: across the seam at +-1 the short way round is the
    // difference less a whole turn.
    float d = a - b;
    if (d > 1.0f)
        d -= 2.0f;
    else if (d < -1.0f)
        d += 2.0f;
    return d;
}

bool takeControllerRotors(engine::Component& sensor, const char* sensorName, engine::Ref<rotor>& v1,
                          engine::Ref<rotor>& v2, engine::Ref<rotor>& o1, engine::Ref<rotor>& o2) {
    const droneMovementController* dmc = sensor.getComponent<droneMovementController>();
    if (dmc == nullptr || !dmc->helixV1 || !dmc->helixV2 || !dmc->helixO1 || !dmc->helixO2) {
        sensor.world().log().error(std::string(sensorName) + " on \"" + sensor.object().path() +
                                   "\" needs a flight controller with its four rotors on its object");
        sensor.setEnabled(false);
        return false;
    }
    v1 = dmc->helixV1;
    v2 = dmc->helixV2;
    o1 = dmc->helixO1;
    o2 = dmc->helixO2;
    return true;
}
