#pragma once

namespace engine {

class World;

/// An engine service owned by a world (physics, interface, audio, ...), created on first use
/// through World::service<T>(). Its hooks run after the components' hooks of the same phase,
/// in the order the services were created.
class Service {
public:
    explicit Service(World& world) : m_world(&world) {}
    virtual ~Service() = default;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    World& world() const { return *m_world; }

    /// After the components' fixedUpdate of one physics step; `step` is the step length.
    virtual void fixedStep(float /*step*/) {}
    /// After the components' update.
    virtual void frameUpdate() {}
    /// After the components' lateUpdate.
    virtual void lateFrameUpdate() {}
    /// At the very end of the frame, after end-of-frame routines (drawing happens here).
    virtual void endOfFrame() {}

private:
    World* m_world;
};

} // namespace engine
