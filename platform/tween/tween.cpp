/*
 * Runs tweens on the world's scaled and unscaled clocks. A factory wraps the value to change in a
 * driver and hands it to Tweens::create, which owns the shared state and returns a Tween handle
 * that only watches it. Each frameUpdate passes the elapsed time to advance, which spends the
 * delay, calls the driver's begin once, steps through repetitions and sends eased progress to the
 * driver through applyAt. Callbacks may kill or create tweens at any of these points, so a
 * finished tween is first marked dead and is erased from the list only when no loop is walking it.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"

namespace engine {

namespace detail {

// The state of one tween, shared by the service's list and the handles. The driver's begin has to
// run before its first apply, and begun records that it has.
struct TweenCore {
    Tweens* owner = nullptr;
    std::unique_ptr<TweenDriver> driver;
    double duration = 0.0;
    // Counts down to 0 before the driver begins, so the start value is read after the delay.
    double delayLeft = 0.0;
    EaseSettings ease;
    int loops = 1; // -1: without end
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool relative = false;

    bool hasTarget = false;
    Ref<Object> targetObject;
    Ref<Component> targetComponent;

    bool begun = false;
    bool paused = false;
    bool dead = false;
    double elapsed = 0.0; // within the current repetition
    // Doubles as the zero-based index of the repetition now running, which applyAt uses for
    // direction and offset.
    int completedLoops = 0;
    // Both clocks are recorded on every update, whichever one drives the tween, so setUnscaled can
    // switch between them midway without a jump.
    double lastTime = 0.0;
    double lastUnscaledTime = 0.0;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;

    bool targetIsComponent = false;

    // A tween without a target is never gone. Objects and components waiting for removal already
    // count as gone, so the driver is not run on them in their last moments.
    bool targetGone() const {
        if (!hasTarget)
            return false;
        if (targetIsComponent) {
            const Component* c = targetComponent.get();
            return c == nullptr || c->pendingRemoval();
        }
        const Object* o = targetObject.get();
        return o == nullptr || o->pendingRemoval();
    }
};

} // namespace detail

namespace {

// fmod keeps the sign of its input, so negative angles are lifted by a turn: -30 becomes 330.
float wrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0)
        d += 360.0;
    return static_cast<float>(d);
}

Vec3 wrapDegrees(Vec3 start, Vec3 change, double scale) {
    return {wrapDegrees(start.x + change.x * scale), wrapDegrees(start.y + change.y * scale),
            wrapDegrees(start.z + change.z * scale)};
}

// The signed turn from start to end, taking the short way round: 350 to 10 differs by -340 and
// becomes +20, and 10 to 350 becomes -20. A difference of exactly 180 keeps its sign. The single
// correction is enough while the difference stays below 540 degrees.
float shortestChange(float start, float end) {
    if (end > 360.0f)
        end = std::fmod(end, 360.0f);
    float change = end - start;
    const float size = std::abs(change);
    if (size > 180.0f)
        change = change > 0.0f ? -(360.0f - size) : 360.0f - size;
    return change;
}

// Componentwise arithmetic of the tweened types.
template <class T>
T addScaled(const T& a, const T& b, float s) {
    return a + b * s;
}
template <>
Color addScaled(const Color& a, const Color& b, float s) {
    // Alpha is treated like the colour channels, and nothing is clamped here, so curves that
    // overshoot can leave the usual range.
    return {a.r + b.r * s, a.g + b.g * s, a.b + b.b * s, a.a + b.a * s};
}
template <class T>
T difference(const T& a, const T& b) {
    return a - b;
}
template <>
Color difference(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}

// Tweens any value reached through a getter and a setter. The getter is called once, in begin;
// from then on the value is computed from the stored start, so changes made elsewhere in the
// meantime are overwritten.
template <class T>
class ValueDriver final : public TweenDriver {
public:
    ValueDriver(std::function<T()> get, std::function<void(T)> set, T end)
        : m_get(std::move(get)), m_set(std::move(set)), m_end(end) {}
    void begin(bool relative) override {
        m_start = m_get();
        // For a relative tween the end value is itself the distance to travel.
        m_change = relative ? m_end : difference(m_end, m_start);
    }
    void apply(float progress, int increments) override {
        // Finished increments count as whole changes: from 10 to 14, two increments and progress
        // 0.5 give 10 + 4 * 2.5 = 20.
        m_set(addScaled(m_start, m_change, static_cast<float>(increments) + progress));
    }

private:
    std::function<T()> m_get;
    std::function<void(T)> m_set;
    T m_end;
    T m_start{};
    T m_change{};
};

// Tweens a rotation as Euler angles added to the starting one. The object is looked up through a
// Ref on each call, and both methods do nothing once it no longer exists.
class RotateDriver final : public TweenDriver {
public:
    RotateDriver(Object& target, bool local, Vec3 end, RotateMode mode)
        : m_target(&target), m_local(local), m_end(end), m_mode(mode) {}
    void begin(bool relative) override {
        Object* o = m_target.get();
        if (o == nullptr)
            return;
        m_startRotation = m_local ? o->transform().localRotation() : o->transform().rotation();
        m_startEuler = eulerFromQuat(m_startRotation);
        switch (m_mode) {
        case RotateMode::Fast:
            m_change = relative ? m_end : shortestRotationChange(m_startEuler, m_end);
            break;
        case RotateMode::FastBeyond360:
            // Keeps whole turns: from 0 to 720 spins twice, where Fast would not turn at all.
            m_change = relative ? m_end : m_end - m_startEuler;
            break;
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd:
            // The axis modes treat the end as an amount to add, whether or not the tween is
            // relative.
            m_change = m_end;
            break;
        }
    }
    void apply(float progress, int increments) override {
        Object* o = m_target.get();
        if (o == nullptr)
            return;
        // Worked in double and wrapped, so that an endless spin keeps its precision.
        const double scale = static_cast<double>(increments) + progress;
        Quat q;
        switch (m_mode) {
        case RotateMode::Fast:
        case RotateMode::FastBeyond360:
            q = quatFromEuler(wrapDegrees(m_startEuler, m_change, scale));
            break;
        case RotateMode::WorldAxisAdd:
            // The order of the product decides the axes: added on the left, the turn is about the
            // outer axes; on the right, as in the next case, about the object's own starting axes.
            q = quatFromEuler(wrapDegrees(Vec3(0.0f), m_change, scale)) * m_startRotation;
            break;
        case RotateMode::LocalAxisAdd:
            q = m_startRotation * quatFromEuler(wrapDegrees(Vec3(0.0f), m_change, scale));
            break;
        }
        if (m_local)
            o->transform().setLocalRotation(q);
        else
            o->transform().setRotation(q);
    }

private:
    Ref<Object> m_target;
    bool m_local;
    Vec3 m_end;
    RotateMode m_mode;
    Quat m_startRotation = quatIdentity();
    Vec3 m_startEuler{0.0f};
    Vec3 m_change{0.0f};
};

} // namespace

Vec3 shortestRotationChange(Vec3 startEuler, Vec3 endEuler) {
    return {shortestChange(startEuler.x, endEuler.x), shortestChange(startEuler.y, endEuler.y),
            shortestChange(startEuler.z, endEuler.z)};
}

// ---------------------------------------------------------------- the handle

detail::TweenCore* Tween::core() const {
    auto locked = m_core.lock();
    return locked && !locked->dead && !locked->targetGone() ? locked.get() : nullptr;
}

bool Tween::isActive() const {
    return core() != nullptr;
}
// Also true while the delay is running, since only pause is tested.
bool Tween::isPlaying() const {
    const detail::TweenCore* t = core();
    return t != nullptr && !t->paused;
}
float Tween::duration() const {
    const detail::TweenCore* t = core();
    return t != nullptr ? static_cast<float>(t->duration) : 0.0f;
}
float Tween::elapsed() const {
    const detail::TweenCore* t = core();
    return t != nullptr ? static_cast<float>(t->elapsed) : 0.0f;
}
int Tween::completedLoops() const {
    const detail::TweenCore* t = core();
    return t != nullptr ? t->completedLoops : 0;
}

Tween& Tween::pause() {
    if (detail::TweenCore* t = core())
        t->paused = true;
    return *this;
}
Tween& Tween::play() {
    if (detail::TweenCore* t = core())
        t->paused = false;
    return *this;
}
void Tween::kill(bool complete) {
    // Held for the call: finishing removes the tween from its service's list.
    if (auto t = m_core.lock(); t && !t->dead && !t->targetGone())
        t->owner->finish(*t, complete);
}
void Tween::complete() {
    kill(true);
}

Tween& Tween::setEase(Ease ease) {
    // Replaces the whole settings, so an earlier custom curve, overshoot, amplitude or period
    // returns to its default.
    if (detail::TweenCore* t = core())
        t->ease = EaseSettings{.ease = ease};
    return *this;
}
Tween& Tween::setEase(EaseSettings settings) {
    if (detail::TweenCore* t = core())
        t->ease = std::move(settings);
    return *this;
}
Tween& Tween::setLoops(int loops, LoopType type) {
    if (detail::TweenCore* t = core()) {
        // -1 means endless; 0 and other negative counts become 1.
        t->loops = loops == -1 ? -1 : std::max(1, loops);
        t->loopType = type;
    }
    return *this;
}
Tween& Tween::setDelay(float seconds) {
    if (detail::TweenCore* t = core()) {
        if (!std::isfinite(seconds) || seconds < 0.0f) {
            t->owner->world().log().error("Tween delay of " + std::to_string(seconds) +
                                          " s refused: it must be a finite number of seconds, 0 or more");
            return *this;
        }
        // Once the driver has begun, a new delay is ignored; before that it replaces whatever is
        // left of the old one.
        if (!t->begun)
            t->delayLeft = seconds;
    }
    return *this;
}
Tween& Tween::setUnscaled(bool unscaled) {
    if (detail::TweenCore* t = core())
        t->unscaled = unscaled;
    return *this;
}
// Read once, when the driver begins, so a later call has no effect on the motion.
Tween& Tween::setRelative(bool relative) {
    if (detail::TweenCore* t = core())
        t->relative = relative;
    return *this;
}
Tween& Tween::setTarget(Object& target) {
    if (detail::TweenCore* t = core()) {
        t->hasTarget = true;
        t->targetIsComponent = false;
        t->targetObject = Ref<Object>(&target);
        // Dropped so that kill by component no longer matches this tween.
        t->targetComponent.reset();
    }
    return *this;
}
Tween& Tween::setTarget(Component& target) {
    if (detail::TweenCore* t = core()) {
        t->hasTarget = true;
        t->targetIsComponent = true;
        t->targetComponent = Ref<Component>(&target);
        // The owning object is recorded as well, so kill and isTweening for that object also find
        // tweens aimed at its components.
        t->targetObject = Ref<Object>(&target.object());
    }
    return *this;
}
Tween& Tween::onStart(std::function<void()> fn) {
    if (detail::TweenCore* t = core())
        t->onStart = std::move(fn);
    return *this;
}
Tween& Tween::onUpdate(std::function<void()> fn) {
    if (detail::TweenCore* t = core())
        t->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::onStepComplete(std::function<void()> fn) {
    if (detail::TweenCore* t = core())
        t->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::onComplete(std::function<void()> fn) {
    if (detail::TweenCore* t = core())
        t->onComplete = std::move(fn);
    return *this;
}

// ---------------------------------------------------------------- the service

Tweens::Tweens(World& world) : Service(world) {}
Tweens::~Tweens() = default;

// Only registers the tween: the driver begins in a later update, which leaves the caller time to
// chain setters on the returned handle. A bad length is logged and becomes 0, so the caller still
// gets a working tween.
Tween Tweens::create(std::unique_ptr<TweenDriver> driver, float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        world().log().error("Tween of " + std::to_string(seconds) +
                            " s: the length must be a finite number of seconds, 0 or more; it runs as 0");
        seconds = 0.0f;
    }
    auto t = std::make_shared<detail::TweenCore>();
    t->owner = this;
    t->driver = std::move(driver);
    t->duration = seconds;
    // The clocks as they read now: the first update advances by what has passed since, which
    // is nothing for a tween made during this frame's updates.
    t->lastTime = world().time().time();
    t->lastUnscaledTime = world().time().unscaledTime();
    m_tweens.push_back(t);
    return Tween(t);
}

// Places the driver at a fraction of repetition number loop, counted from 0. Yoyo mirrors the
// fraction before easing on odd repetitions, so the way back retraces the same values: at 0.25 of
// repetition 1 the curve is read at 0.75. Incremental instead passes the repetition on as whole
// changes already made.
void Tweens::applyAt(detail::TweenCore& t, double fraction, int loop) {
    const float f = static_cast<float>(std::clamp(fraction, 0.0, 1.0));
    switch (t.loopType) {
    case LoopType::Restart:
        t.driver->apply(evaluateEase(t.ease, f), 0);
        break;
    case LoopType::Yoyo:
        t.driver->apply(evaluateEase(t.ease, loop % 2 == 0 ? f : 1.0f - f), 0);
        break;
    case LoopType::Incremental:
        t.driver->apply(evaluateEase(t.ease, f), loop);
        break;
    }
}

// Ends a tween, either where it stands or, with complete, at its final value. The caller must keep
// the tween alive, because the erase at the bottom, or one set off by onComplete, can drop the
// list's reference to it.
void Tweens::finish(detail::TweenCore& t, bool complete) {
    if (t.dead)
        return;
    if (complete) {
        // A tween completed before it started still needs its start value; onStart is not called
        // on this path.
        if (!t.begun) {
            t.begun = true;
            t.driver->begin(t.relative);
        }
        // Jumps to the last repetition: with 3 loops that is index 2, so an incremental tween ends
        // three changes from its start. An endless tween stops at the end of its current
        // repetition.
        const int last = t.loops < 0 ? t.completedLoops : t.loops - 1;
        applyAt(t, 1.0, last);
        t.completedLoops = last + 1;
        // Set before the callback, so killing this tween from inside onComplete does nothing.
        t.dead = true;
        if (t.onComplete)
            t.onComplete();
    }
    t.dead = true;
    if (!m_updating)
        std::erase_if(m_tweens, [](const auto& p) { return p->dead; });
}

// Moves one tween forward by the given seconds. Every callback may kill it, so dead is tested
// again before anything more is done with it.
void Tweens::advance(detail::TweenCore& t, double seconds) {
    if (t.delayLeft > 0.0) {
        const double d = std::min(seconds, t.delayLeft);
        t.delayLeft -= d;
        // Time left over after the delay goes into the motion: with 0.05 s of delay left and 0.2 s
        // passed, the tween moves by 0.15 s.
        seconds -= d;
        if (t.delayLeft > kTimeTolerance)
            return;
        t.delayLeft = 0.0;
    }
    if (!t.begun) {
        t.begun = true;
        t.driver->begin(t.relative);
        if (t.onStart)
            t.onStart();
        if (t.dead)
            return;
    }
    // A zero length would divide by zero further down, so the tween completes at once, whatever
    // its number of loops.
    if (t.duration <= 0.0) {
        finish(t, true);
        return;
    }
    t.elapsed += seconds;
    // One long frame can finish several repetitions: with a length of 1 s and 2.5 s elapsed, two
    // are completed and 0.5 s carries over. The tolerance keeps rounding in the summed time from
    // delaying an end by a frame.
    while (t.elapsed >= t.duration - kTimeTolerance) {
        const bool last = t.loops >= 0 && t.completedLoops + 1 >= t.loops;
        if (last) {
            applyAt(t, 1.0, t.completedLoops);
            // Counted before the callbacks run, so they read the new total.
            ++t.completedLoops;
            t.elapsed = t.duration;
            if (t.onUpdate)
                t.onUpdate();
            if (!t.dead && t.onStepComplete)
                t.onStepComplete();
            if (!t.dead) {
                // Marked dead first, so the handle is already inactive inside onComplete.
                t.dead = true;
                if (t.onComplete)
                    t.onComplete();
            }
            return;
        }
        applyAt(t, 1.0, t.completedLoops);
        ++t.completedLoops;
        // The tolerance can let a repetition end slightly early, which would leave a small
        // negative remainder.
        t.elapsed = std::max(0.0, t.elapsed - t.duration);
        if (t.onStepComplete)
            t.onStepComplete();
        if (t.dead)
            return;
    }
    // Reached with less than one repetition left over, so onUpdate runs once per update however
    // many repetitions were crossed above.
    applyAt(t, t.elapsed / t.duration, t.completedLoops);
    if (t.onUpdate)
        t.onUpdate();
}

void Tweens::frameUpdate() {
    const double now = world().time().time();
    const double nowUnscaled = world().time().unscaledTime();
    // Stops finish and killWhere from erasing entries, which would shift the indices of this loop.
    m_updating = true;
    // Index loop over the tweens that exist now: callbacks may add tweens, which wait for
    // the next frame, or kill any tween, which is then skipped.
    const std::size_t n = m_tweens.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The reference stays valid if a callback adds a tween and the list reallocates, because
        // the list holds pointers to the tweens.
        detail::TweenCore& t = *m_tweens[i];
        if (t.dead)
            continue;
        const double passed = t.unscaled ? nowUnscaled - t.lastUnscaledTime : now - t.lastTime;
        // Moved on even for paused tweens, so that resuming does not make up the paused time in
        // one jump.
        t.lastTime = now;
        t.lastUnscaledTime = nowUnscaled;
        if (t.targetGone()) {
            // Losing the target ends the tween quietly, without a final value or onComplete.
            t.dead = true;
            continue;
        }
        if (t.paused)
            continue;
        // Should a clock step backwards, the tween stands still.
        advance(t, std::max(0.0, passed));
    }
    m_updating = false;
    std::erase_if(m_tweens, [](const auto& p) { return p->dead; });
}

// Finishes each live tween that the predicate chooses and returns how many there were. The size is
// read anew on every pass, so tweens added by callbacks are tested as well.
int Tweens::killWhere(const std::function<bool(const detail::TweenCore&)>& chosen, bool complete) {
    int count = 0;
    const bool was = m_updating;
    m_updating = true; // keep the list whole while callbacks run
    for (std::size_t i = 0; i < m_tweens.size(); ++i) {
        // A copy of the pointer, since a callback can grow the list and move its elements.
        std::shared_ptr<detail::TweenCore> t = m_tweens[i];
        if (!t->dead && chosen(*t)) {
            ++count;
            finish(*t, complete);
        }
    }
    // Restored rather than cleared: when called from a callback during frameUpdate, the outer loop
    // is still running and does the erasing itself.
    m_updating = was;
    if (!m_updating)
        std::erase_if(m_tweens, [](const auto& p) { return p->dead; });
    return count;
}

int Tweens::killAll(bool complete) {
    return killWhere([](const detail::TweenCore&) { return true; }, complete);
}

int Tweens::kill(const Object& target, bool complete) {
    return killWhere(
        [&](const detail::TweenCore& t) { return t.hasTarget && t.targetObject.get() == &target; }, complete);
}

// Matches only tweens aimed at this very component, not those set on its object.
int Tweens::kill(const Component& target, bool complete) {
    return killWhere(
        [&](const detail::TweenCore& t) { return t.hasTarget && t.targetComponent.get() == &target; },
        complete);
}

// Delayed and paused tweens count too.
bool Tweens::isTweening(const Object& target) const {
    return std::any_of(m_tweens.begin(), m_tweens.end(), [&](const auto& t) {
        return !t->dead && !t->targetGone() && t->hasTarget && t->targetObject.get() == &target;
    });
}

std::size_t Tweens::activeCount() const {
    // Dead entries stay in the list while an update is running, so its size alone would count too
    // many.
    return static_cast<std::size_t>(std::count_if(
        m_tweens.begin(), m_tweens.end(), [](const auto& t) { return !t->dead && !t->targetGone(); }));
}

// ---------------------------------------------------------------- factories

template <TweenValue T>
Tween tweenValue(World& world, std::type_identity_t<std::function<T()>> get,
                 std::type_identity_t<std::function<void(T)>> set, T end, float seconds) {
    // T is deduced from the end value alone, since type_identity_t keeps the two functions out of
    // deduction; this lets callers pass lambdas. No target is set here, so such a tween runs until
    // it ends or is killed, unless the caller adds one.
    return world.service<Tweens>().create(
        std::make_unique<ValueDriver<T>>(std::move(get), std::move(set), end), seconds);
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here.
template Tween tweenValue<float>(World&, std::function<float()>, std::function<void(float)>, float, float);
template Tween tweenValue<Vec2>(World&, std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template Tween tweenValue<Vec3>(World&, std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template Tween tweenValue<Vec4>(World&, std::function<Vec4()>, std::function<void(Vec4)>, Vec4, float);
template Tween tweenValue<Color>(World&, std::function<Color()>, std::function<void(Color)>, Color, float);

namespace {

// Builds a tween over one Vec3 property of a transform. The lambdas hold a Ref to the object and
// fetch the transform anew on each call, so no reference to a removed transform is kept. Setting
// the object as target ends the tween along with it.
template <class Get, class Set>
Tween transformTween(Transform& transform, Vec3 end, float seconds, Get get, Set set) {
    Object& o = transform.object();
    Ref<Object> ref(&o);
    return tweenValue<Vec3>(
               o.world(),
               [ref, get]() -> Vec3 {
                   Object* p = ref.get();
                   return p != nullptr ? get(p->transform()) : Vec3(0.0f);
               },
               [ref, set](Vec3 v) {
                   if (Object* p = ref.get())
                       set(p->transform(), v);
               },
               end, seconds)
        .setTarget(o);
}

Tween axisMove(Transform& transform, int axisIndex, float end, float seconds) {
    Object& o = transform.object();
    Ref<Object> ref(&o);
    return tweenValue<float>(
               o.world(),
               [ref, axisIndex]() -> float {
                   Object* p = ref.get();
                   return p != nullptr ? p->transform().position()[axisIndex] : 0.0f;
               },
               [ref, axisIndex](float v) {
                   if (Object* p = ref.get()) {
                       // The position is read fresh and one axis replaced, so tweens on other axes
                       // can run at the same time without undoing each other.
                       Vec3 pos = p->transform().position();
                       pos[axisIndex] = v;
                       p->transform().setPosition(pos);
                   }
               },
               end, seconds)
        .setTarget(o);
}

} // namespace

Tween tweenMove(Transform& transform, Vec3 end, float seconds) {
    return transformTween(
        transform, end, seconds, [](Transform& t) { return t.position(); },
        [](Transform& t, Vec3 v) { t.setPosition(v); });
}

Tween tweenMoveX(Transform& transform, float end, float seconds) {
    return axisMove(transform, 0, end, seconds);
}
Tween tweenMoveY(Transform& transform, float end, float seconds) {
    return axisMove(transform, 1, end, seconds);
}
Tween tweenMoveZ(Transform& transform, float end, float seconds) {
    return axisMove(transform, 2, end, seconds);
}

Tween tweenLocalMove(Transform& transform, Vec3 end, float seconds) {
    return transformTween(
        transform, end, seconds, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vec3 v) { t.setLocalPosition(v); });
}

Tween tweenScale(Transform& transform, Vec3 end, float seconds) {
    return transformTween(
        transform, end, seconds, [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vec3 v) { t.setLocalScale(v); });
}

// Differs from tweenLocalRotate only in the flag that makes the driver read and write the world
// rotation instead of the local one.
Tween tweenRotate(Transform& transform, Vec3 endEuler, float seconds, RotateMode mode) {
    Object& o = transform.object();
    return o.world()
        .service<Tweens>()
        .create(std::make_unique<RotateDriver>(o, false, endEuler, mode), seconds)
        .setTarget(o);
}

Tween tweenLocalRotate(Transform& transform, Vec3 endEuler, float seconds, RotateMode mode) {
    Object& o = transform.object();
    return o.world()
        .service<Tweens>()
        .create(std::make_unique<RotateDriver>(o, true, endEuler, mode), seconds)
        .setTarget(o);
}

} // namespace engine
