#include "platform/kits/character/character_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/kits/touch/joystick.h"
#include "platform/physics/physics_world.h"
#include "platform/visual/animator.h"
#include "platform/visual/camera.h"

namespace engine {

namespace {
// Sweeps that meet a surface while moving along it (not into it) are grazes, not stops.
constexpr float kGraze = 1e-3f;
constexpr int kSlideIterations = 4;
// A pushed stick beyond this runs.
constexpr float kRunPush = 0.9f;

Vec3 flat(Vec3 v) {
    return {v.x, 0.0f, v.z};
}
} // namespace

struct CharacterController::Capsule {
    Vec3 bottom; // centre of the lower cap
    Vec3 top;    // centre of the upper cap
    float radius;
};

void CharacterController::setMove(Vec2 input, bool run) {
    if (!std::isfinite(input.x) || !std::isfinite(input.y))
        input = Vec2{0.0f};
    const float len = glm::length(input);
    m_move = len > 1.0f ? input / len : input;
    m_run = run;
}

void CharacterController::setPlayerInput(bool on) {
    m_playerInput = on;
    if (!on)
        setMove(Vec2{0.0f}, false);
}

void CharacterController::setView(Transform* view) {
    m_view = view != nullptr ? Ref<Object>(&view->object()) : Ref<Object>();
    m_viewSet = view != nullptr;
}

void CharacterController::setFacing(std::optional<Vec3> direction) {
    m_facing = direction;
}

void CharacterController::awake() {
    // The sweeps leave the farmer's own colliders out by its body: there must be one.
    Rigidbody* rb = getComponent<Rigidbody>();
    if (rb == nullptr)
        rb = &object().addComponent<Rigidbody>();
    rb->setIsKinematic(true);
    rb->setUseGravity(false);
    if (Animator* a = getComponentInChildren<Animator>(true))
        m_animator = Ref<Object>(&a->object());
}

void CharacterController::onEnable() {
    m_velocity = Vec3{0.0f};
    m_verticalSpeed = 0.0f;
    m_watch.expect(transform().position(), transform().rotation());
}

void CharacterController::update() {
    const Input& input = world().input();
    if (m_playerInput) {
        const Vec2 stick = joystickAxes(world(), JoystickRole::Move);
        setMove(stick, input.getKey(Key::LeftShift) || glm::length(stick) > kRunPush);
    }
    Animator* animator = m_animator ? m_animator->getComponent<Animator>() : nullptr;
    if (input.getKeyDown(Key::E)) {
        if (animator != nullptr)
            animator->setTrigger("Action");
        onAction.raise();
    }
    if (animator != nullptr) {
        animator->setFloat("Speed", glm::length(flat(m_velocity)));
        animator->setBool("Grounded", m_grounded);
    }
}

CharacterController::Capsule CharacterController::capsuleAt(Vec3 feet) const {
    const float r = std::max(radius, 0.01f);
    const float h = std::max(height, 2.0f * r);
    return {feet + axis::up * r, feet + axis::up * (h - r), r};
}

bool CharacterController::walkable(Vec3 normal) const {
    return normal.y >= std::cos(std::clamp(slopeLimit, 0.0f, 89.0f) * kDeg2Rad) - 1e-4f;
}

Vec3 CharacterController::heading(Vec3& right) {
    const Object* view = m_view.get();
    if (!m_viewSet && view == nullptr && world().time().time() >= m_nextViewSearch) {
        m_nextViewSearch = world().time().time() + 0.5;
        if (Camera* main = Camera::main(world()))
            m_view = Ref<Object>(&main->object());
        view = m_view.get();
    }
    Vec3 forward = view != nullptr ? flat(view->transform().forward()) : axis::forward;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : axis::forward;
    right = glm::cross(axis::up, forward);
    return forward;
}

Vec3 CharacterController::slide(Vec3 feet, Vec3 motion, bool walls) {
    PhysicsWorld& physics = world().service<PhysicsWorld>();
    const QueryFilter filter{.ignoreBody = getComponent<Rigidbody>()};
    const Vec3 intended = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(motion);
        if (length < 1e-6f)
            break;
        const Vec3 dir = motion / length;
        const Capsule c = capsuleAt(feet);
        RaycastHit hit;
        if (!physics.capsuleCast(c.bottom, c.top, c.radius, dir, hit, length + skinWidth, filter)) {
            feet += motion;
            break;
        }
        Vec3 n = hit.normal;
        // Along the ground everything met is a wall: steps and slopes are climbed by the step
        // up and the way down, which also sees whether the ground is too steep.
        if (walls && glm::length(flat(n)) > 1e-4f)
            n = glm::normalize(flat(n));
        if (glm::dot(dir, n) > -kGraze) {
            feet += motion; // moving along the surface, not into it
            break;
        }
        const float travel = std::clamp(hit.distance - skinWidth, 0.0f, length);
        feet += dir * travel;
        motion = dir * (length - travel);
        motion -= n * glm::dot(motion, n);
        // Never slide back against the way asked for (in a corner the projections would).
        if (glm::dot(motion, intended) <= 0.0f)
            break;
    }
    return feet;
}

