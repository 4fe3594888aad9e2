#include "platform/physics/physics_engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <glm/gtx/component_wise.hpp>

#include "platform/core/world.h"

namespace engine::detail {

namespace {

// The usual engine's default surface: friction 0.6, no bounce.
constexpr btScalar kFriction = 0.6f;
// Bullet's default margin for convex shapes; thin boxes get a smaller one so that the margin,
// which lies inside the box, never exceeds it.
constexpr btScalar kConvexMargin = 0.04f;

const Proxy* proxyOf(const btCollisionObject* o) {
    return o != nullptr && o->getUserIndex() == kShapeTag ? static_cast<const Proxy*>(o->getUserPointer())
                                                          : nullptr;
}

struct OverlapFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Proxy* a = proxyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Proxy* b = proxyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (a == nullptr || b == nullptr)
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        return a->engine->pairAllowed(*a, *b);
    }
};

// The broadphase sees a compound body as one object; this filters its parts by their own
// layers. Bullet keeps the hook process-wide, so shapes that are not ours always pass.
bool childShapesCollide(const btCollisionShape* s0, const btCollisionShape* s1) {
    if (s0->getUserIndex() != kShapeTag || s1->getUserIndex() != kShapeTag)
        return true;
    const auto* c0 = static_cast<const ColliderBackend*>(s0->getUserPointer());
    const auto* c1 = static_cast<const ColliderBackend*>(s1->getUserPointer());
    return c0->proxy.engine->layersCollide(c0->layer, c1->layer);
}

bool isZero(Vec3 v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

btMatrix3x3 worldInertia(const btRigidBody& body) {
    const btMatrix3x3& r = body.getWorldTransform().getBasis();
    return r.scaled(body.getLocalInertia()) * r.transpose();
}

btVector3 freeAxes(unsigned constraints, unsigned xBit) {
    return {(constraints & xBit) ? 0.0f : 1.0f, (constraints & (xBit << 1)) ? 0.0f : 1.0f,
            (constraints & (xBit << 2)) ? 0.0f : 1.0f};
}

// Placement of a collider's shape frame in the world: its centre and the object's rotation.
Vec3 shapeFramePosition(const Collider& c) {
    return c.shape() == ColliderShape::Mesh ? c.transform().position()
                                            : c.transform().transformPoint(shapeCenter(c));
}

LayerMask unionOfRows(const std::array<LayerMask, 32>& rows, LayerMask layers) {
    LayerMask out = 0;
    for (int i = 0; i < 32; ++i)
        if (layers & layerBit(i))
            out |= rows[i];
    return out;
}

struct MassProperties {
    btTransform frame = btTransform::getIdentity(); // principal frame in the object's frame
    btVector3 inertia{0.0f, 0.0f, 0.0f};
};

// Mass shared among the parts by volume, centre of mass, and the inertia tensor about it
// turned to its principal axes.
MassProperties massProperties(const std::vector<ColliderBackend*>& parts, float mass) {
    MassProperties out;
    double volume = 0.0;
    int count = 0;
    for (const ColliderBackend* p : parts)
        if (p->geometry.kind != ColliderShape::Mesh) {
            volume += p->geometry.volume;
            ++count;
        }
    if (count == 0) {
        out.inertia = btVector3(1.0f, 1.0f, 1.0f) * (mass / 6.0f); // a unit cube
        return out;
    }
    auto share = [&](const ColliderBackend& p) {
        return volume > 0.0 ? static_cast<btScalar>(mass * (p.geometry.volume / volume)) : mass / count;
    };
    btVector3 center(0.0f, 0.0f, 0.0f);
    for (const ColliderBackend* p : parts)
        if (p->geometry.kind != ColliderShape::Mesh)
            center += toBt(p->position) * share(*p);
    center /= mass;
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const ColliderBackend* p : parts) {
        if (p->geometry.kind == ColliderShape::Mesh)
            continue;
        const btScalar m = share(*p);
        const btMatrix3x3 r(toBt(p->rotation));
        tensor += r.scaled(toBt(p->geometry.unitInertia) * m) * r.transpose();
        const btVector3 d = toBt(p->position) - center;
        const btScalar d2 = d.length2();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                tensor[i][j] += m * ((i == j ? d2 : 0.0f) - d[i] * d[j]);
    }
    btMatrix3x3 axes;
    tensor.diagonalize(axes, 1e-5f, 20);
    out.frame = btTransform(axes, center);
    out.inertia = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
    return out;
}

// Bullet walks every collision object several times a step: for the boxes to refresh, the
// kinematic poses to keep and the simulation islands. Static objects take no part in any of
// these (their boxes are refreshed when they move; they belong to no island), so in a scene of
// many walls those walks cost more than the bodies' own work. These two walk only the objects
// that are not static, in Bullet's order of objects, from the engine's list of them; until the
// list is current (structure changed and not yet listed again) they do Bullet's own full walk.
struct MovingObjects {
    const std::vector<btCollisionObject*>* list = nullptr;
    const bool* stale = nullptr;               // the list awaits a refresh
    const std::uint64_t* generation = nullptr; // counts the list's refreshes
    bool current() const { return !*stale; }
};

