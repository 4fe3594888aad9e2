/*
 * Passes a component's requests on to its object and, through that, to the world, which handles
 * pending calls and routines. m_object starts null and is dereferenced unchecked, so none of this
 * may be used in a constructor.
 */
#include "platform/core/component.h"

#include "platform/core/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return m_object->transform();
}
World& Component::world() const {
    return m_object->world();
}
const Time& Component::time() const {
    return m_object->world().time();
}
const std::string& Component::name() const {
    return m_object->name();
}

// The flag is stored before the world is told, so syncComponent sees the new value. Setting the
// same value again does nothing.
void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    world().syncComponent(*this);
}

// invoke() passes a negative repeatSeconds for a single call.
void Component::scheduleCall(detail::Thunk thunk, float seconds, float repeatSeconds) {
    world().scheduleCall(*this, thunk, seconds, repeatSeconds);
}
// A null thunk, from cancelAllInvokes(), stands for every operation.
void Component::cancelCalls(detail::Thunk thunk) {
    world().cancelCalls(*this, thunk);
}
bool Component::hasCalls(detail::Thunk thunk) const {
    return world().hasCalls(*this, thunk);
}

RoutineId Component::startRoutine(Routine routine) {
    return world().startRoutine(*this, std::move(routine));
}
void Component::stopRoutine(RoutineId id) {
    world().stopRoutine(*this, id);
}
void Component::stopAllRoutines() {
    world().stopRoutinesOf(*this);
}
bool Component::isRoutineRunning(RoutineId id) const {
    return world().isRoutineRunning(id);
}

} // namespace engine
