/*
 * Owns the objects, components, services, delayed calls and routines of one world and drives them
 * frame by frame. step() sets the time values, then runs pending starts, physics steps, updates,
 * delayed calls and late updates in a fixed order, with removals near the end. Destroying
 * something marks it at once, so the loops skip it, while its last hooks and its memory wait for
 * flushRemovals. Attaching, building and activation changes meet in syncComponent, which compares
 * the wanted state with the hooks already delivered. Handles name a slot and a generation, and
 * releasing a slot raises its generation so that old handles stop matching.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace detail {
// Entry 0 stays null and world ids are indices into this list, so the first world gets id 1.
std::vector<SlotTable*> g_slotTables(1, nullptr);
} // namespace detail

World::World(WorldSettings settings)
    : m_folders(std::move(settings.folders)), m_time(m_log), m_random(settings.randomSeed),
      m_clock(std::make_unique<SystemClock>()), m_scenes(*this) {
    m_id = static_cast<std::uint32_t>(detail::g_slotTables.size());
    detail::g_slotTables.push_back(&m_slots);
    m_log.setEcho(settings.logEcho);
    m_log.setCapture(settings.logCapture);
    m_time.setFixedDeltaTime(settings.fixedDeltaTime);
}

World::~World() {
    m_destroying = true;
    // Everything goes, with onDisable and onDestroy, as when the application quits. A few
    // passes cover objects created by onDestroy itself.
    for (int pass = 0; pass < 8 && !m_roots.empty(); ++pass) {
        for (Transform* root : std::vector<Transform*>(m_roots))
            destroy(root->object());
        flushRemovals();
    }
    for (RoutineEntry& e : m_routines)
        if (e.handle)
            e.handle.destroy();
    m_routines.clear();
    // Services go in reverse order of adding, so an earlier one still exists while a later one is
    // destroyed.
    while (!m_services.empty())
        m_services.pop_back();
    // The entry is blanked, not erased, since the ids of later worlds are indices into the list.
    detail::g_slotTables[m_id] = nullptr;
}

// ---------------------------------------------------------------- objects

Object& World::createObject(std::string name, Object* parent) {
    std::uint32_t slot;
    if (!m_freeObjectSlots.empty()) {
        slot = m_freeObjectSlots.back();
        m_freeObjectSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m_slots.objects.size());
        m_slots.objects.push_back({});
        m_objects.emplace_back();
    }
    m_objects[slot].reset(new Object(*this, std::move(name)));
    Object& o = *m_objects[slot];
    o.m_slot = slot;
    m_slots.objects[slot].target = &o;
    ++m_liveObjects;
    // Starts as a root even when a parent is given, because setParent moves the entry out of the
    // list it is in. That call also brings the object's activity in line with the parent's.
    m_roots.push_back(&o.m_transform);
    if (parent != nullptr)
        o.m_transform.setParent(&parent->transform(), false);
    return o;
}

std::vector<Object*> World::roots() const {
    std::vector<Object*> out;
    out.reserve(m_roots.size());
    for (Transform* t : m_roots)
        out.push_back(&t->object());
    return out;
}

void World::keepAcrossScenes(Object& object) {
    // replaceScene reads the flag on roots only; on a child it would have no effect.
    if (object.parentObject() != nullptr) {
        m_log.error("Only root objects can be kept across scenes; \"" + object.path() + "\" has a parent");
        return;
    }
    object.m_keptAcrossScenes = true;
}

void World::destroy(Object& object) {
    if (object.m_pendingRemoval)
        return;
    markRemoved(object);
    // Only the top object is queued, as its subtree goes with it. The flag stops a second entry,
    // and nothing is freed until flushRemovals.
    m_removedObjects.push_back(&object);
}

void World::destroy(Component& component) {
    if (component.m_pendingRemoval)
        return;
    component.m_pendingRemoval = true;
    m_removedComponents.push_back(&component);
}

// Flags components too, so that update hooks and delayed calls still to come this frame are
// skipped for the whole subtree.
void World::markRemoved(Object& o) {
    o.m_pendingRemoval = true;
    for (auto& c : o.m_components)
        c->m_pendingRemoval = true;
    for (Transform* child : o.m_transform.m_children)
        markRemoved(child->object());
}

void World::parentChanged(Object& o) {
    const bool parentActive = o.parentObject() == nullptr || o.parentObject()->m_activeInHierarchy;
    if ((o.m_activeSelf && parentActive) != o.m_activeInHierarchy)
        applyActivation(o);
}

Object* World::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        // Leading slashes are dropped but still choose this branch, so "/Panel" matches roots
        // only. The rest is then empty, and Transform::find returns the root itself.
        while (!path.empty() && path.front() == '/')
            path.remove_prefix(1);
        const auto slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        const std::string_view rest =
            slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        for (Transform* root : m_roots) {
            Object& r = root->object();
            if (r.name() != rootName || r.pendingRemoval())
                continue;
            Transform* t = root->find(rest);
            if (t != nullptr && t->object().activeInHierarchy() && !t->object().pendingRemoval())
                return &t->object();
        }
        return nullptr;
    }
    Object* found = nullptr;
    forEachObject(false, [&](Object& o) {
        if (o.name() == nameOrPath)
            found = &o;
        return found == nullptr;
    });
    return found;
}

Object* World::findWithTag(std::string_view tag) const {
    Object* found = nullptr;
    forEachObject(false, [&](Object& o) {
        if (o.compareTag(tag))
            found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<Object*> World::findObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    forEachObject(false, [&](Object& o) {
        if (o.compareTag(tag))
            out.push_back(&o);
        return true;
    });
    return out;
}

// ---------------------------------------------------------------- lifecycle

void World::attachComponent(Object& o, std::unique_ptr<Component> owned, std::uint8_t hooks) {
    assert(!o.m_pendingRemoval && "adding a component to an object that is being removed");
    Component& c = *owned;
    std::uint32_t slot;
    if (!m_freeComponentSlots.empty()) {
        slot = m_freeComponentSlots.back();
        m_freeComponentSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m_slots.components.size());
        m_slots.components.push_back({});
    }
    m_slots.components[slot].target = &c;
    c.m_slot = slot;
    c.m_object = &o;
    c.m_hooks = hooks;
    o.m_hooksEverAttached |= hooks;
    o.m_components.push_back(std::move(owned));
    ++m_liveComponents;
    if (hooks & detail::kHookUpdate)
        m_updateList.push_back(&c);
    if (hooks & detail::kHookLateUpdate)
        m_lateList.push_back(&c);
    if (hooks & detail::kHookFixedUpdate)
        m_fixedList.push_back(&c);
    if (m_buildDepth > 0) {
        c.m_deferred = true;
        m_buildQueue.push_back(&c);
    } else {
        syncComponent(c);
    }
}

World::BuildScope::~BuildScope() {
    // Scopes nest: with two open, closing the inner one takes the depth from 2 to 1 and wakes
    // nothing.
    if (--m_world->m_buildDepth == 0)
        m_world->endBuild();
}

void World::endBuild() {
    // Components created while waking others are outside any scope and wake at once.
    std::vector<Component*> queue;
    queue.swap(m_buildQueue);
    // The flags are cleared before the first component wakes, so an awake that changes activity
    // takes effect on those later in the queue. Syncing them again afterwards delivers nothing
    // twice.
    for (Component* c : queue)
        c->m_deferred = false;
    for (Component* c : queue)
        syncComponent(*c);
}

// Brings the delivered hooks in line with the present state; a second call with nothing changed
// does nothing. awake runs once, the first time the object is found active. Flags are set before
// the hook they stand for, so a hook that leads back here is not delivered again.
void World::syncComponent(Component& c) {
    if (c.m_deferred || c.m_pendingRemoval)
        return;
    Object& o = *c.m_object;
    if (!c.m_awoken) {
        if (!o.m_activeInHierarchy)
            return;
        c.m_awoken = true;
        c.awake();
        if (c.m_pendingRemoval)
            return;
    }
    // Worked out after awake, which may have switched the component or its object off.
    const bool wanted = o.m_activeInHierarchy && c.m_enabled;
    if (wanted && !c.m_enableDelivered) {
        c.m_enableDelivered = true;
        if (!c.m_started && !c.m_inStartQueue) {
            c.m_inStartQueue = true;
            m_startQueue.push_back(&c);
        }
        c.onEnable();
    } else if (!wanted && c.m_enableDelivered) {
        c.m_enableDelivered = false;
        c.onDisable();
    }
}

void World::applyActivation(Object& root) {
    // First bring every flag of the subtree up to date, then deliver the hooks; a hook that
    // changes activity again re-enters here and its changes are delivered by that call.
    std::vector<Object*> changed;
    auto update = [&](auto& self, Object& o) -> void {
        const Object* parent = o.parentObject();
        const bool now = o.m_activeSelf && (parent == nullptr || parent->m_activeInHierarchy);
        // An object whose activity does not change ends the walk there, as nothing below it is
        // affected: under a child switched off by itself, the parent's activity makes no
        // difference.
        if (now == o.m_activeInHierarchy)
            return;
        o.m_activeInHierarchy = now;
        changed.push_back(&o);
        for (Transform* child : o.m_transform.m_children)
            self(self, child->object());
    };
    update(update, root);
    for (Object* o : changed) {
        if (o->m_pendingRemoval)
            continue;
        if (!o->m_activeInHierarchy)
            for (auto& c : o->m_components)
                stopRoutinesOf(*c);
        // Index loop: a hook may add components to this object.
        for (std::size_t i = 0; i < o->m_components.size(); ++i)
            syncComponent(*o->m_components[i]);
    }
}

void World::runStarts() {
    while (!m_startQueue.empty()) {
        // start may enable or create components; they queue into the emptied list and are started
        // by the next round.
        std::vector<Component*> queue;
        queue.swap(m_startQueue);
        for (Component* c : queue) {
            // Cleared even when start is skipped, so a component disabled before its start is
            // queued again when it is next enabled.
            c->m_inStartQueue = false;
            if (c->m_pendingRemoval || c->m_started || !c->m_enableDelivered)
                continue;
            c->m_started = true;
            c->start();
        }
    }
}

void World::runFixedStep() {
    runStarts();
    // From here to the end of the step, deltaTime() and time() give the step's length and time to
    // the hooks called.
    m_time.m_inFixedStep = true;
    m_time.m_fixedTime += m_time.m_fixedDeltaTime;
    // The count is taken first, so components added during the loop wait for the next step, and
    // indexing stays valid when the list reallocates.
    const std::size_t n = m_fixedList.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = m_fixedList[i];
        if (c->m_enableDelivered && c->m_started && !c->m_pendingRemoval)
            c->fixedUpdate();
    }
    for (std::size_t i = 0; i < m_services.size(); ++i)
        m_services[i].second->fixedStep(m_time.m_fixedDeltaTime);
    resumeRoutines(detail::WaitKind::FixedStep);
    m_time.m_inFixedStep = false;
}

void World::step(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        m_log.error("Frame of " + std::to_string(seconds) +
                    " s refused: it must be a finite number of seconds, 0 or more");
        seconds = 0.0f;
    }
    assert(!m_inFrame && "World::step called from inside a frame");
    m_inFrame = true;
    Time& t = m_time;
    ++t.m_frameCount;
    t.m_unscaledDeltaTime = seconds;
    t.m_unscaledTime += seconds;
    // Clamped before scaling: with the default limit, a 1 s stall at scale 2 counts as 1/3 s and
    // gives 2/3 s of game time. Unscaled time above takes the full second.
    t.m_deltaTime = std::min(seconds, t.m_maximumDeltaTime) * t.m_timeScale;
    t.m_time += t.m_deltaTime;

    m_input.beginFrame();
    runStarts();

    // Physics steps: as many whole steps as the accumulated game time holds. The tolerance
    // absorbs the rounding of float frame times, so a frame exactly one step long makes one step.
    t.m_fixedAccumulator += t.m_deltaTime;
    const double stepLength = t.m_fixedDeltaTime;
    // From an empty accumulator, 1/3 s of game time holds 16 steps of 0.02 s and leaves about
    // 0.0133 s for later frames.
    while (t.m_fixedAccumulator >= stepLength * (1.0 - 1e-6)) {
        // The tolerance can let through a step a hair short of full length, which would otherwise
        // leave a negative remainder.
        t.m_fixedAccumulator = std::max(0.0, t.m_fixedAccumulator - stepLength);
        runFixedStep();
    }
    runStarts();

    const std::size_t n = m_updateList.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = m_updateList[i];
        if (c->m_enableDelivered && c->m_started && !c->m_pendingRemoval)
            c->update();
    }
    for (std::size_t i = 0; i < m_services.size(); ++i)
        m_services[i].second->frameUpdate();
    // Delayed calls come after the updates, so a zero delay set in update() runs in the same
    // frame.
    runDelayedCalls();
    resumeRoutines(detail::WaitKind::NextFrame);

    const std::size_t nl = m_lateList.size();
    for (std::size_t i = 0; i < nl; ++i) {
        Component* c = m_lateList[i];
        if (c->m_enableDelivered && c->m_started && !c->m_pendingRemoval)
            c->lateUpdate();
    }
    for (std::size_t i = 0; i < m_services.size(); ++i)
        m_services[i].second->lateFrameUpdate();

    m_scenes.advance();
    resumeRoutines(detail::WaitKind::EndOfFrame);
    for (std::size_t i = 0; i < m_services.size(); ++i)
        m_services[i].second->endOfFrame();
    flushRemovals();
    collectFinishedRoutines();
    m_inFrame = false;
}

// Hooks run here may destroy more, so the outer loop goes on until both queues are empty. Removed
// items stay in the two local lists until compactLists has run, because it reads m_pendingRemoval
// through the raw pointers held in the update lists.
void World::flushRemovals() {
    std::vector<std::unique_ptr<Object>> deadObjects;
    std::vector<std::unique_ptr<Component>> deadComponents;
    bool any = false;
    while (!m_removedObjects.empty() || !m_removedComponents.empty()) {
        any = true;
        // Entries are resolved by handle: removing a parent first takes its children with it.
        std::vector<detail::SlotId> objects;
        for (Object* o : m_removedObjects)
            objects.push_back(detail::slotIdOf(*o));
        m_removedObjects.clear();
        std::vector<detail::SlotId> components;
        for (Component* c : m_removedComponents)
            components.push_back(detail::slotIdOf(*c));
        m_removedComponents.clear();

        for (const auto& id : components) {
            auto* c = static_cast<Component*>(detail::resolveSlot(id.world, true, id.index, id.generation));
            if (c == nullptr)
                continue;
            removeComponentNow(*c);
            // Searched for after the hooks have run, because they may have added components to the
            // object and moved the entries.
            Object& o = *c->m_object;
            auto it = std::find_if(o.m_components.begin(), o.m_components.end(),
                                   [c](const auto& p) { return p.get() == c; });
            deadComponents.push_back(std::move(*it));
            o.m_components.erase(it);
        }
        for (const auto& id : objects) {
            auto* o = static_cast<Object*>(detail::resolveSlot(id.world, false, id.index, id.generation));
            if (o == nullptr)
                continue;
            removeObjectNow(*o);
            // Collect the subtree's objects, children first, then release their slots.
            std::vector<Object*> order;
            auto collect = [&](auto& self, Object& x) -> void {
                for (Transform* child : x.m_transform.m_children)
                    self(self, child->object());
                order.push_back(&x);
            };
            collect(collect, *o);
            auto& siblings = o->m_transform.siblings();
            siblings.erase(std::remove(siblings.begin(), siblings.end(), &o->m_transform), siblings.end());
            for (Object* x : order) {
                for (auto& c : x->m_components) {
                    auto& slot = m_slots.components[c->m_slot];
                    slot.target = nullptr;
                    // A handle still holding the old generation no longer resolves, even after the
                    // slot is reused.
                    ++slot.generation;
                    m_freeComponentSlots.push_back(c->m_slot);
                    --m_liveComponents;
                }
                auto& slot = m_slots.objects[x->m_slot];
                slot.target = nullptr;
                ++slot.generation;
                m_freeObjectSlots.push_back(x->m_slot);
                --m_liveObjects;
                deadObjects.push_back(std::move(m_objects[x->m_slot]));
            }
        }
    }
    if (any)
        compactLists();
    // The lists no longer point at them; now they can go.
    deadComponents.clear();
    deadObjects.clear();
}

// Delivers onDisable only if onEnable was delivered, and onDestroy only if awake was. The
// component itself stays alive in its object's list; this releases its slot, delayed calls and
// routines.
void World::removeComponentNow(Component& c) {
    if (c.m_enableDelivered) {
        c.m_enableDelivered = false;
        c.onDisable();
    }
    if (c.m_awoken)
        c.onDestroy();
    cancelCalls(c, nullptr);
    stopRoutinesOf(c);
    for (RoutineEntry& e : m_routines)
        if (e.owner == &c && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    auto& slot = m_slots.components[c.m_slot];
    slot.target = nullptr;
    ++slot.generation;
    m_freeComponentSlots.push_back(c.m_slot);
    --m_liveComponents;
}

// Works in passes over the whole subtree: onDisable everywhere, then onDestroy everywhere, then
// calls and routines. An onDestroy can therefore still reach other objects of the tree.
// flushRemovals releases the slots afterwards.
void World::removeObjectNow(Object& root) {
    std::vector<Object*> order;
    auto collect = [&](auto& self, Object& x) -> void {
        order.push_back(&x);
        for (Transform* child : x.m_transform.m_children)
            self(self, child->object());
    };
    collect(collect, root);
    for (Object* o : order)
        for (std::size_t i = 0; i < o->m_components.size(); ++i) {
            Component& c = *o->m_components[i];
            c.m_pendingRemoval = true;
            if (c.m_enableDelivered) {
                c.m_enableDelivered = false;
                c.onDisable();
            }
        }
    for (Object* o : order)
        for (std::size_t i = 0; i < o->m_components.size(); ++i) {
            Component& c = *o->m_components[i];
            if (c.m_awoken) {
                c.m_awoken = false;
                c.onDestroy();
            }
        }
    for (Object* o : order)
        for (auto& c : o->m_components) {
            cancelCalls(*c, nullptr);
            for (RoutineEntry& e : m_routines)
                if (e.owner == c.get()) {
                    // Marked and emptied rather than erased; compactLists drops entries that are
                    // finished and have no handle.
                    e.finished = true;
                    if (e.handle) {
                        e.handle.destroy();
                        e.handle = {};
                    }
                }
        }
}

void World::compactLists() {
    auto gone = [](Component* c) { return c->m_pendingRemoval; };
    std::erase_if(m_updateList, gone);
    std::erase_if(m_lateList, gone);
    std::erase_if(m_fixedList, gone);
    std::erase_if(m_startQueue, gone);
    std::erase_if(m_buildQueue, gone);
    std::erase_if(m_routines, [](const RoutineEntry& e) { return e.finished && !e.handle; });
}

void World::replaceScene(const std::string& name) {
    for (Transform* root : std::vector<Transform*>(m_roots))
        if (!root->object().m_keptAcrossScenes)
            destroy(root->object());
    // Flushed now, so the old scene's hooks finish under the old scene name and before the new one
    // is built. This shrinks the lists that step() walks, so a scene must not be replaced from
    // inside an update loop.
    flushRemovals();
    m_scenes.m_active = name;
    BuildScope scope(*this);
    m_scenes.m_builders.at(name)(*this);
}

void World::setApplicationFocus(bool hasFocus) {
    forEachObject(false, [&](Object& o) {
        for (std::size_t i = 0; i < o.m_components.size(); ++i) {
            Component& c = *o.m_components[i];
            if (c.m_enableDelivered && !c.m_pendingRemoval)
                c.onApplicationFocus(hasFocus);
        }
        return true;
    });
}

// ---------------------------------------------------------------- services

void World::setClock(std::unique_ptr<Clock> clock) {
    assert(clock != nullptr);
    m_clock = std::move(clock);
}

Preferences& World::preferences() {
    if (!m_preferences)
        m_preferences = std::make_unique<Preferences>(m_folders.persistentData + "/preferences.json", m_log);
    return *m_preferences;
}

Service* World::findService(std::type_index type) const {
    for (const auto& [t, s] : m_services)
        if (t == type)
            return s.get();
    return nullptr;
}

void World::addService(std::type_index type, std::unique_ptr<Service> service) {
    // The order of adding is the order in which services run in each phase of a frame.
    m_services.emplace_back(type, std::move(service));
}

// ---------------------------------------------------------------- delayed calls

void World::scheduleCall(Component& c, detail::Thunk thunk, float seconds, float repeat) {
    if (c.m_pendingRemoval)
        return;
    if (!std::isfinite(seconds) || (repeat >= 0.0f && !std::isfinite(repeat))) {
        m_log.error("Delayed call on \"" + c.object().path() +
                    "\" refused: the delay is not a finite number");
        return;
    }
    // Due times use frame game time even inside a physics step, because runDelayedCalls compares
    // with the same clock. A negative delay counts as 0.
    m_calls.push_back({&c, thunk, m_time.m_time + std::max(0.0f, seconds), repeat, m_callOrder++});
}

// A null thunk stands for every call of the component. Removal relies on this before a component
// is freed, as the entries hold raw pointers.
void World::cancelCalls(const Component& c, detail::Thunk thunk) {
    std::erase_if(m_calls, [&](const DelayedCall& d) {
        return d.target == &c && (thunk == nullptr || d.thunk == thunk);
    });
}

bool World::hasCalls(const Component& c, detail::Thunk thunk) const {
    return std::any_of(m_calls.begin(), m_calls.end(), [&](const DelayedCall& d) {
        return d.target == &c && (thunk == nullptr || d.thunk == thunk);
    });
}

void World::runDelayedCalls() {
    // Due calls run in order of due time, then of scheduling; calls scheduled while these
    // run wait for the next frame.
    const double now = m_time.m_time;
    const std::uint64_t limit = m_callOrder;
    // The list is searched afresh after each call, because a call may schedule or cancel others
    // and so invalidate iterators.
    for (;;) {
        auto best = m_calls.end();
        for (auto it = m_calls.begin(); it != m_calls.end(); ++it)
            if (it->due <= now + kTimeTolerance && it->order < limit &&
                (best == m_calls.end() || it->due < best->due ||
                 (it->due == best->due && it->order < best->order)))
                best = it;
        if (best == m_calls.end())
            return;
        // Copied out, and the entry rescheduled or erased, before the call is made, so the callee
        // can cancel its own repeat.
        Component* target = best->target;
        const detail::Thunk thunk = best->thunk;
        if (best->repeat >= 0.0f) {
            // Counting from the due time avoids drift: due at 0.5 with a repeat of 0.2 and run at
            // 0.53, it is next due at 0.7. The floor keeps a repeat of 0 moving on. The fresh
            // order number is not below the limit, so a repeating call runs at most once per
            // frame.
            best->due += std::max(static_cast<double>(best->repeat), 1e-6);
            best->order = m_callOrder++;
        } else {
            m_calls.erase(best);
        }
        if (!target->m_pendingRemoval)
            thunk(target);
    }
}

} // namespace engine