class IslandManager final : public btSimulationIslandManager {
public:
    explicit IslandManager(MovingObjects moving) : m_moving(moving) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        // After a refresh of the list one full walk leaves the static objects as Bullet's own
        // walk leaves them every step (no island, no solver slot); nothing changes that since.
        m_fast = m_moving.current() && *m_moving.generation == m_seen;
        if (!m_fast) {
            btSimulationIslandManager::updateActivationState(world, dispatcher);
            return;
        }
        int index = 0;
        for (btCollisionObject* o : *m_moving.list) {
            if (!o->isStaticOrKinematicObject())
                o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(1.0f);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }

    void storeIslandActivationState(btCollisionWorld* world) override {
        if (!m_fast) {
            btSimulationIslandManager::storeIslandActivationState(world);
            if (m_moving.current())
                m_seen = *m_moving.generation;
            return;
        }
        int index = 0;
        for (btCollisionObject* o : *m_moving.list) {
            if (!o->isStaticOrKinematicObject()) {
                o->setIslandTag(getUnionFind().find(index));
                getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
                o->setCompanionId(-1);
                ++index;
            } else {
                o->setIslandTag(-1);
                o->setCompanionId(-2);
            }
        }
    }

private:
    MovingObjects m_moving;
    std::uint64_t m_seen = ~std::uint64_t{0}; // the generation the last full walk saw
    bool m_fast = false;
};

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration, MovingObjects moving)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), m_moving(moving) {
        // The base made its own island manager in the same way; it frees whichever it owns.
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        void* memory = btAlignedAlloc(sizeof(IslandManager), 16);
        m_islandManager = new (memory) IslandManager(moving);
    }

    void updateAabbs() override {
        if (m_forceUpdateAllAabbs || !m_moving.current()) {
            btDiscreteDynamicsWorld::updateAabbs();
            return;
        }
        for (btCollisionObject* o : *m_moving.list)
            if (o->isActive())
                updateSingleAabb(o);
    }

    void saveKinematicState(btScalar timeStep) override {
        if (!m_moving.current()) {
            btDiscreteDynamicsWorld::saveKinematicState(timeStep);
            return;
        }
        for (btCollisionObject* o : *m_moving.list)
            if (btRigidBody* body = btRigidBody::upcast(o);
                body != nullptr && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
                body->saveKinematicState(timeStep);
    }

private:
    MovingObjects m_moving;
};

} // namespace

// ---------------------------------------------------------------- life

PhysicsEngine::PhysicsEngine(World& world) : m_world(&world) {
    m_configuration = std::make_unique<btDefaultCollisionConfiguration>();
    m_dispatcher = std::make_unique<btCollisionDispatcher>(m_configuration.get());
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_dynamics = std::make_unique<DynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                 m_configuration.get(),
                                                 MovingObjects{&m_awake, &m_listsDirty, &m_listsGeneration});
    // Gravity, forces and drag are applied by hand before each step (see integrate).
    m_dynamics->setGravity(btVector3(0, 0, 0));
    // Static boxes are refreshed when they move, not every step.
    m_dynamics->setForceUpdateAllAabbs(false);
    m_filter = std::make_unique<OverlapFilter>();
    m_dynamics->getPairCache()->setOverlapFilterCallback(m_filter.get());
    m_layerCollides.fill(kAllLayers);
    gCompoundChildShapePairCallback = &childShapesCollide;
    gCompoundCompoundChildShapePairCallback = &childShapesCollide;
}

PhysicsEngine::~PhysicsEngine() {
    // Normally empty: the world removes its objects before its services.
    for (BodyLink* link : m_links)
        if (link->attached) {
            link->detach(*m_dynamics);
            link->attached = false;
        }
    while (!m_bodies.empty()) {
        Rigidbody* b = m_bodies.back();
        removeBody(*b);
        b->m_physics = nullptr;
    }
    while (!m_colliders.empty()) {
        Collider* c = m_colliders.back();
        removeCollider(*c);
        c->m_physics = nullptr;
    }
    m_dynamics.reset();
}

// ---------------------------------------------------------------- membership

void PhysicsEngine::addCollider(Collider& c) {
    if (c.m_serial == 0)
        c.m_serial = m_nextSerial++;
    c.m_backend = std::make_unique<ColliderBackend>();
    ColliderBackend& cb = *c.m_backend;
    cb.owner = &c;
    cb.proxy.engine = this;
    cb.proxy.collider = &cb;
    cb.order = m_nextOrder++;
    m_colliders.push_back(&c);
    watch(cb);
    m_structureDirty = true;
    m_attachmentsDirty = true;
}

void PhysicsEngine::removeCollider(Collider& c) {
    if (!c.m_backend)
        return;
    ColliderBackend& cb = *c.m_backend;
    detachFromBody(cb);
    removeOwnObject(cb);
    unwatch(cb);
    std::erase(m_movedStatics, &cb);
    cb.shape.reset();
    c.m_backend.reset();
    std::erase(m_colliders, &c);
}

