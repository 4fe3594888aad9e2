// Trigger and collision events: Bullet only keeps contact manifolds, so each step the touching
// collider pairs are collected from them, compared with the pairs of the step before, and the
// differences delivered as enter, stay and exit: per collider pair for collisions, per body for
// a trigger (see Collider::triggerPerCollider).
#include <algorithm>

#include "platform/core/world.h"
#include "platform/physics/physics_engine.h"

namespace engine::detail {

namespace {

// Bullet keeps a contact point while the surfaces stay within its breaking threshold; a point
// counts as touching while they are at most this far apart. So a collision lasts while the
// surfaces stay within 0.01 of each other and ends on the first step they are farther apart.
constexpr float kContactOffset = 0.01f;

const Proxy* proxyOf(const btCollisionObject* o) {
    return o != nullptr && o->getUserIndex() == kShapeTag ? static_cast<const Proxy*>(o->getUserPointer())
                                                          : nullptr;
}

bool gone(const Collider& c) {
    return c.object().pendingRemoval();
}

// Whether a hook of `hooks` could be told on the collider's side: its object or its body's has
// (or had) a component that overrides one. Pairs that no side hears are not kept at all.
bool heard(const Collider& c, const Rigidbody* body, std::uint8_t hooks) {
    return (c.object().hooksEverAttached() & hooks) != 0 ||
           (body != nullptr && (body->object().hooksEverAttached() & hooks) != 0);
}

} // namespace

void PhysicsEngine::collectContacts() {
    m_raw.clear();
    m_pairs.clear();
    std::uint32_t order = 0;
    const int manifolds = m_dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0)
            continue;
        const Proxy* p0 = proxyOf(m->getBody0());
        const Proxy* p1 = proxyOf(m->getBody1());
        if (p0 == nullptr || p1 == nullptr)
            continue;
        const bool trigger = p0->kind == Proxy::Kind::Trigger || p1->kind == Proxy::Kind::Trigger;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            const float d = pt.getDistance();
            // A trigger overlaps only while the shapes interpenetrate.
            if (trigger ? !(d < 0.0f) : !(d <= kContactOffset))
                continue;
            Collider* c0 = colliderOf(*p0, pt.m_index0);
            Collider* c1 = colliderOf(*p1, pt.m_index1);
            if (c0 == nullptr || c1 == nullptr || c0 == c1 || gone(*c0) || gone(*c1))
                continue;
            const std::uint8_t hooks = trigger ? detail::kHookTriggerEvents : detail::kHookCollisionEvents;
            if (!heard(*c0, c0->m_backend->body, hooks) && !heard(*c1, c1->m_backend->body, hooks))
                continue;
            RawContact r;
            r.order = order++;
            r.trigger = trigger;
            r.distance = d;
            if (c0->m_serial < c1->m_serial) {
                r.a = c0;
                r.b = c1;
                r.pointA = pt.getPositionWorldOnA();
                r.pointB = pt.getPositionWorldOnB();
                r.normalOnB = pt.m_normalWorldOnB;
            } else {
                r.a = c1;
                r.b = c0;
                r.pointA = pt.getPositionWorldOnB();
                r.pointB = pt.getPositionWorldOnA();
                r.normalOnB = -pt.m_normalWorldOnB;
            }
            r.key = (std::uint64_t{r.a->m_serial} << 32) | r.b->m_serial;
            m_raw.push_back(r);
        }
    }
    std::sort(m_raw.begin(), m_raw.end(), [](const RawContact& x, const RawContact& y) {
        if (x.key != y.key)
            return x.key < y.key;
        if (x.trigger != y.trigger)
            return x.trigger < y.trigger;
        return x.order < y.order;
    });
    for (std::uint32_t i = 0; i < m_raw.size();) {
        std::uint32_t end = i + 1;
        while (end < m_raw.size() && m_raw[end].key == m_raw[i].key && m_raw[end].trigger == m_raw[i].trigger)
            ++end;
        m_pairs.push_back({m_raw[i].key, m_raw[i].trigger, m_raw[i].a, m_raw[i].b, i, end - i, 0});
        i = end;
    }
}

