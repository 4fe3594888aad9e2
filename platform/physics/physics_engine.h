#pragma once
// Internal: the Bullet side of the physics world. Only the physics sources include this.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shape_geometry.h"

namespace engine {
class World;
}

namespace engine::detail {

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 toVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform toBt(Vec3 position, const Quat& rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

struct ColliderBackend;
struct BodyBackend;
class PhysicsEngine;

/// What a Bullet collision object stands for; its user pointer.
struct Proxy {
    enum class Kind : std::uint8_t { Static, Trigger, Body };
    Kind kind = Kind::Static;
    bool dynamic = false;                // a non-kinematic body
    LayerMask layers = 0;                // the layers of its colliders
    LayerMask collidesWith = 0;          // the layers any of them collide with
    Rigidbody* body = nullptr;           // the body itself, or the body a trigger rides on
    ColliderBackend* collider = nullptr; // Static and Trigger
    BodyBackend* bodyBackend = nullptr;  // Body
    PhysicsEngine* engine = nullptr;
};

/// Marks our shapes among any others in the process (the compound child filter is global).
inline constexpr int kShapeTag = 0x46524d53;

/// A registered collider's simulation state.
struct ColliderBackend {
    Collider* owner = nullptr;
    Proxy proxy; // of the own object
    ShapeGeometry geometry;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btScalar> meshVertices; // scaled, local
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    /// Own collision object: a static collider or a trigger. Null while part of a body.
    std::unique_ptr<btCollisionObject> object;
    Rigidbody* body = nullptr; // the body it is simulated with
    bool inCompound = false;
    int layer = 0;
    // What the simulation last took: the shape frame in the world (own object) or in the
    // body object's frame (part of a body), and the object's lossy scale.
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    std::vector<const Transform*> chain; // the object and its ancestors at the last attachment
    std::uint64_t order = 0;             // of registration: moved colliders are synced in it
    std::uint64_t seenPass = 0;          // the last change pass that looked at it
    bool dirty = true;
};

/// A registered rigidbody's simulation state.
struct BodyBackend {
    Rigidbody* owner = nullptr;
    Proxy proxy;
    /// The parts' compound; null when the body's one collider sits on its own object and its
    /// shape is the body's shape itself (the body frame is then the shape's frame).
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;                 // null until built
    std::vector<ColliderBackend*> children;            // by compound child index
    btTransform comFrame = btTransform::getIdentity(); // body frame within the object's frame
    Vec3 position{0.0f};                               // object pose last taken or written
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 preStepVelocity{0.0f};
    bool writePending = false; // moved by movePosition/moveRotation: the step writes the pose back
    bool dirty = true;

    /// Where part `index` lies in the body frame.
    btTransform partTransform(int index) const {
        return compound ? compound->getChildTransform(index) : btTransform::getIdentity();
    }
};

/// Something Bullet holds that names bodies (a constraint, a vehicle). Bodies are rebuilt when
/// their shape or mass changes, so a link is taken out of the simulation before one of its
/// bodies goes and put back once all of them are built again.
class BodyLink {
public:
    virtual ~BodyLink() = default;
    /// The bodies it names while they exist (null once gone).
    virtual Rigidbody* bodyA() const = 0;
    virtual Rigidbody* bodyB() const = 0;
    /// It joins two bodies (else only A).
    virtual bool needsB() const = 0;
    /// `b` is one of its bodies (by identity: also while `b` is being removed).
    virtual bool names(const Rigidbody& b) const = 0;
    /// Makes its Bullet objects for these live bodies (B may be null) and adds them.
    virtual void attach(btDiscreteDynamicsWorld& dynamics, btRigidBody& a, btRigidBody* b) = 0;
    /// Removes and deletes them.
    virtual void detach(btDiscreteDynamicsWorld& dynamics) = 0;
    /// Before each step, while attached.
    virtual void beforeStep(float /*dt*/) {}
    bool attached = false;
};

/// Hears of moved transforms (TransformWatcher) so that a step looks only at the colliders
/// whose placement, scale, layer or parent chain may have changed since the last.
class PhysicsEngine final : public TransformWatcher {
public:
    explicit PhysicsEngine(World& world);
    ~PhysicsEngine() override;
    PhysicsEngine(const PhysicsEngine&) = delete;
    PhysicsEngine& operator=(const PhysicsEngine&) = delete;

    World& world() const { return *m_world; }

    // Membership, from the components' onEnable/onDisable.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    /// Shape, size or trigger flag changed.
    void colliderChanged(Collider& c);
    /// Mass, kinematic flag: the body is rebuilt before its next use.
    void bodyChanged(Rigidbody& b);

    /// Builds what changed in structure (new colliders, bodies, shapes).
    void prepare();
    void syncTransforms();
    void step(float dt);

    // Body access for Rigidbody.
    /// The simulated body, built first if it is due; null while the rigidbody is not enabled.
    btRigidBody* liveBody(const Rigidbody& b);
    void updateGravity(Rigidbody& b);
    void updateConstraints(Rigidbody& b);
    Vec3 bodyPosition(const Rigidbody& b) const;
    Quat bodyRotation(const Rigidbody& b) const;
    Vec3 bodyCenterOfMass(const Rigidbody& b) const;
    Vec3 bodyLocalCenterOfMass(const Rigidbody& b) const;

    // Links (physics_links.cpp).
    void addLink(BodyLink& link);
    void removeLink(BodyLink& link);
    /// The body's frame within its object's frame (centre of mass, principal axes); identity
    /// while it is not built.
    btTransform comFrameOf(const Rigidbody& b) const;

    // Queries.
    bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                 QueryTriggers triggers, const Rigidbody* ignore = nullptr,
                 const Rigidbody* ignoreOther = nullptr);
    // Sweeps and overlaps of convex shapes (physics_sweeps.cpp).
    bool convexCast(const btConvexShape& shape, const btTransform& from, Vec3 direction, float maxDistance,
                    const QueryFilter& filter, RaycastHit& hit);
    bool convexPenetration(const btConvexShape& shape, const btTransform& pose, const QueryFilter& filter,
                           Vec3& push);
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                       QueryTriggers triggers);
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers);

    Vec3 gravity() const { return m_gravity; }
    void setGravity(Vec3 g);
    void ignoreLayerCollision(int a, int b, bool ignore);
    bool layersCollide(int a, int b) const { return (m_layerCollides[a] & layerBit(b)) != 0; }
    bool pairAllowed(const Proxy& a, const Proxy& b) const;

    int colliderCount() const { return static_cast<int>(m_colliders.size()); }
    int bodyCount() const { return static_cast<int>(m_bodies.size()); }

    /// The collider a contact or ray names on `proxy`'s side (`index`: compound child).
    static Collider* colliderOf(const Proxy& proxy, int index);

    void transformChanged(Transform& t) override;