Vec3 CharacterController::depenetrate(Vec3 feet) {
    PhysicsWorld& physics = world().service<PhysicsWorld>();
    const QueryFilter filter{.ignoreBody = getComponent<Rigidbody>()};
    for (int i = 0; i < 4; ++i) {
        const Capsule c = capsuleAt(feet);
        Vec3 push{0.0f};
        if (!physics.capsulePenetration(c.bottom, c.top, c.radius, push, filter))
            break;
        const float len = glm::length(push);
        if (len < 1e-6f)
            break;
        feet += push + push / len * (skinWidth * 0.5f);
    }
    return feet;
}

Vec3 CharacterController::moveOnce(Vec3 feet, Vec3 horizontal, float fall, float stepUp, float snap,
                                   bool& grounded, Vec3& normal) {
    PhysicsWorld& physics = world().service<PhysicsWorld>();
    const QueryFilter filter{.ignoreBody = getComponent<Rigidbody>()};
    grounded = false;
    normal = axis::up;
    const float startHeight = feet.y;
    // Up by the step, as far as the headroom allows.
    float raised = 0.0f;
    if (stepUp > 0.0f) {
        const Capsule c = capsuleAt(feet);
        RaycastHit hit;
        raised = physics.capsuleCast(c.bottom, c.top, c.radius, axis::up, hit, stepUp + skinWidth, filter)
                     ? std::clamp(hit.distance - skinWidth, 0.0f, stepUp)
                     : stepUp;
        feet.y += raised;
    }
    // Along the ground.
    feet = slide(feet, horizontal, true);
    // Down: back from the step, the fall of this step and, on the ground, down a step's height
    // to follow the ground down slopes and stairs.
    const float down = raised + fall + snap;
    if (down <= 0.0f)
        return feet;
    const Capsule c = capsuleAt(feet);
    RaycastHit hit;
    if (!physics.capsuleCast(c.bottom, c.top, c.radius, -axis::up, hit, down + skinWidth, filter)) {
        feet.y -= raised + fall; // nothing below within reach: the step and the snap are not taken
        return feet;
    }
    const float travel = std::clamp(hit.distance - skinWidth, 0.0f, down);
    // What the capsule meets off its axis may be an edge (of a step, a kerb), met at a slant:
    // the ground there is the surface beyond the edge, which a ray just past the contact finds.
    // Ground higher than a step above where the move began is no footing, however flat.
    Vec3 groundNormal = hit.normal;
    float groundHeight = hit.point.y;
    Vec3 out = flat(hit.point - c.bottom);
    if (glm::length(out) > 0.01f) {
        out = glm::normalize(out);
        RaycastHit probe;
        if (physics.raycast(hit.point + out * 0.02f + axis::up * 0.05f, -axis::up, probe, 0.1f, filter)) {
            groundNormal = probe.normal;
            groundHeight = probe.point.y;
        }
    }
    const float ny = std::max(groundNormal.y, 1e-3f);
    // A slope meets the capsule above its lowest point, and the ray lands a little up it.
    const float reach = startHeight + stepUp + skinWidth + c.radius * (1.0f - ny) +
                        0.02f * std::sqrt(std::max(0.0f, 1.0f - ny * ny)) / ny + 1e-3f;
    if (groundHeight > reach)
        hit.normal =
            flat(hit.normal) == Vec3{0.0f} ? Vec3{0.0f, 0.0f, 1.0f} : glm::normalize(flat(hit.normal));
    else if (walkable(groundNormal))
        hit.normal = groundNormal;
    if (walkable(hit.normal)) {
        feet.y -= travel;
        grounded = true;
        normal = hit.normal;
        return feet;
    }
    // Steep ground: no footing. The capsule comes down as far as the step and the fall take it;
    // what is left of the fall slides down along the slope.
    const float drop = std::min(travel, raised + fall);
    feet.y -= drop;
    const float left = std::min(fall, raised + fall - drop);
    if (left > 0.0f) {
        Vec3 along = -axis::up * left;
        along -= hit.normal * glm::dot(along, hit.normal);
        feet = slide(feet, along, false);
    }
    normal = hit.normal;
    return feet;
}

