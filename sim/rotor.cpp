/*
 * Finds the rigid body once at start, then pushes it in physics steps and spins the propeller in
 * frames, both scaled by the same power. Without a body only the push is skipped.
 */
#include "sim/rotor.h"

#include "platform/physics/rigidbody.h"

void rotor::start() {
    engine::Transform* t = &transform();
    // The search begins at the rotor's own object and stops at the root if no tag matches.
    while (!t->object().compareTag("Player") && t->parent() != nullptr)
        t = t->parent();
    rBody = engine::Ref<engine::Rigidbody>(t->object().getComponent<engine::Rigidbody>());
    if (!rBody)
        world().log().error("rotor \"" + object().path() + "\": no rigid body on \"" + t->object().path() +
                            "\" to push; the rotor stays idle");
}

engine::Rigidbody* rotor::body() const {
    return rBody.get();
}

void rotor::fixedUpdate() {
    engine::Rigidbody* rb = rBody.get();
    if (rb == nullptr)
        return;
    const engine::Transform& t = transform();
    rb->addForceAtPosition(t.forward() * power, t.position(), engine::ForceMode::Force);
}

void rotor::update() {
    if (!animationActivated)
        return;
    // A power of 0.5 spins at 350 degrees per second.
    const float degrees = power * 700.0f * time().deltaTime();
    transform().rotate(engine::axis::forward, counterclockwise ? -degrees : degrees);
}