private:
    struct Pair;
    // Structure.
    void watch(ColliderBackend& cb);
    void unwatch(ColliderBackend& cb);
    void refreshLists();
    Rigidbody* findBody(const Collider& c) const;
    void refreshAttachments();
    void buildCollider(ColliderBackend& cb);
    void buildShape(ColliderBackend& cb);
    void removeOwnObject(ColliderBackend& cb);
    void detachFromBody(ColliderBackend& cb);
    void buildBody(BodyBackend& bb);
    void teardownBody(BodyBackend& bb, bool keepState);
    void refreshProxyLayers();
    void readdAll();
    // Per step.
    bool detectChanges();
    void detectChange(ColliderBackend& cb);
    void syncPoses();
    void syncOwnObject(ColliderBackend& cb);
    void syncBody(BodyBackend& bb);
    void integrate(Rigidbody& b, btRigidBody& body, float dt);
    void writeBack();
    void ensureAabbs();
    void settleStaticTree();
    void detachLinksOf(const Rigidbody& b);
    void attachLinks();
    // Events (physics_events.cpp).
    enum class Phase { Enter, Stay, Exit };
    void collectContacts();
    void deliverEvents();
    void deliverTouches();
    void deliverTrigger(Phase phase, Collider& self, Collider& other);
    void deliverCollision(Phase phase, Collider& self, Collider& other, const Pair* pair, bool selfIsA);
    Rigidbody* bodyOf(const Collider& c) const;
    Vec3 velocityOf(const Rigidbody* b) const;

    World* m_world;
    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_dynamics;
    std::unique_ptr<btOverlapFilterCallback> m_filter;

    std::vector<BodyLink*> m_links;
    std::vector<Collider*> m_colliders; // registration order
    std::vector<Rigidbody*> m_bodies;
    // Colliders by the transform they sit on, and the transforms that told of a change since
    // the last step (some may be gone since: they are looked up, never touched unless found).
    std::unordered_map<const Transform*, std::vector<ColliderBackend*>> m_watched;
    std::vector<Transform*> m_changed;
    std::vector<ColliderBackend*> m_movedStatics; // this step, in registration order
    std::uint64_t m_changePass = 0;
    std::uint64_t m_nextOrder = 1;
    // Rebuilt when the structure changes: the triggers riding bodies (moved after every step)
    // and the objects that may be awake (their boxes follow them between steps), the latter in
    // Bullet's own order of objects, as its full refresh would take them.
    std::vector<ColliderBackend*> m_riders;
    std::vector<btCollisionObject*> m_awake;
    std::uint32_t m_nextSerial = 1;
    std::uint32_t m_nextBodySerial = 1;
    std::array<LayerMask, 32> m_layerCollides{};
    Vec3 m_gravity{0.0f, -9.81f, 0.0f};
    bool m_structureDirty = false;
    bool m_attachmentsDirty = false;
    bool m_readdAll = false;
    bool m_aabbsStale = false;
    bool m_listsDirty = true;
    std::uint64_t m_listsGeneration = 0;
    // Static objects built since the broadphase's tree of fixed boxes was last built whole.
    std::uint64_t m_staticsBuilt = 0;
    std::uint64_t m_staticsBuiltSeen = 0;
    int m_quietSteps = 0;

    // Events: one entry per touching collider pair (and per contact point for collisions),
    // keyed by the two colliders' serials so the order of delivery is reproducible.
    struct RawContact {
        std::uint64_t key;
        std::uint32_t order;
        bool trigger;
        Collider* a; // lower serial
        Collider* b;
        btVector3 pointA, pointB, normalOnB; // normal points from b towards a
        float distance;
    };
    struct Pair {
        std::uint64_t key;
        bool trigger;
        Collider* a;
        Collider* b;
        std::uint32_t first, count; // contacts in m_raw
        std::uint64_t since;        // when the pair began touching (trigger pairs), in order
    };
    struct PreviousPair {
        std::uint64_t key;
        bool trigger;
        Ref<Collider> a;
        Ref<Collider> b;
        std::uint64_t since;
    };
    // Trigger hooks go one way at a time: a receiving collider hears a group on the other side.
    // A trigger's group is the other collider's whole body (or the collider itself, without a
    // body or when the trigger hears each collider); a solid collider hears each trigger on its
    // own. One touch per overlapping collider pair and way; a group's touches make one event.
    struct Touch {
        std::uint32_t receiver; // serial
        std::uint64_t group;    // a collider's serial, or kBodyGroup | a body's serial
        std::uint64_t since;    // of the collider pair
        Collider* self;         // the receiver
        Collider* other;        // the group's member in this pair
    };
    struct PreviousTouch {
        std::uint32_t receiver;
        std::uint64_t group;
        std::uint64_t since;
        Ref<Collider> self;
        Ref<Collider> other;
    };
    static constexpr std::uint64_t kBodyGroup = std::uint64_t{1} << 63;
    std::vector<Touch> m_touches;
    std::vector<PreviousTouch> m_previousTouches;
    std::vector<PreviousTouch> m_touchesKept; // reused for the next step's previous touches
    std::uint64_t m_nextSince = 1;
    std::vector<RawContact> m_raw;
    std::vector<Pair> m_pairs;
    std::vector<PreviousPair> m_previous;
    Collision m_collision;                                       // reused for every delivery
    std::vector<std::pair<const btDbvtNode*, float>> m_rayStack; // reused by every ray cast
};

} // namespace engine::detail
