/*
 * Runs coroutines over several frames for a world. startRoutine takes the coroutine handle out of
 * a Routine, records it in m_routines and runs it at once up to its first wait. A co_await that
 * suspends leaves a Wait in the coroutine's promise, and resumeRoutines, called with a phase,
 * resumes the entries whose wait is over in that phase. Awaiting another Routine gives the child
 * an entry of its own, which the caller waits for by id. Finishing or stopping only marks an
 * entry; collectFinishedRoutines destroys the marked coroutines later.
 */
#include "platform/core/routine.h"

#include <cstdio>
#include <exception>

#include "platform/core/world.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // Routines are game logic on the main thread; an exception escaping one is a bug.
    std::fputs("fatal: an exception escaped a routine\n", stderr);
    std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle)
            m_handle.destroy();
        // Emptying the other handle leaves one owner, so the coroutine is not destroyed twice.
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle)
        m_handle.destroy();
}

// Runs the child up to its first wait before the caller is given a wait of its own. Only a child
// that is still unfinished makes the caller suspend; otherwise the caller goes on in the same
// frame.
bool Routine::await_suspend(Handle caller) {
    World* world = caller.promise().world;
    const std::uint64_t child = world->startChildRoutine(caller, std::move(*this));
    if (child == 0)
        return false; // finished at once: carry on without suspending
    detail::Wait w;
    w.kind = detail::WaitKind::Child;
    w.frame = world->time().frameCount();
    w.child = child;
    caller.promise().wait = std::move(w);
    return true;
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) {
    World& w = *h.promise().world;
    // `until` arrives as a length and becomes a point in time: waitForSeconds(2) awaited at game
    // time 10 gives 12. The clock is read when the routine awaits, not when the awaiter is made.
    Wait armed = std::move(wait);
    armed.frame = w.time().frameCount();
    if (armed.kind == WaitKind::Seconds)
        armed.until += w.time().time();
    else if (armed.kind == WaitKind::SecondsUnscaled)
        armed.until += w.time().unscaledTime();
    h.promise().wait = std::move(armed);
}
} // namespace detail

namespace {
detail::WaitAwaiter awaiter(detail::WaitKind kind, double seconds = 0.0) {
    detail::Wait w;
    w.kind = kind;
    w.until = seconds;
    return {std::move(w)};
}
} // namespace

detail::WaitAwaiter nextFrame() {
    return awaiter(detail::WaitKind::NextFrame);
}
detail::WaitAwaiter waitForSeconds(float seconds) {
    return awaiter(detail::WaitKind::Seconds, seconds);
}
detail::WaitAwaiter waitForSecondsRealtime(float seconds) {
    return awaiter(detail::WaitKind::SecondsUnscaled, seconds);
}
detail::WaitAwaiter endOfFrame() {
    return awaiter(detail::WaitKind::EndOfFrame);
}
detail::WaitAwaiter nextFixedStep() {
    return awaiter(detail::WaitKind::FixedStep);
}
detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
    detail::Wait w;
    w.kind = detail::WaitKind::Until;
    w.condition = std::move(condition);
    return {std::move(w)};
}

// ---------------------------------------------------------------- the world's scheduler

RoutineId World::startRoutine(Component& owner, Routine routine) {
    if (owner.m_pendingRemoval || !owner.object().activeInHierarchy()) {
        m_log.error("Routine not started: \"" + owner.object().path() + "\" is inactive or being removed");
        return {};
    }
    Routine::Handle h = routine.release();
    if (!h)
        return {};
    const std::uint64_t id = m_nextRoutineId++;
    h.promise().world = this;
    h.promise().id = id;
    h.promise().wait.kind = detail::WaitKind::NextFrame;
    m_routines.push_back({id, &owner, h});
    // The routine runs inside this call, so the id returned may belong to one that has already
    // finished.
    resumeOne(m_routines.back());
    return {id};
}

std::uint64_t World::startChildRoutine(Routine::Handle caller, Routine child) {
    const std::uint64_t callerId = caller.promise().id;
    // The child takes the caller's owner, so stopRoutinesOf marks both.
    Component* owner = nullptr;
    for (const RoutineEntry& e : m_routines)
        if (e.id == callerId)
            owner = e.owner;
    Routine::Handle h = child.release();
    if (!h || owner == nullptr)
        return 0;
    const std::uint64_t id = m_nextRoutineId++;
    h.promise().world = this;
    h.promise().id = id;
    m_routines.push_back({id, owner, h});
    // By index: resuming may add entries and move the vector.
    const std::size_t index = m_routines.size() - 1;
    resumeOne(m_routines[index]);
    return m_routines[index].finished ? 0 : id;
}