void PhysicsEngine::addBody(Rigidbody& b) {
    if (b.m_serial == 0)
        b.m_serial = m_nextBodySerial++;
    b.m_backend = std::make_unique<BodyBackend>();
    BodyBackend& bb = *b.m_backend;
    bb.owner = &b;
    bb.proxy.kind = Proxy::Kind::Body;
    bb.proxy.body = &b;
    bb.proxy.bodyBackend = &bb;
    bb.proxy.engine = this;
    m_bodies.push_back(&b);
    m_structureDirty = true;
    m_attachmentsDirty = true;
}

void PhysicsEngine::removeBody(Rigidbody& b) {
    if (!b.m_backend)
        return;
    teardownBody(*b.m_backend, true);
    for (Collider* c : m_colliders) {
        ColliderBackend& cb = *c->m_backend;
        if (cb.body != &b)
            continue;
        // Triggers riding the body keep their object until rebuilt; it must not name the body.
        cb.body = nullptr;
        cb.proxy.body = nullptr;
        cb.inCompound = false;
        cb.dirty = true;
    }
    b.m_backend.reset();
    std::erase(m_bodies, &b);
    // Forces asked for while it was simulated do not wait for its return.
    b.m_force = b.m_torque = b.m_angularAcceleration = Vec3{0.0f};
    b.m_velocityChange = b.m_angularImpulse = b.m_angularVelocityChange = Vec3{0.0f};
    b.m_hasMovePosition = b.m_hasMoveRotation = false;
    m_structureDirty = true;
    m_attachmentsDirty = true;
}

void PhysicsEngine::colliderChanged(Collider& c) {
    if (!c.m_backend)
        return;
    c.m_backend->dirty = true;
    m_structureDirty = true;
}

void PhysicsEngine::bodyChanged(Rigidbody& b) {
    if (!b.m_backend)
        return;
    b.m_backend->dirty = true;
    m_structureDirty = true;
}

void PhysicsEngine::watch(ColliderBackend& cb) {
    Transform& t = cb.owner->transform();
    std::vector<ColliderBackend*>& on = m_watched[&t];
    if (on.empty())
        t.setWatcher(this);
    on.push_back(&cb);
}

void PhysicsEngine::unwatch(ColliderBackend& cb) {
    Transform& t = cb.owner->transform();
    const auto it = m_watched.find(&t);
    if (it == m_watched.end())
        return;
    std::erase(it->second, &cb);
    if (it->second.empty()) {
        t.setWatcher(nullptr);
        m_watched.erase(it);
    }
}

void PhysicsEngine::transformChanged(Transform& t) {
    m_changed.push_back(&t);
    // Without steps (a paused world) a transform read and moved every frame tells every frame.
    if (m_changed.size() > 2 * m_watched.size() + 64) {
        std::sort(m_changed.begin(), m_changed.end());
        m_changed.erase(std::unique(m_changed.begin(), m_changed.end()), m_changed.end());
    }
}

void PhysicsEngine::refreshLists() {
    m_listsDirty = false;
    ++m_listsGeneration;
    m_riders.clear();
    m_awake.clear();
    for (Collider* c : m_colliders)
        if (ColliderBackend& cb = *c->m_backend; cb.object && cb.body != nullptr) {
            m_riders.push_back(&cb);
            m_awake.push_back(cb.object.get());
        }
    for (Rigidbody* b : m_bodies)
        if (b->m_backend->body)
            m_awake.push_back(b->m_backend->body.get());
    std::sort(m_awake.begin(), m_awake.end(), [](const btCollisionObject* x, const btCollisionObject* y) {
        return x->getWorldArrayIndex() < y->getWorldArrayIndex();
    });
}

// ---------------------------------------------------------------- structure

Rigidbody* PhysicsEngine::findBody(const Collider& c) const {
    for (const Object* o = &c.object(); o != nullptr; o = o->parentObject())
        for (Rigidbody* rb : o->getComponents<Rigidbody>())
            if (rb->m_backend)
                return rb;
    return nullptr;
}

void PhysicsEngine::refreshAttachments() {
    m_attachmentsDirty = false;
    for (Collider* c : m_colliders) {
        ColliderBackend& cb = *c->m_backend;
        cb.chain.clear();
        for (const Transform* t = &c->transform(); t != nullptr; t = t->parent())
            cb.chain.push_back(t);
        Rigidbody* rb = findBody(*c);
        if (rb == cb.body)
            continue;
        detachFromBody(cb);
        cb.body = rb;
        cb.dirty = true;
        if (rb != nullptr)
            rb->m_backend->dirty = true;
    }
}

void PhysicsEngine::prepare() {
    if (!m_structureDirty)
        return;
    m_structureDirty = false;
    if (m_readdAll) {
        m_readdAll = false;
        for (Collider* c : m_colliders)
            c->m_backend->dirty = true;
        for (Rigidbody* b : m_bodies)
            b->m_backend->dirty = true;
    }
    if (m_attachmentsDirty)
        refreshAttachments();
    for (Collider* c : m_colliders)
        if (c->m_backend->dirty)
            buildCollider(*c->m_backend);
    for (Rigidbody* b : m_bodies)
        if (b->m_backend->dirty)
            buildBody(*b->m_backend);
    if (m_listsDirty)
        refreshLists();
}