void PhysicsEngine::deliverEvents() {
    auto before = [](std::uint64_t k1, bool t1, std::uint64_t k2, bool t2) {
        return k1 != k2 ? k1 < k2 : t1 < t2;
    };
    auto collide = [&](Phase phase, Collider& a, Collider& b, const Pair* pair) {
        deliverCollision(phase, a, b, pair, true);
        deliverCollision(phase, b, a, pair, false);
    };
    std::size_t i = 0;
    std::size_t j = 0;
    // Collisions go pair by pair here; trigger pairs only learn when they began, and their hooks
    // follow by groups (deliverTouches). Hooks may disable or remove colliders; that shows at the
    // next step. The pair lists are not touched by anything a hook can call.
    while (i < m_pairs.size() || j < m_previous.size()) {
        const bool haveCurrent = i < m_pairs.size();
        const bool havePrevious = j < m_previous.size();
        if (haveCurrent && (!havePrevious || before(m_pairs[i].key, m_pairs[i].trigger, m_previous[j].key,
                                                    m_previous[j].trigger))) {
            Pair& p = m_pairs[i++];
            if (p.trigger)
                p.since = m_nextSince++;
            else
                collide(Phase::Enter, *p.a, *p.b, &p);
        } else if (haveCurrent && m_pairs[i].key == m_previous[j].key &&
                   m_pairs[i].trigger == m_previous[j].trigger) {
            Pair& p = m_pairs[i++];
            p.since = m_previous[j++].since;
            if (!p.trigger)
                collide(Phase::Stay, *p.a, *p.b, &p);
        } else {
            const PreviousPair& p = m_previous[j++];
            // A removed collider ends its pairs without a word, as removal does in the usual
            // engine; a disabled one (or one on a deactivated object) is still there to tell.
            Collider* a = p.a.get();
            Collider* b = p.b.get();
            if (!p.trigger && a != nullptr && b != nullptr && !gone(*a) && !gone(*b))
                collide(Phase::Exit, *a, *b, nullptr);
        }
    }
    m_previous.clear();
    for (const Pair& p : m_pairs)
        m_previous.push_back({p.key, p.trigger, Ref<Collider>(p.a), Ref<Collider>(p.b), p.since});
    deliverTouches();
}

void PhysicsEngine::deliverTouches() {
    auto groupOf = [this](const Collider& receiver, Collider& other) -> std::uint64_t {
        if (receiver.isTrigger() && !receiver.m_triggerPerCollider)
            if (const Rigidbody* body = bodyOf(other))
                return kBodyGroup | body->m_serial;
        return other.m_serial;
    };
    m_touches.clear();
    for (const Pair& p : m_pairs) {
        if (!p.trigger)
            continue;
        m_touches.push_back({p.a->m_serial, groupOf(*p.a, *p.b), p.since, p.a, p.b});
        m_touches.push_back({p.b->m_serial, groupOf(*p.b, *p.a), p.since, p.b, p.a});
    }
    // By receiver and group, and within a group by when each pair began: a group's first touch
    // names the collider that entered first.
    std::sort(m_touches.begin(), m_touches.end(), [](const Touch& x, const Touch& y) {
        if (x.receiver != y.receiver)
            return x.receiver < y.receiver;
        if (x.group != y.group)
            return x.group < y.group;
        return x.since < y.since;
    });
    auto groupEnd = [](const auto& list, std::size_t from) {
        std::size_t to = from + 1;
        while (to < list.size() && list[to].receiver == list[from].receiver &&
               list[to].group == list[from].group)
            ++to;
        return to;
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < m_touches.size() || j < m_previousTouches.size()) {
        const bool haveCurrent = i < m_touches.size();
        const bool havePrevious = j < m_previousTouches.size();
        const int order = !haveCurrent    ? 1
                          : !havePrevious ? -1
                          : m_touches[i].receiver != m_previousTouches[j].receiver
                              ? (m_touches[i].receiver < m_previousTouches[j].receiver ? -1 : 1)
                          : m_touches[i].group != m_previousTouches[j].group
                              ? (m_touches[i].group < m_previousTouches[j].group ? -1 : 1)
                              : 0;
        if (order <= 0) {
            const Touch& first = m_touches[i];
            deliverTrigger(order < 0 ? Phase::Enter : Phase::Stay, *first.self, *first.other);
            i = groupEnd(m_touches, i);
            if (order == 0)
                j = groupEnd(m_previousTouches, j);
            continue;
        }
        // The group has left: its exit names the first member still there to be named.
        const std::size_t end = groupEnd(m_previousTouches, j);
        Collider* self = m_previousTouches[j].self.get();
        if (self != nullptr && !gone(*self))
            for (std::size_t k = j; k < end; ++k)
                if (Collider* other = m_previousTouches[k].other.get(); other != nullptr && !gone(*other)) {
                    deliverTrigger(Phase::Exit, *self, *other);
                    break;
                }
        j = end;
    }
    m_touchesKept.clear();
    for (const Touch& t : m_touches)
        m_touchesKept.push_back(
            {t.receiver, t.group, t.since, Ref<Collider>(t.self), Ref<Collider>(t.other)});
    std::swap(m_previousTouches, m_touchesKept);
}

