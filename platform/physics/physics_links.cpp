// Bullet objects that name bodies (vehicles, constraints): kept out of the simulation while one
// of their bodies is being rebuilt and put back when all are built.
#include <algorithm>

#include "platform/physics/physics_engine.h"

namespace engine::detail {

void PhysicsEngine::addLink(BodyLink& link) {
    m_links.push_back(&link);
}

void PhysicsEngine::removeLink(BodyLink& link) {
    if (link.attached) {
        link.detach(*m_dynamics);
        link.attached = false;
    }
    std::erase(m_links, &link);
}

btTransform PhysicsEngine::comFrameOf(const Rigidbody& b) const {
    return b.m_backend && b.m_backend->body ? b.m_backend->comFrame : btTransform::getIdentity();
}

void PhysicsEngine::detachLinksOf(const Rigidbody& b) {
    for (BodyLink* link : m_links)
        if (link->attached && (link->names(b))) {
            link->detach(*m_dynamics);
            link->attached = false;
        }
}

void PhysicsEngine::attachLinks() {
    auto live = [](Rigidbody* b) -> btRigidBody* {
        return b != nullptr && b->m_backend ? b->m_backend->body.get() : nullptr;
    };
    for (BodyLink* link : m_links) {
        if (link->attached)
            continue;
        btRigidBody* a = live(link->bodyA());
        if (a == nullptr)
            continue;
        btRigidBody* b = nullptr;
        if (link->needsB()) {
            b = live(link->bodyB());
            if (b == nullptr)
                continue;
        }
        link->attach(*m_dynamics, *a, b);
        link->attached = true;
    }
}

} // namespace engine::detail