void PhysicsEngine::detachFromBody(ColliderBackend& cb) {
    if (cb.inCompound && cb.body != nullptr && cb.body->m_backend) {
        BodyBackend& bb = *cb.body->m_backend;
        // Out of the compound at once: the shape may be deleted before the body is rebuilt. A
        // body whose shape is this collider's own leaves the simulation until then.
        if (bb.compound)
            bb.compound->removeChildShape(cb.shape.get());
        else if (bb.body && bb.body->getCollisionShape() == cb.shape.get())
            teardownBody(bb, true);
        std::erase(bb.children, &cb);
        bb.dirty = true;
        m_structureDirty = true;
    }
    cb.inCompound = false;
    cb.body = nullptr;
}

void PhysicsEngine::removeOwnObject(ColliderBackend& cb) {
    if (cb.object) {
        std::erase(m_riders, &cb);
        std::erase(m_awake, cb.object.get());
        m_listsDirty = true;
        m_dynamics->removeCollisionObject(cb.object.get());
        cb.object.reset();
    }
}

void PhysicsEngine::buildShape(ColliderBackend& cb) {
    const Collider& c = *cb.owner;
    cb.shape.reset();
    cb.meshArray.reset();
    cb.geometry = measureShape(c, cb.scale);
    const ShapeGeometry& g = cb.geometry;
    switch (c.shape()) {
    case ColliderShape::Box: {
        auto box = std::make_unique<btBoxShape>(toBt(g.halfExtents));
        const float thinnest = std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
        box->setMargin(std::min(kConvexMargin, 0.25f * thinnest));
        cb.shape = std::move(box);
        break;
    }
    case ColliderShape::Sphere:
        cb.shape = std::make_unique<btSphereShape>(g.radius);
        break;
    case ColliderShape::Capsule:
        if (g.axis == 0)
            cb.shape = std::make_unique<btCapsuleShapeX>(g.radius, 2.0f * g.halfLength);
        else if (g.axis == 2)
            cb.shape = std::make_unique<btCapsuleShapeZ>(g.radius, 2.0f * g.halfLength);
        else
            cb.shape = std::make_unique<btCapsuleShape>(g.radius, 2.0f * g.halfLength);
        break;
    case ColliderShape::Mesh: {
        const auto& mesh = static_cast<const MeshCollider&>(c);
        if (mesh.indices().empty())
            return; // nothing to collide with
        cb.meshVertices.clear();
        for (const Vec3& v : mesh.vertices()) {
            const Vec3 s = v * cb.scale;
            cb.meshVertices.insert(cb.meshVertices.end(), {s.x, s.y, s.z});
        }
        cb.meshIndices = mesh.indices();
        cb.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(cb.meshIndices.size() / 3), cb.meshIndices.data(),
            static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh.vertices().size()),
            cb.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        cb.shape = std::make_unique<btBvhTriangleMeshShape>(cb.meshArray.get(), true);
        break;
    }
    }
    cb.shape->setUserPointer(&cb);
    cb.shape->setUserIndex(kShapeTag);
}

void PhysicsEngine::buildCollider(ColliderBackend& cb) {
    cb.dirty = false;
    Collider& c = *cb.owner;
    const Transform& t = c.transform();
    if (cb.inCompound) {
        Rigidbody* keep = cb.body;
        detachFromBody(cb);
        cb.body = keep;
    }
    removeOwnObject(cb);
    cb.layer = c.object().layer();
    cb.scale = t.lossyScale();
    buildShape(cb);
    if (!cb.shape)
        return;
    if (cb.body != nullptr && !c.isTrigger()) {
        // Part of the body's compound, made when the body is (re)built.
        cb.body->m_backend->dirty = true;
        return;
    }
    cb.position = shapeFramePosition(c);
    cb.rotation = t.rotation();
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(cb.shape.get());
    object->setWorldTransform(toBt(cb.position, cb.rotation));
    object->setFriction(kFriction);
    cb.proxy.kind = c.isTrigger() ? Proxy::Kind::Trigger : Proxy::Kind::Static;
    cb.proxy.body = cb.body;
    cb.proxy.layers = layerBit(cb.layer);
    cb.proxy.collidesWith = m_layerCollides[static_cast<std::size_t>(cb.layer)];
    int flags = c.isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (cb.body != nullptr) {
        // A trigger riding a body: moved to its transform after every step.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        object->forceActivationState(ISLAND_SLEEPING);
    }
    object->setCollisionFlags(flags);
    object->setUserPointer(&cb.proxy);
    object->setUserIndex(kShapeTag);
    m_dynamics->addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter,
                                   btBroadphaseProxy::AllFilter);
    cb.object = std::move(object);
    m_listsDirty = true;
    if (cb.body == nullptr)
        ++m_staticsBuilt;
}

