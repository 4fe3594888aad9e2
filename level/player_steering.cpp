/*
 * Drives the spawned player to a target object by feeding its own controller with inputs, one step
 * at a time. The constructor switches the player's own input off, and release stops the body and
 * restores the earlier setting. Each step first tests for a lost object and for arrival, renews
 * the route when it is due, picks the corner to head for, checks for headway and then steers by
 * the kind of player. The route, the current corner and the remaining distance are kept between
 * steps; report describes them in words.
 */
#include "level/player_steering.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "level/player_spanwer.h"
#include "platform/core/world.h"
#include "platform/kits/character/character_controller.h"
#include "platform/kits/drone/drone_movement.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/visual/camera.h"

namespace {

using engine::Vec2;
using engine::Vec3;

/// How close a corner of the route must come before the next one is steered for, by kind.
float CornerReach(PlayerKind kind) {
    switch (kind) {
    case PlayerKind::Vehicle:
        return 3.0f;
    case PlayerKind::Drone:
        return 1.5f;
    default:
        return 0.6f;
    }
}

// Measured in three dimensions for the drone and on the ground plane for the others.
constexpr float kArriveDistance = 1.0f;
/// Seconds of game time without getting closer before the player counts as stuck.
constexpr double kStuckSeconds = 5.0;
// A fresh route each second follows a target that moves and a player pushed off its way.
constexpr double kReplanSeconds = 1.0;

Vec3 Flat(Vec3 v) {
    return {v.x, 0.0f, v.z};
}

float FlatDistance(Vec3 a, Vec3 b) {
    return glm::length(Flat(b - a));
}

std::string Point(Vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

std::string Length(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
    return text;
}

const char* KindName(PlayerKind kind) {
    switch (kind) {
    case PlayerKind::Farmer:
        return "the farmer";
    case PlayerKind::Vehicle:
        return "the vehicle";
    case PlayerKind::Drone:
        return "the drone";
    case PlayerKind::None:
        break;
    }
    return "a player without a kit controller";
}

} // namespace

PlayerSteering::PlayerSteering(engine::World& world, engine::Object& player, engine::Object& target)
    : m_world(&world), m_player(&player), m_target(&target), m_kind(PlayerBody::KindOf(player)) {
    // The earlier setting is remembered instead of assumed to be on, so release gives back exactly
    // what was found.
    if (auto* farmer = player.getComponent<engine::CharacterController>()) {
        m_hadPlayerInput = farmer->playerInput();
        farmer->setPlayerInput(false);
    } else if (auto* car = player.getComponent<engine::CarController>()) {
        m_hadPlayerInput = car->playerInput();
        car->setPlayerInput(false);
    } else if (auto* drone = player.getComponent<engine::DroneMovement>()) {
        m_hadPlayerInput = drone->playerInput();
        drone->setPlayerInput(false);
    }
    // Any finite distance is less than infinity, so the first step counts as headway and starts
    // the stuck clock.
    m_bestTime = world.time().time();
    m_best = std::numeric_limits<float>::infinity();
}

PlayerSteering::~PlayerSteering() {
    release();
}

// May run more than once, as after arrival and again in the destructor: it writes the same resting
// inputs and the same saved setting each time.
void PlayerSteering::release() {
    engine::Object* player = m_player.get();
    if (player == nullptr)
        return;
    if (auto* farmer = player->getComponent<engine::CharacterController>()) {
        farmer->setMove(Vec2(0.0f), false);
        farmer->setPlayerInput(m_hadPlayerInput);
    } else if (auto* car = player->getComponent<engine::CarController>()) {
        // Full brake, because a car that merely loses its throttle would roll on.
        car->setInputs({.throttle = 0.0f, .brake = 1.0f, .steer = 0.0f, .handbrake = false});
        car->setPlayerInput(m_hadPlayerInput);
    } else if (auto* drone = player->getComponent<engine::DroneMovement>()) {
        drone->setSticks(Vec2(0.0f), Vec2(0.0f));
        drone->setPlayerInput(m_hadPlayerInput);
    }
}

// Needs both objects alive, which step checks first. A failed path is not an error: the route
// becomes the straight line from player to target, and m_routed records that for report.
void PlayerSteering::plan() {
    const Vec3 from = m_player->transform().position();
    const Vec3 to = m_target->transform().position();
    m_routed = m_kind != PlayerKind::Drone &&
               m_world->service<engine::NavigationWorld>().calculatePath(from, to, m_route);
    if (!m_routed)
        m_route = {from, to}; // off the mesh (or flying): straight there
    else if (m_kind == PlayerKind::Vehicle)
        widenTurns();
    // Corner 0 is the start of the route, so steering begins with corner 1 where there is one.
    m_corner = m_route.size() > 1 ? 1 : 0;
    m_nextPlan = m_world->time().time() + kReplanSeconds;
}

void PlayerSteering::widenTurns() {
    // The mesh keeps a walker's clearance from walls; a vehicle is wider. Each inner corner
    // moves away from the inside of its turn, as a driver swings wide round a corner, where
    // the mesh still lies.
    constexpr float kClearance = 1.6f;
    auto& nav = m_world->service<engine::NavigationWorld>();
    // The shifts go into a copy, so each turn is measured on the original corners and not on a
    // neighbour already moved. The first and last points stay in place.
    std::vector<Vec3> wide = m_route;
    for (std::size_t i = 1; i + 1 < m_route.size(); ++i) {
        const Vec3 in = engine::normalizedOrZero(Flat(m_route[i] - m_route[i - 1]));
        const Vec3 out = engine::normalizedOrZero(Flat(m_route[i + 1] - m_route[i]));
        // Driving along +z and then turning to +x gives in (0, 0, 1) and out (1, 0, 0), so outside
        // is about (-0.71, 0, 0.71) and the corner moves by about (-1.13, 0, 1.13). On a straight
        // stretch in equals out, the result is zero and the corner is kept.
        const Vec3 outside = engine::normalizedOrZero(in - out);
        if (outside == Vec3(0.0f))
            continue;
        Vec3 onMesh;
        if (nav.samplePosition(m_route[i] + outside * kClearance, 0.3f, onMesh))
            wide[i] = onMesh;
    }
    m_route = std::move(wide);
}

// A target with an enabled trigger is reached as soon as the player's position lies in the
// trigger's bounds, however far its centre is. Otherwise the distance to the target's position
// decides.
bool PlayerSteering::arrived() const {
    const Vec3 at = m_player->transform().position();
    for (const engine::Collider* c : m_target->getComponents<engine::Collider>())
        if (c->isTrigger() && c->enabled()) {
            engine::Bounds b = c->bounds();
            b.extents += Vec3(0.05f);
            if (b.contains(at))
                return true;
        }
    const Vec3 goal = m_target->transform().position();
    if (m_kind == PlayerKind::Drone)
        return glm::length(goal - at) <= kArriveDistance;
    // The height is tested apart and loosely: differing origins of the two objects do not matter,
    // but standing a storey above or below the target is no arrival.
    return FlatDistance(at, goal) <= kArriveDistance && std::fabs(goal.y - at.y) < 3.0f;
}

// Moves m_corner past the corners already within reach, several at once if they lie close, but
// never past the last one. It then sets m_remaining to the distance to the current corner plus the
// legs after it: 3 units to the corner and a leg of 4 give 7. The route must not be empty.
Vec3 PlayerSteering::nextCorner() {
    const Vec3 at = m_player->transform().position();
    const float reach = CornerReach(m_kind);
    while (m_corner + 1 < m_route.size() && FlatDistance(at, m_route[m_corner]) < reach)
        ++m_corner;
    float left = FlatDistance(at, m_route[m_corner]);
    for (std::size_t i = m_corner + 1; i < m_route.size(); ++i)
        left += FlatDistance(m_route[i - 1], m_route[i]);
    m_remaining = left;
    return m_route[m_corner];
}

PlayerSteering::Status PlayerSteering::step() {
    if (!m_player || !m_target)
        return Status::Lost;
    if (arrived()) {
        release();
        return Status::Arrived;
    }
    const double now = m_world->time().time();
    // Planning has to come before nextCorner, which indexes the route.
    if (m_route.empty() || now >= m_nextPlan)
        plan();
    const Vec3 to = nextCorner();
    // Read after nextCorner, which may just have moved on to the final corner.
    const bool last = m_corner + 1 >= m_route.size();
    // Only a gain of more than 0.3 over the best distance counts: from 10.0, reaching 9.8 changes
    // nothing and 9.6 resets the clock. Swaying on the spot therefore does not pass for headway,
    // while slow gains still add up because m_best stays put. A vehicle gets 10 seconds instead of
    // 5, as backing round and freeing itself take time.
    if (m_remaining < m_best - 0.3f) {
        m_best = m_remaining;
        m_bestTime = now;
    } else if (now - m_bestTime > (m_kind == PlayerKind::Vehicle ? 2.0 : 1.0) * kStuckSeconds) {
        release();
        return Status::Stuck;
    }
    switch (m_kind) {
    case PlayerKind::Farmer:
        steerFarmer(to);
        break;
    case PlayerKind::Vehicle:
        steerVehicle(to, last);
        break;
    case PlayerKind::Drone:
        steerDrone(to, last);
        break;
    case PlayerKind::None:
        return Status::Stuck;
    }
    return Status::Steering;
}

void PlayerSteering::steerFarmer(Vec3 to) {
    auto* farmer = m_player->getComponent<engine::CharacterController>();
    const Vec3 at = m_player->transform().position();
    const Vec3 direction = engine::normalizedOrZero(Flat(to - at));
    // The controller reads its move relative to the main camera's heading.
    Vec3 forward = engine::axis::forward;
    Vec3 right = engine::axis::right;
    if (const engine::Camera* view = engine::Camera::main(*m_world)) {
        const Vec3 f = engine::normalizedOrZero(Flat(view->transform().forward()));
        // A camera looking straight down has no heading on the ground; its up vector then points
        // to the top of the view and serves instead.
        const Vec3 f2 = f == Vec3(0.0f) ? engine::normalizedOrZero(Flat(view->transform().up())) : f;
        if (f2 != Vec3(0.0f)) {
            forward = f2;
            // Forward (0, 0, 1) gives right (1, 0, 0).
            right = Vec3{forward.z, 0.0f, -forward.x};
        }
    }
    // With the camera facing +x, right is (0, 0, -1); a corner towards +z then gives the input
    // (-1, 0), a move to the left.
    Vec2 input{glm::dot(direction, right), glm::dot(direction, forward)};
    // Directly on the corner the input is zero and must not be normalized, which would divide by
    // zero.
    if (glm::length(input) > 1e-4f)
        input = glm::normalize(input);
    // The flag depends on the distance to the target itself, not to the corner, so corners on the
    // way do not change it.
    farmer->setMove(input, FlatDistance(at, m_target->transform().position()) > 2.5f);
}

void PlayerSteering::steerVehicle(Vec3 to, bool last) {
    auto* car = m_player->getComponent<engine::CarController>();
    const engine::Transform& t = m_player->transform();
    // In the car's own frame z points ahead and x to the right, so a corner straight to the right
    // gives 90 degrees and one to the left -90.
    const Vec3 local = t.inverseTransformDirection(to - t.position());
    const float angle = std::atan2(local.x, local.z) * engine::kRad2Deg; // positive: to the right
    const float speed = car->speedKmh();
    const double now = m_world->time().time();
    engine::DrivingInput input;
    if (now < m_recoverUntil) {
        // Out of what holds it: the other way, turned the other way.
        input.throttle = 0.7f * m_recoverDirection;
        input.steer = (angle > 0.0f ? 1.0f : -1.0f) * m_recoverDirection;
        car->setInputs(input);
        return;
    }
    // A target well behind: back round, turned the other way, until it lies ahead enough to
    // drive for it (a car does not turn on the spot).
    const float away = FlatDistance(t.position(), to);
    // Two thresholds keep the car from switching to and fro: backing starts beyond 110 degrees and
    // lasts until 60. At 90 degrees a car already backing goes on backing, and one driving forward
    // goes on forward.
    m_backingRound =
        (m_backingRound || (std::fabs(angle) > 110.0f && away > 4.0f)) && std::fabs(angle) > 60.0f;
    if (m_backingRound) {
        // Reverses up to 8 km/h and coasts above that. In reverse, wheels turned left swing the
        // nose to the right, hence the opposite sign.
        input.throttle = speed > -8.0f ? -1.0f : 0.0f;
        input.steer = angle > 0.0f ? -1.0f : 1.0f;
    } else {
        // Full lock from 25 degrees on; 10 degrees give 0.4.
        input.steer = std::clamp(angle / 25.0f, -1.0f, 1.0f);
        float wanted = std::fabs(angle) > 45.0f ? 8.0f : 18.0f;
        // Slows down for the end of the route: 6 units away allow 9 km/h, and 2 units the minimum
        // of 4, which keeps the car moving.
        if (last)
            wanted = std::min(wanted, std::max(4.0f, away * 1.5f));
        // Between the wanted speed and 4 km/h above it the car coasts, so throttle and brake do
        // not alternate. For 18 km/h, braking starts above 22.
        input.throttle = speed < wanted ? 1.0f : 0.0f;
        input.brake = speed > wanted + 4.0f ? 0.5f : 0.0f;
    }
    car->setInputs(input);
    // Throttle without movement for more than 1.5 seconds means the car is held by something, and
    // the next 1.2 seconds go to the recovery above. A stopped engine does not count, since
    // reversing would not help. A negative m_stalledSince means that no stall is being timed.
    if (input.throttle != 0.0f && std::fabs(speed) < 1.0f && car->engineRunning()) {
        if (m_stalledSince < 0.0) {
            m_stalledSince = now;
        } else if (now - m_stalledSince > 1.5) {
            m_recoverUntil = now + 1.2;
            m_recoverDirection = input.throttle > 0.0f ? -1.0f : 1.0f;
            // After the recovery the angle decides anew whether to back round.
            m_backingRound = false;
            m_stalledSince = -1.0;
        }
    } else {
        m_stalledSince = -1.0;
    }
}

void PlayerSteering::steerDrone(Vec3 to, bool last) {
    auto* drone = m_player->getComponent<engine::DroneMovement>();
    const engine::Transform& t = m_player->transform();
    const Vec3 at = t.position();
    const Vec3 heading = engine::normalizedOrZero(Flat(t.forward()));
    const Vec3 towards = Flat(to - at);
    const float distance = glm::length(towards);
    // Right above or below the corner the direction means nothing, so the drone holds its heading.
    const float yawError = distance > 0.05f ? engine::signedAngle(heading, towards, engine::axis::up) : 0.0f;
    // Yaw is at full stick from 30 degrees, so 15 degrees give 0.5. Climb aims at the target's
    // height and eases off within the last 2 units.
    const Vec2 left{std::clamp(yawError / 30.0f, -1.0f, 1.0f),
                    std::clamp((m_target->transform().position().y - at.y) / 2.0f, -1.0f, 1.0f)};
    // Flies forward only when facing within 45 degrees of the corner; until then it turns on the
    // spot rather than drift off in a wrong direction.
    const float ahead =
        std::fabs(yawError) < 45.0f ? std::clamp(distance / (last ? 4.0f : 2.0f), 0.0f, 1.0f) : 0.0f;
    drone->setSticks(left, Vec2{0.0f, ahead});
}

// Either object may be gone by now, so both are tested first. The distance is the one measured in
// the last step, while the positions are read afresh.
std::string PlayerSteering::report() const {
    const engine::Object* player = m_player.get();
    const engine::Object* target = m_target.get();
    if (player == nullptr)
        return "the player is gone";
    if (target == nullptr)
        return "the target is gone";
    const Vec3 at = player->transform().position();
    std::string out = std::string(KindName(m_kind)) + " \"" + player->path() + "\" is at " + Point(at) +
                      ", " + Length(m_remaining) + " units of route from \"" + target->path() + "\" at " +
                      Point(target->transform().position());
    if (!m_route.empty())
        out += ", heading for corner " + std::to_string(m_corner + 1) + " of " +
               std::to_string(m_route.size()) + " at " +
               Point(m_route[std::min(m_corner, m_route.size() - 1)]);
    if (!m_routed && m_kind != PlayerKind::Drone)
        out += " (no route on the navigation mesh: straight there)";
    // Named because it explains a vehicle that makes no headway; steerVehicle starts no recovery
    // in that case.
    if (const auto* car = player->getComponent<engine::CarController>();
        car != nullptr && !car->engineRunning())
        out += "; its engine is stopped";
    return out;
}