Rigidbody* PhysicsEngine::bodyOf(const Collider& c) const {
    return c.m_backend ? c.m_backend->body : c.attachedRigidbody();
}

Vec3 PhysicsEngine::velocityOf(const Rigidbody* b) const {
    if (b == nullptr)
        return Vec3{0.0f};
    return b->m_backend ? b->m_backend->preStepVelocity : b->m_velocity;
}

namespace {

// Every component of the object, disabled ones too; stops when a hook removes or deactivates it.
template <class Call>
void deliverToObject(Object& o, Call&& call) {
    if (o.pendingRemoval() || !o.activeInHierarchy())
        return;
    for (Component* c : o.getComponents<Component>()) {
        if (o.pendingRemoval() || !o.activeInHierarchy())
            return;
        call(*c);
    }
}

template <class Call>
void deliverToSide(Collider& self, Rigidbody* body, Call&& call) {
    Object& own = self.object();
    deliverToObject(own, call);
    if (body != nullptr && &body->object() != &own)
        deliverToObject(body->object(), call);
}

} // namespace

void PhysicsEngine::deliverTrigger(Phase phase, Collider& self, Collider& other) {
    if (gone(self) || gone(other))
        return;
    deliverToSide(self, bodyOf(self), [&](Component& c) {
        switch (phase) {
        case Phase::Enter:
            c.onTriggerEnter(other);
            break;
        case Phase::Stay:
            c.onTriggerStay(other);
            break;
        case Phase::Exit:
            c.onTriggerExit(other);
            break;
        }
    });
}

void PhysicsEngine::deliverCollision(Phase phase, Collider& self, Collider& other, const Pair* pair,
                                     bool selfIsA) {
    if (gone(self) || gone(other))
        return;
    Rigidbody* selfBody = bodyOf(self);
    Rigidbody* otherBody = bodyOf(other);
    Collision& col = m_collision;
    col.collider = &other;
    col.rigidbody = otherBody;
    col.object = otherBody != nullptr ? &otherBody->object() : &other.object();
    col.relativeVelocity = velocityOf(otherBody) - velocityOf(selfBody);
    col.contacts.clear();
    if (pair != nullptr)
        for (std::uint32_t k = pair->first; k < pair->first + pair->count; ++k) {
            const RawContact& r = m_raw[k];
            const btVector3 n = r.normalOnB.fuzzyZero() ? r.normalOnB : r.normalOnB.normalized();
            ContactPoint cp;
            cp.point = toVec((r.pointA + r.pointB) * 0.5f);
            cp.normal = selfIsA ? toVec(n) : -toVec(n);
            cp.separation = r.distance;
            cp.thisCollider = &self;
            cp.otherCollider = &other;
            col.contacts.push_back(cp);
        }
    deliverToSide(self, selfBody, [&](Component& c) {
        switch (phase) {
        case Phase::Enter:
            c.onCollisionEnter(col);
            break;
        case Phase::Stay:
            c.onCollisionStay(col);
            break;
        case Phase::Exit:
            c.onCollisionExit(col);
            break;
        }
    });
}

} // namespace engine::detail