void PhysicsEngine::teardownBody(BodyBackend& bb, bool keepState) {
    if (bb.body) {
        Rigidbody& b = *bb.owner;
        if (keepState) {
            b.m_velocity = toVec(bb.body->getLinearVelocity());
            b.m_angularVelocity = toVec(bb.body->getAngularVelocity());
            b.m_sleeping = bb.body->getActivationState() == ISLAND_SLEEPING;
        }
        detachLinksOf(b); // before the body they name goes
        std::erase(m_awake, bb.body.get());
        m_listsDirty = true;
        m_dynamics->removeRigidBody(bb.body.get());
        bb.body.reset();
    }
    bb.compound.reset();
    for (ColliderBackend* cb : bb.children)
        cb->inCompound = false;
    bb.children.clear();
}

void PhysicsEngine::buildBody(BodyBackend& bb) {
    Rigidbody& b = *bb.owner;
    teardownBody(bb, true);
    bb.dirty = false;
    const Transform& t = b.transform();
    const Vec3 objectPosition = t.position();
    const Quat objectRotation = t.rotation();
    const Quat toObject = glm::conjugate(objectRotation);
    const bool kinematic = b.m_isKinematic;

    for (Collider* c : m_colliders) {
        ColliderBackend& cb = *c->m_backend;
        if (cb.body != &b || c->isTrigger() || !cb.shape)
            continue;
        if (c->shape() == ColliderShape::Mesh && !kinematic) {
            m_world->log().error(
                "MeshCollider on \"" + c->object().path() +
                "\" is ignored: a dynamic rigidbody cannot carry a triangle mesh (make the body "
                "kinematic, or use boxes, spheres and capsules)");
            continue;
        }
        cb.position = toObject * (shapeFramePosition(*c) - objectPosition);
        cb.rotation = glm::normalize(toObject * c->transform().rotation());
        cb.inCompound = true;
        bb.children.push_back(&cb);
    }

    // A lone collider on the body's own object (most bodies) is simulated as it is: the body
    // frame is put on the shape's frame, which is also the shape's principal frame. A kinematic
    // body keeps its object's frame, so only a shape placed there can do without a compound.
    const ColliderBackend* lone = bb.children.size() == 1 ? bb.children.front() : nullptr;
    const bool direct =
        lone != nullptr && &lone->owner->transform() == &t && lone->geometry.kind != ColliderShape::Mesh &&
        (!kinematic || (isZero(lone->position) && lone->rotation == Quat(1.0f, 0.0f, 0.0f, 0.0f)));
    MassProperties props;
    if (direct && !kinematic) {
        props.frame = toBt(lone->position, lone->rotation);
        props.inertia = toBt(lone->geometry.unitInertia) * b.m_mass;
    } else if (!kinematic) {
        props = massProperties(bb.children, b.m_mass);
    }
    bb.comFrame = props.frame;
    LayerMask layers = 0;
    for (const ColliderBackend* cb : bb.children)
        layers |= layerBit(cb->layer);
    btCollisionShape* shape = direct ? lone->shape.get() : nullptr;
    if (!direct) {
        const btTransform toBodyFrame = bb.comFrame.inverse();
        bb.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(bb.children.size()));
        for (const ColliderBackend* cb : bb.children)
            bb.compound->addChildShape(toBodyFrame * toBt(cb->position, cb->rotation), cb->shape.get());
        shape = bb.compound.get();
    }
    if (layers == 0)
        layers = layerBit(b.object().layer());
    bb.proxy.dynamic = !kinematic;
    bb.proxy.layers = layers;
    bb.proxy.collidesWith = unionOfRows(m_layerCollides, layers);

    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : b.m_mass, nullptr, shape,
                                                  kinematic ? btVector3(0, 0, 0) : props.inertia);
    info.m_friction = kFriction;
    info.m_restitution = 0.0f;
    bb.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *bb.body;
    body.setUserPointer(&bb.proxy);
    body.setUserIndex(kShapeTag);
    // No gyroscopic term, as in the usual engine; the flight controller's gains assume none.
    // Gravity comes with the other forces in integrate().
    body.setFlags(BT_DISABLE_WORLD_GRAVITY);
    const btTransform pose = toBt(objectPosition, objectRotation) * bb.comFrame;
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    bb.position = objectPosition;
    bb.rotation = objectRotation;
    if (kinematic) {
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setLinearFactor(freeAxes(b.m_constraints, FreezePositionX));
        body.setAngularFactor(freeAxes(b.m_constraints, FreezeRotationX));
        body.setLinearVelocity(toBt(b.m_velocity) * body.getLinearFactor());
        body.setAngularVelocity(toBt(b.m_angularVelocity) * body.getAngularFactor());
        body.forceActivationState(DISABLE_DEACTIVATION);
    }
    body.updateInertiaTensor();
    m_dynamics->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    m_listsDirty = true;
    if (!kinematic && b.m_sleeping)
        body.forceActivationState(ISLAND_SLEEPING);
}

// ---------------------------------------------------------------- body state

