/*
 * Joins two bodies at a point with a Bullet six-degree-of-freedom constraint whose linear axes are
 * locked and whose angular axes are limited. The joint object owns a link that is registered with
 * the physics engine; the link holds the settings and the pose at creation, and makes or drops the
 * Bullet constraint when attached or detached. The constraint can thus be made again without
 * losing the reference pose.
 */
#include "platform/physics/ball_joint.h"

#include <algorithm>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "platform/core/world.h"
#include "platform/physics/physics_engine.h"

namespace engine::detail {

class JointLink : public BodyLink {
public:
    // With B turned 30 degrees from A about one axis, relative is the turn of -30. Applied in B's
    // frame it gives A's orientation, so all three angles start at zero.
    JointLink(PhysicsEngine& e, Rigidbody& a, Rigidbody& b, const BallJointSettings& s)
        : engine(&e), bodyARef(&a), bodyBRef(&b), rawA(&a), rawB(&b), settings(s),
          // B's joint frame is A's as the bodies stand now, so the limits count from here.
          relative(glm::normalize(glm::inverse(b.transform().rotation()) * a.transform().rotation())) {}

    Rigidbody* bodyA() const override { return bodyARef.get(); }
    Rigidbody* bodyB() const override { return bodyBRef.get(); }
    bool needsB() const override { return true; }
    bool names(const Rigidbody& b) const override { return &b == rawA || &b == rawB; }

    void attach(btDiscreteDynamicsWorld& dynamics, btRigidBody& a, btRigidBody* b) override {
        // Bullet measures constraint frames from the body's centre of mass, while the anchors are
        // given in the object's frame; the inverse converts between them.
        const btTransform frameA =
            engine->comFrameOf(*bodyA()).inverse() * toBt(settings.anchorA, quatIdentity());
        const btTransform frameB = engine->comFrameOf(*bodyB()).inverse() * toBt(settings.anchorB, relative);
        constraint = std::make_unique<btGeneric6DofSpring2Constraint>(a, *b, frameA, frameB, RO_XYZ);
        constraint->setLinearLowerLimit(btVector3(0, 0, 0));
        constraint->setLinearUpperLimit(btVector3(0, 0, 0));
        for (int i = 0; i < 3; ++i) {
            // The middle axis of the x-y-z order cannot reach a quarter turn.
            const float cap = i == 1 ? 85.0f : 180.0f;
            // A y limit of 120 becomes 85, so the middle axis never reaches the free branch below;
            // x and z do at 180.
            const float limit = std::clamp(settings.limits[i], 0.0f, cap);
            if (limit >= 180.0f)
                constraint->setLimit(3 + i, 1.0f, -1.0f); // lower above upper: free
            else
                constraint->setLimit(3 + i, -limit * kDeg2Rad, limit * kDeg2Rad);
        }
        // Bullet's flag means the opposite, to disable collisions between the linked bodies, hence
        // the negation.
        dynamics.addConstraint(constraint.get(), !settings.collideConnected);
    }

    void detach(btDiscreteDynamicsWorld& dynamics) override {
        if (!constraint)
            return;
        // The world holds a plain pointer to the constraint, so it must be removed there before it
        // is freed.
        dynamics.removeConstraint(constraint.get());
        constraint.reset();
    }

    PhysicsEngine* engine;
    Ref<Rigidbody> bodyARef;
    Ref<Rigidbody> bodyBRef;
    // Used only to compare addresses in names(), never to reach the body.
    const Rigidbody* rawA;
    const Rigidbody* rawB;
    BallJointSettings settings;
    Quat relative;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
};

} // namespace engine::detail

namespace engine {

BallJoint::BallJoint(PhysicsWorld& physics, Rigidbody& a, Rigidbody& b, const BallJointSettings& settings)
    : m_link(std::make_unique<detail::JointLink>(physics.engine(), a, b, settings)) {
    // The link exists even for this refused case, so settings() and the anchors still answer, but
    // the engine is never given it.
    if (&a == &b)
        a.world().log().error("Ball joint on \"" + a.object().path() +
                              "\" joins the body to itself; it holds nothing");
    else
        physics.engine().addLink(*m_link);
}

BallJoint::~BallJoint() {
    m_link->engine->removeLink(*m_link);
}

const BallJointSettings& BallJoint::settings() const {
    return m_link->settings;
}

Vec3 BallJoint::anchorAWorld() const {
    const Rigidbody* a = m_link->bodyA();
    // Gives the world origin when the body is gone, so check active() before relying on the point.
    return a != nullptr ? a->position() + a->rotation() * m_link->settings.anchorA : Vec3{0.0f};
}

Vec3 BallJoint::anchorBWorld() const {
    const Rigidbody* b = m_link->bodyB();
    return b != nullptr ? b->position() + b->rotation() * m_link->settings.anchorB : Vec3{0.0f};
}

bool BallJoint::active() const {
    return m_link->attached && m_link->bodyA() != nullptr && m_link->bodyB() != nullptr;
}

} // namespace engine