void CharacterController::fixedUpdate() {
    Rigidbody* rb = getComponent<Rigidbody>();
    if (m_watch.moved(transform(), rb)) {
        // Put somewhere by game code: start again from there, at rest.
        m_velocity = Vec3{0.0f};
        m_verticalSpeed = 0.0f;
    }
    const float dt = world().time().fixedDeltaTime();
    const Vec3 start = transform().position();
    Vec3 feet = depenetrate(start);

    Vec3 right{0.0f};
    const Vec3 forward = heading(right);
    const float speed = m_run ? runSpeed : walkSpeed;
    const Vec3 wish = (right * m_move.x + forward * m_move.y) * std::max(0.0f, speed);
    Vec3 horizontal = moveTowards(flat(m_velocity), wish, std::max(0.0f, acceleration) * dt);

    const float g = -world().service<PhysicsWorld>().gravity().y * gravityScale;
    if (m_grounded)
        m_verticalSpeed = 0.0f;
    else
        m_verticalSpeed = std::max(m_verticalSpeed - g * dt, -std::max(0.0f, maxFallSpeed));
    const float fall = std::max(0.0f, -m_verticalSpeed * dt);
    const float step = std::max(0.0f, stepHeight);

    bool grounded = false;
    Vec3 normal = axis::up;
    const bool moving = glm::length(horizontal) > 1e-5f;
    Vec3 end = moveOnce(feet, horizontal * dt, fall, m_grounded && moving ? step : 0.0f,
                        m_grounded ? step : 0.0f, grounded, normal);
    if (m_grounded && moving && !grounded && end.y > feet.y + 1e-4f) {
        // The step up landed on ground too steep to stand on: stepping would climb it.
        end = moveOnce(feet, horizontal * dt, fall, 0.0f, step, grounded, normal);
    }
    m_grounded = grounded;
    m_groundNormal = grounded ? normal : axis::up;
    if (grounded)
        m_verticalSpeed = 0.0f;

    // What was actually moved along the ground is the speed kept (a wall takes it away).
    const Vec3 moved = flat(end - feet) / dt;
    if (glm::length(moved) < glm::length(horizontal))
        horizontal = glm::length(moved) > 1e-6f ? moved : Vec3{0.0f};
    m_velocity = horizontal + axis::up * ((end.y - start.y) / dt);

    // Facing: the look-at's direction, else where it moves.
    Quat rotation = transform().rotation();
    Vec3 face = m_facing ? flat(*m_facing) : horizontal;
    if (glm::length(face) > 0.05f) {
        const float current = eulerFromQuat(rotation).y;
        const float target = std::atan2(face.x, face.z) * kRad2Deg;
        const float next = current + std::clamp(deltaAngle(current, target), -turnSpeed * dt, turnSpeed * dt);
        rotation = quatAngleAxis(next, axis::up);
    }
    if (rb != nullptr && rb->isActiveAndEnabled()) {
        rb->movePosition(end);
        rb->moveRotation(rotation);
    } else {
        transform().setPositionAndRotation(end, rotation);
    }
    m_watch.expect(end, rotation);
}

} // namespace engine