btRigidBody* PhysicsEngine::liveBody(const Rigidbody& b) {
    prepare(); // a body added or changed since the last step answers as it will simulate
    return b.m_backend ? b.m_backend->body.get() : nullptr;
}

void PhysicsEngine::updateGravity(Rigidbody& b) {
    btRigidBody* body = liveBody(b);
    if (body != nullptr && !b.m_isKinematic)
        body->forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsEngine::updateConstraints(Rigidbody& b) {
    btRigidBody* body = liveBody(b);
    if (body == nullptr || b.m_isKinematic)
        return;
    body->setLinearFactor(freeAxes(b.m_constraints, FreezePositionX));
    body->setAngularFactor(freeAxes(b.m_constraints, FreezeRotationX));
    body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
    body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
    body->forceActivationState(DISABLE_DEACTIVATION);
}

Vec3 PhysicsEngine::bodyPosition(const Rigidbody& b) const {
    const BodyBackend& bb = *b.m_backend;
    return toVec((bb.body->getWorldTransform() * bb.comFrame.inverse()).getOrigin());
}

Quat PhysicsEngine::bodyRotation(const Rigidbody& b) const {
    const BodyBackend& bb = *b.m_backend;
    return glm::normalize(toQuat((bb.body->getWorldTransform() * bb.comFrame.inverse()).getRotation()));
}

Vec3 PhysicsEngine::bodyCenterOfMass(const Rigidbody& b) const {
    return toVec(b.m_backend->body->getWorldTransform().getOrigin());
}

Vec3 PhysicsEngine::bodyLocalCenterOfMass(const Rigidbody& b) const {
    return toVec(b.m_backend->comFrame.getOrigin());
}

// ---------------------------------------------------------------- layers and gravity

void PhysicsEngine::setGravity(Vec3 g) {
    m_gravity = g;
    for (Rigidbody* b : m_bodies)
        if (btRigidBody* body = liveBody(*b); body != nullptr && !b->m_isKinematic && b->m_useGravity)
            body->forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsEngine::ignoreLayerCollision(int a, int b, bool ignore) {
    const LayerMask before = m_layerCollides[static_cast<std::size_t>(a)];
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
        LayerMask& row = m_layerCollides[static_cast<std::size_t>(x)];
        row = ignore ? (row & ~layerBit(y)) : (row | layerBit(y));
    }
    if (m_layerCollides[static_cast<std::size_t>(a)] == before)
        return;
    // Pairs the broadphase already holds or refused are decided again by adding everything anew.
    m_readdAll = true;
    m_structureDirty = true;
}

bool PhysicsEngine::pairAllowed(const Proxy& a, const Proxy& b) const {
    if (a.body != nullptr && a.body == b.body)
        return false; // parts and triggers of one body
    if ((a.collidesWith & b.layers) == 0)
        return false;
    if (a.kind == Proxy::Kind::Trigger || b.kind == Proxy::Kind::Trigger)
        return a.body != nullptr || b.body != nullptr;
    return (a.kind == Proxy::Kind::Body && a.dynamic) || (b.kind == Proxy::Kind::Body && b.dynamic);
}

Collider* PhysicsEngine::colliderOf(const Proxy& proxy, int index) {
    if (proxy.kind != Proxy::Kind::Body)
        return proxy.collider->owner;
    const auto& children = proxy.bodyBackend->children;
    if (index >= 0 && static_cast<std::size_t>(index) < children.size())
        return children[static_cast<std::size_t>(index)]->owner;
    return children.size() == 1 ? children.front()->owner : nullptr;
}

// ---------------------------------------------------------------- per step

bool PhysicsEngine::detectChanges() {
    // Only the colliders on transforms that told of a change: the others stand as last taken.
    // Reading a told transform's placement here is what lets it tell of its next change.
    ++m_changePass;
    m_movedStatics.clear();
    for (Transform* changed : m_changed) {
        const auto it = m_watched.find(changed);
        if (it == m_watched.end())
            continue; // its colliders have gone since
        for (ColliderBackend* cbp : it->second) {
            ColliderBackend& cb = *cbp;
            if (cb.seenPass == m_changePass)
                continue;
            cb.seenPass = m_changePass;
            detectChange(cb);
            m_movedStatics.push_back(&cb);
        }
    }
    m_changed.clear();
    std::sort(m_movedStatics.begin(), m_movedStatics.end(),
              [](const ColliderBackend* x, const ColliderBackend* y) { return x->order < y->order; });
    return m_structureDirty;
}

void PhysicsEngine::detectChange(ColliderBackend& cb) {
    {
        const Collider* c = cb.owner;
        // Re-parenting can hand the collider to another body (or none).
        std::size_t i = 0;
        const Transform* t = &c->transform();
        for (; t != nullptr && i < cb.chain.size() && cb.chain[i] == t; t = t->parent())
            ++i;
        if (t != nullptr || i != cb.chain.size()) {
            m_attachmentsDirty = true;
            m_structureDirty = true;
        }
        if (c->object().layer() != cb.layer || c->transform().lossyScale() != cb.scale) {
            cb.dirty = true;
            m_structureDirty = true;
        }
    }
}

void PhysicsEngine::syncOwnObject(ColliderBackend& cb) {
    const Collider& c = *cb.owner;
    const Vec3 position = shapeFramePosition(c);
    const Quat rotation = c.transform().rotation();
    if (position == cb.position && rotation == cb.rotation)
        return;
    cb.position = position;
    cb.rotation = rotation;
    cb.object->setWorldTransform(toBt(position, rotation));
    if (cb.body == nullptr)
        m_dynamics->updateSingleAabb(cb.object.get()); // a static object's box is not refreshed otherwise
}

void PhysicsEngine::syncBody(BodyBackend& bb) {
    if (!bb.body)
        return;
    Rigidbody& b = *bb.owner;
    btRigidBody& body = *bb.body;
    const Transform& t = b.transform();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    auto teleport = [&](const btTransform& pose) {
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.updateInertiaTensor();
        if (!b.m_isKinematic)
            body.forceActivationState(DISABLE_DEACTIVATION);
    };
    if (position != bb.position || rotation != bb.rotation) {
        // Moved or turned by its transform: put there at once, velocities kept.
        bb.position = position;
        bb.rotation = rotation;
        teleport(toBt(position, rotation) * bb.comFrame);
    }
    if (b.m_hasMovePosition || b.m_hasMoveRotation) {
        const btTransform pose = toBt(b.m_hasMovePosition ? b.m_movePosition : position,
                                      b.m_hasMoveRotation ? glm::normalize(b.m_moveRotation) : rotation) *
                                 bb.comFrame;
        if (b.m_isKinematic)
            body.setWorldTransform(pose); // the step derives the kinematic velocity from the move
        else
            teleport(pose);
        b.m_hasMovePosition = b.m_hasMoveRotation = false;
        bb.writePending = true;
    }
    // Parts moved within the body (a turning rotor): only their placement changes; the mass
    // properties stay those of the last build.
    const Quat toObject = glm::conjugate(rotation);
    const Transform& bodyTransform = b.transform();
    bool partsMoved = false;
    for (std::size_t i = 0; bb.compound && i < bb.children.size(); ++i) {
        ColliderBackend& cb = *bb.children[i];
        const Collider& c = *cb.owner;
        if (&c.transform() == &bodyTransform)
            continue; // on the body's own object: fixed unless its shape changes
        const Vec3 p = toObject * (shapeFramePosition(c) - position);
        const Quat q = glm::normalize(toObject * c.transform().rotation());
        // Rounding of the world values moves a part by a hair every step; that is no move.
        const Vec3 gap = glm::abs(p - cb.position);
        const float tolerance = 1e-5f + 1e-6f * glm::compMax(glm::abs(position));
        if (glm::compMax(gap) <= tolerance && std::fabs(glm::dot(q, cb.rotation)) > 1.0f - 1e-7f)
            continue;
        cb.position = p;
        cb.rotation = q;
        bb.compound->updateChildTransform(static_cast<int>(i), bb.comFrame.inverse() * toBt(p, q), false);
        partsMoved = true;
    }
    if (partsMoved)
        bb.compound->recalculateLocalAabb();
}

void PhysicsEngine::syncPoses() {
    for (ColliderBackend* cb : m_movedStatics)
        if (cb->object && cb->body == nullptr)
            syncOwnObject(*cb);
    m_movedStatics.clear();
    for (Rigidbody* b : m_bodies)
        syncBody(*b->m_backend);
    if (m_listsDirty)
        refreshLists();
    for (ColliderBackend* cb : m_riders)
        syncOwnObject(*cb);
}

void PhysicsEngine::syncTransforms() {
    detectChanges();
    prepare();
    syncPoses();
    m_aabbsStale = true;
}

void PhysicsEngine::integrate(Rigidbody& b, btRigidBody& body, float dt) {
    // The usual engine's order: forces, gravity and velocity changes first, then drag
    // v *= max(0, 1 − drag·dt) and the angular cap; the solver and the move follow in the step.
    // Bullet's own damping, (1 − d)^dt in single precision, cannot reach this law for strong drag.
    const bool pending = !isZero(b.m_force) || !isZero(b.m_torque) || !isZero(b.m_angularAcceleration) ||
                         !isZero(b.m_velocityChange) || !isZero(b.m_angularImpulse) ||
                         !isZero(b.m_angularVelocityChange);
    if (pending && body.getActivationState() == ISLAND_SLEEPING)
        body.forceActivationState(DISABLE_DEACTIVATION);
    if (body.getActivationState() != ISLAND_SLEEPING) {
        btVector3 acceleration = toBt(b.m_force) * body.getInvMass();
        if (b.m_useGravity)
            acceleration += toBt(m_gravity);
        btVector3 v = body.getLinearVelocity() +
                      (acceleration * dt + toBt(b.m_velocityChange)) * body.getLinearFactor();
        const btMatrix3x3& inverseInertia = body.getInvInertiaTensorWorld();
        btVector3 torque = toBt(b.m_torque);
        if (!isZero(b.m_angularAcceleration))
            torque += worldInertia(body) * toBt(b.m_angularAcceleration);
        btVector3 w = body.getAngularVelocity() + (inverseInertia * (torque * dt + toBt(b.m_angularImpulse)) +
                                                   toBt(b.m_angularVelocityChange)) *
                                                      body.getAngularFactor();
        v *= std::max(0.0f, 1.0f - b.m_drag * dt);
        w *= std::max(0.0f, 1.0f - b.m_angularDrag * dt);
        const btScalar limit = b.m_maxAngularVelocity;
        if (w.length2() > limit * limit)
            w *= limit / w.length();
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
    }
    b.m_force = b.m_torque = b.m_angularAcceleration = Vec3{0.0f};
    b.m_velocityChange = b.m_angularImpulse = b.m_angularVelocityChange = Vec3{0.0f};
}

void PhysicsEngine::writeBack() {
    for (Rigidbody* b : m_bodies) {
        BodyBackend& bb = *b->m_backend;
        if (!bb.body)
            continue;
        const bool pending = bb.writePending;
        bb.writePending = false;
        if (b->m_isKinematic ? !pending : bb.body->getActivationState() == ISLAND_SLEEPING)
            continue;
        const btTransform pose = bb.body->getWorldTransform() * bb.comFrame.inverse();
        Transform& t = b->transform();
        t.setPositionAndRotation(toVec(pose.getOrigin()), glm::normalize(toQuat(pose.getRotation())));
        // What the transform now reads, so that the next step sees it as unmoved.
        bb.position = t.position();
        bb.rotation = t.rotation();
    }
    if (m_listsDirty)
        refreshLists();
    for (ColliderBackend* cb : m_riders)
        syncOwnObject(*cb);
}

void PhysicsEngine::ensureAabbs() {
    if (!m_aabbsStale)
        return;
    m_aabbsStale = false;
    if (m_listsDirty)
        refreshLists();
    // Bullet's own refresh takes every awake object in its order; static ones sleep, and a
    // static collider that moved had its box refreshed then.
    for (btCollisionObject* o : m_awake)
        if (o->isActive())
            m_dynamics->updateSingleAabb(o);
}

void PhysicsEngine::settleStaticTree() {
    // The broadphase moves a box that stayed put for a few steps into its tree of fixed boxes one
    // insertion at a time, which makes a poor tree once there are many: a ray through a maze of
    // 1,600 walls opened half as many nodes again as in a tree built from the whole set. Once
    // many static objects have been built (a scene loaded, a field planted) and no more for long
    // enough that all of them are in that tree, it is built again from the whole set. A rebuild
    // costs milliseconds for thousands of boxes, so a few new objects, and static objects moved
    // about (they leave the fixed tree while they move), never trigger it.
    constexpr int kQuietSteps = 4; // more than the broadphase's stages: every new box has moved over
    if (m_staticsBuilt == m_staticsBuiltSeen) {
        ++m_quietSteps;
    } else {
        m_staticsBuiltSeen = m_staticsBuilt;
        m_quietSteps = 0;
    }
    btDbvt& fixed = m_broadphase->m_sets[1];
    const std::uint64_t enough = std::max<std::uint64_t>(64, static_cast<std::uint64_t>(fixed.m_leaves) / 4);
    if (m_quietSteps < kQuietSteps || m_staticsBuilt < enough)
        return;
    fixed.optimizeTopDown();
    m_broadphase->m_fixedleft = 0; // its step-by-step tuning would only undo some of that
    m_staticsBuilt = m_staticsBuiltSeen = 0;
}

void PhysicsEngine::step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt))
        return;
    detectChanges();
    prepare();
    attachLinks();
    syncPoses();
    for (BodyLink* link : m_links)
        if (link->attached)
            link->beforeStep(dt);
    for (Rigidbody* b : m_bodies) {
        BodyBackend& bb = *b->m_backend;
        if (!bb.body)
            continue;
        btRigidBody& body = *bb.body;
        if (b->m_isKinematic) {
            b->m_force = b->m_torque = b->m_angularAcceleration = Vec3{0.0f};
            b->m_velocityChange = b->m_angularImpulse = b->m_angularVelocityChange = Vec3{0.0f};
        } else {
            bb.preStepVelocity = toVec(body.getLinearVelocity());
            integrate(*b, body, dt);
            continue;
        }
        bb.preStepVelocity = toVec(body.getLinearVelocity());
    }

    m_dynamics->stepSimulation(dt, 0);
    settleStaticTree();

    for (Rigidbody* b : m_bodies) {
        BodyBackend& bb = *b->m_backend;
        if (!bb.body || b->m_isKinematic)
            continue;
        btRigidBody& body = *bb.body;
        // An island that woke hands its bodies back as "may sleep"; ours never sleep on their own.
        if (const int state = body.getActivationState();
            state != ISLAND_SLEEPING && state != DISABLE_DEACTIVATION)
            body.forceActivationState(DISABLE_DEACTIVATION);
    }
    writeBack();
    m_aabbsStale = true;
    collectContacts();
    deliverEvents();
}

} // namespace engine::detail