bool World::resumeOne(RoutineEntry& entry) {
    // Id and handle are copied out first: the routine may start others while it runs, and the
    // growing vector would leave `entry` dangling.
    const std::uint64_t id = entry.id;
    Routine::Handle h = entry.handle;
    // Resumes nest when one routine starts another, so the outer id is put back afterwards.
    const std::uint64_t outer = m_resumingRoutine;
    m_resumingRoutine = id;
    h.resume();
    m_resumingRoutine = outer;
    // The entry may have moved; find it again.
    for (RoutineEntry& e : m_routines)
        if (e.id == id) {
            if (e.handle && e.handle.done())
                e.finished = true;
            return e.finished;
        }
    return true;
}

// Only marks the entry, because a routine may stop itself and destroying a coroutine while it runs
// is undefined behaviour. An id held by another owner is ignored.
void World::stopRoutine(const Component& owner, RoutineId id) {
    for (RoutineEntry& e : m_routines)
        if (e.id == id.value && e.owner == &owner)
            e.finished = true;
}

void World::stopRoutinesOf(const Component& owner) {
    for (RoutineEntry& e : m_routines)
        if (e.owner == &owner)
            e.finished = true;
}

bool World::isRoutineRunning(RoutineId id) const {
    for (const RoutineEntry& e : m_routines)
        if (e.id == id.value)
            return !e.finished;
    return false;
}

// The frame test keeps a wait from ending in the frame that armed it: armed in frame 10, it is
// over in frame 11 at the earliest, even for zero seconds or a condition that already holds.
// EndOfFrame and FixedStep depend on the phase alone.
bool World::waitIsOver(const detail::Wait& w, detail::WaitKind phase) const {
    using detail::WaitKind;
    const std::int64_t frame = m_time.frameCount();
    switch (w.kind) {
    case WaitKind::EndOfFrame:
        return phase == WaitKind::EndOfFrame;
    case WaitKind::FixedStep:
        return phase == WaitKind::FixedStep;
    case WaitKind::None:
    case WaitKind::NextFrame:
        return phase == WaitKind::NextFrame && frame > w.frame;
    case WaitKind::Seconds:
        // The tolerance accepts a clock that rounding left just short of `until`, which would
        // otherwise cost another frame.
        return phase == WaitKind::NextFrame && frame > w.frame && m_time.m_time + kTimeTolerance >= w.until;
    case WaitKind::SecondsUnscaled:
        return phase == WaitKind::NextFrame && frame > w.frame &&
               m_time.m_unscaledTime + kTimeTolerance >= w.until;
    case WaitKind::Until:
        return phase == WaitKind::NextFrame && frame > w.frame && (!w.condition || w.condition());
    case WaitKind::Child:
        if (phase != WaitKind::NextFrame)
            return false;
        // A stopped child counts as finished and a collected one is no longer listed; either way
        // the caller goes on.
        for (const RoutineEntry& e : m_routines)
            if (e.id == w.child)
                return e.finished;
        return true;
    }
    return false;
}

void World::resumeRoutines(detail::WaitKind phase) {
    // Only the routines that were waiting when the pass began: one started or re-armed
    // during the pass waits for the next pass, so a routine that waits for the end of the
    // frame in a loop runs once per frame.
    const std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& e = m_routines[i];
        if (e.finished || !e.handle || e.owner->m_pendingRemoval)
            continue;
        if (!waitIsOver(e.handle.promise().wait, phase))
            continue;
        // Cleared before resuming, since the routine stores its next wait while it runs and
        // clearing afterwards would erase it.
        e.handle.promise().wait = {};
        resumeOne(e);
    }
}

// Must not be called while a routine is being resumed: that routine may be marked, and its running
// coroutine would be destroyed.
void World::collectFinishedRoutines() {
    for (RoutineEntry& e : m_routines)
        if (e.finished && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    std::erase_if(m_routines, [](const RoutineEntry& e) { return !e.handle; });
}

} // namespace engine
