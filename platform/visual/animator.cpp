/*
 * Plays keyframed clips on the objects below an animator and moves between clips by triggers.
 * addClip checks and sorts a clip once, and sampling and event collection rely on that. Starting a
 * clip finds its targets, shows the pose at time 0 and fires the events due there; after that
 * lateUpdate calls advance, which moves the time, applies the pose, fires events and may go on to
 * the next clip. An event can start another clip in the middle of this, so each start raises
 * m_serial, and code that has fired events compares it before going on.
 */
#include "platform/visual/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/visual/renderer.h"

namespace engine {

namespace {

// Float frame times add up a hair short of a clip time; a clip or event still falls due on
// the frame that reaches it.
constexpr float kClipTolerance = 1e-5f;

bool finiteAtLeastZero(float v) {
    return std::isfinite(v) && v >= 0.0f;
}

// These kinds write to a material or a tint, so resolveTargets demands a Renderer or a Tintable
// for them.
bool usesMaterial(AnimatorTrackKind kind) {
    return kind == AnimatorTrackKind::Alpha || kind == AnimatorTrackKind::Color ||
           kind == AnimatorTrackKind::Float;
}

} // namespace

// ---------------------------------------------------------------- tracks

AnimatorTrack& AnimatorTrack::key(float time, float value) {
    // Values of every kind share one Vec4. A number sits in x, and applyPose reads back just the
    // parts that its kind uses.
    keys.push_back({time, Vec4(value, 0.0f, 0.0f, 0.0f)});
    return *this;
}

AnimatorTrack& AnimatorTrack::key(float time, Vec3 value) {
    keys.push_back({time, Vec4(value, 0.0f)});
    return *this;
}

AnimatorTrack& AnimatorTrack::key(float time, Color value) {
    keys.push_back({time, Vec4(value.r, value.g, value.b, value.a)});
    return *this;
}

// Needs the keys in order of time, as addClip leaves them. `firstValue`, if given, stands in for
// the value of the first key; with a single key it is therefore the result at any time.
Vec4 AnimatorTrack::sample(float time, const Vec4* firstValue) const {
    if (keys.empty())
        return Vec4(0.0f);
    const auto valueOf = [&](std::size_t i) {
        return i == 0 && firstValue != nullptr ? *firstValue : keys[i].value;
    };
    // Keys are reached with the clip tolerance, as clip ends and events are: a step key at
    // 0.4 s applies on the frame whose float time adds up to 0.39999998.
    if (time + kClipTolerance >= keys.back().time)
        return valueOf(keys.size() - 1);
    if (time <= keys.front().time)
        return valueOf(0);
    // The last key at or before `time`; keys are few, a linear search will do.
    std::size_t i = 0;
    // Stops before the last key, because the check above has shown that key to lie beyond the
    // tolerance. Of keys with the same time the later one wins, which makes a jump, and the next
    // key is then strictly later, so the division below is never by zero.
    while (i + 1 < keys.size() && keys[i + 1].time <= time + kClipTolerance)
        ++i;
    const Vec4 a = valueOf(i);
    // Active has no state between on and off, so it steps whatever the interpolation says.
    if (interpolation == AnimatorInterpolation::Step || kind == AnimatorTrackKind::Active)
        return a;
    // With keys 0 at 0 s and 10 at 2 s, 0.5 s gives t = 0.25 and the value 2.5. Smooth turns t
    // into 0.15625, hence 1.5625.
    float t = (time - keys[i].time) / (keys[i + 1].time - keys[i].time);
    if (interpolation == AnimatorInterpolation::Smooth)
        t = t * t * (3.0f - 2.0f * t);
    return a + (valueOf(i + 1) - a) * t;
}

AnimatorTrack AnimatorTrack::fade(std::string target, float fromAlpha, float toAlpha, float seconds,
                                  std::string property) {
    AnimatorTrack t{
        .kind = AnimatorTrackKind::Alpha, .target = std::move(target), .property = std::move(property)};
    t.key(0.0f, fromAlpha).key(seconds, toAlpha);
    return t;
}

// An interval of 0.25 over 1 s, starting shown, gives the keys 1, 0, 1, 0 at 0, 0.25, 0.5 and
// 0.75, then 1 at 1 s. The last key brings back the starting state, however many flips came
// before. Without a positive interval it is the sole key.
AnimatorTrack AnimatorTrack::blink(std::string target, float interval, float seconds, bool startShown) {
    AnimatorTrack t{.kind = AnimatorTrackKind::Active, .target = std::move(target)};
    t.interpolation = AnimatorInterpolation::Step;
    if (interval > 0.0f) {
        bool shown = startShown;
        // Times are multiplied out instead of summed, so rounding does not build up. The tolerance
        // keeps a flip from landing on the final key.
        for (int k = 0; static_cast<float>(k) * interval < seconds - kClipTolerance; ++k, shown = !shown)
            t.key(static_cast<float>(k) * interval, shown ? 1.0f : 0.0f);
    }
    t.key(seconds, startShown ? 1.0f : 0.0f);
    return t;
}

// The angles themselves are interpolated, and applyPose makes the rotation from the result, so 0
// to 360 is a full turn and not standing still.
AnimatorTrack AnimatorTrack::rotate(std::string target, Vec3 fromEuler, Vec3 toEuler, float seconds) {
    AnimatorTrack t{.kind = AnimatorTrackKind::LocalRotation, .target = std::move(target)};
    t.key(0.0f, fromEuler).key(seconds, toEuler);
    return t;
}

AnimatorTrack AnimatorTrack::move(std::string target, Vec3 from, Vec3 to, float seconds) {
    AnimatorTrack t{.kind = AnimatorTrackKind::LocalPosition, .target = std::move(target)};
    t.key(0.0f, from).key(seconds, to);
    return t;
}

// ---------------------------------------------------------------- clips and parameters

std::string Animator::where() const {
    return "Animator on " + object().path();
}

// Works on its own copy and stores it after all checks have passed, so a refused clip leaves the
// list and the playing clip as they were.
bool Animator::addClip(AnimatorClip clip) {
    const auto refuse = [&](const std::string& why) {
        world().log().error(where() + ": clip \"" + clip.name + "\" refused: " + why);
        return false;
    };
    if (clip.name.empty())
        return refuse("it has no name");
    if (!finiteAtLeastZero(clip.duration))
        return refuse("its duration is negative or not finite");
    // Unlike the animator's own speed, which may be 0 to hold the pose, a clip's speed has to move
    // time forward.
    if (!(std::isfinite(clip.speed) && clip.speed > 0.0f))
        return refuse("its speed must be above 0");
    float last = 0.0f;
    for (AnimatorTrack& track : clip.tracks) {
        // Relies on Alpha being the first kind and Custom the last; a kind added outside that
        // range would be refused here.
        if (track.kind < AnimatorTrackKind::Alpha || track.kind > AnimatorTrackKind::Custom)
            return refuse("a track is of no known kind");
        if (track.keys.empty())
            return refuse("a track on \"" + track.target + "\" has no keys");
        for (const AnimatorKey& k : track.keys)
            if (!finiteAtLeastZero(k.time))
                return refuse("a key time of the track on \"" + track.target +
                              "\" is negative or not finite");
        if (track.kind == AnimatorTrackKind::Custom && !track.apply)
            return refuse("a custom track on \"" + track.target + "\" has nothing to apply");
        if (track.kind == AnimatorTrackKind::Active && track.target.empty())
            return refuse("it would switch off the animator's own object");
        // A stable sort keeps keys of equal time in the order given, which decides the direction
        // of a jump between them.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const AnimatorKey& a, const AnimatorKey& b) { return a.time < b.time; });
        last = std::max(last, track.keys.back().time);
    }
    for (const AnimationEvent& e : clip.events) {
        if (!finiteAtLeastZero(e.time))
            return refuse("event \"" + e.name + "\" has a negative or non-finite time");
        last = std::max(last, e.time);
    }
    // A duration of 0 means "as long as the content": keys up to 1.5 s and an event at 2 s make it
    // 2 s. If everything lies at time 0 it stays 0, and the clip ends as soon as it starts.
    if (clip.duration == 0.0f)
        clip.duration = last;
    else if (last > clip.duration + kClipTolerance)
        return refuse("a key or event lies past its duration");
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });

    // Clips are shared and constant, so replacing one swaps a pointer while code that is playing
    // the old one can go on reading it.
    auto shared = std::make_shared<const AnimatorClip>(std::move(clip));
    for (auto& existing : m_clips)
        if (existing->name == shared->name) {
            // Has to be checked before the swap below, while the list still holds the old pointer.
            if (m_clip == existing)
                m_playing = false; // the old clip's pose stays; play() starts the new one
            existing = std::move(shared);
            return true;
        }
    m_clips.push_back(std::move(shared));
    return true;
}

// The pointer survives growth of the list, since clips live outside it, but replacing the clip of
// that name may free it. Don't keep it across addClip.
const AnimatorClip* Animator::clip(std::string_view name) const {
    for (const auto& c : m_clips)
        if (c->name == name)
            return c.get();
    return nullptr;
}

// The order of adding is the priority, as takeTransition uses the first match. The clip name is
// not checked until the transition is taken.
void Animator::addTransition(AnimatorTransition transition) {
    m_transitions.push_back(std::move(transition));
}

void Animator::setBool(std::string_view name, bool value) {
    m_bools.insert_or_assign(std::string(name), value);
}

bool Animator::getBool(std::string_view name) const {
    const auto it = m_bools.find(name);
    // A parameter that was never set reads as false, or as 0 for the numeric ones, and reading
    // does not create it.
    return it != m_bools.end() && it->second;
}

void Animator::setFloat(std::string_view name, float value) {
    m_floats.insert_or_assign(std::string(name), value);
}

float Animator::getFloat(std::string_view name) const {
    const auto it = m_floats.find(name);
    return it != m_floats.end() ? it->second : 0.0f;
}

void Animator::setInteger(std::string_view name, int value) {
    m_ints.insert_or_assign(std::string(name), value);
}

int Animator::getInteger(std::string_view name) const {
    const auto it = m_ints.find(name);
    return it != m_ints.end() ? it->second : 0;
}

void Animator::setSpeed(float speed) {
    // 0 is accepted and freezes the clip where it is: advance then moves no time and finds no
    // events due.
    if (!finiteAtLeastZero(speed)) {
        world().log().error(where() + ": speed " + std::to_string(speed) + " refused");
        return;
    }
    m_speed = speed;
}

const std::string& Animator::currentClip() const {
    // Gives the reference something lasting to point at before any clip has started. The empty
    // name also fails any transition that asks for a certain `from`.
    static const std::string none;
    return m_clip != nullptr ? m_clip->name : none;
}

float Animator::normalizedTime() const {
    if (m_clip == nullptr)
        return 0.0f;
    // A clip without length counts as finished.
    return m_clip->duration > 0.0f ? m_time / m_clip->duration : 1.0f;
}

// ---------------------------------------------------------------- triggers

void Animator::setTrigger(std::string_view name) {
    // Records each call, including those that end up ignored or left waiting; resetTrigger does
    // not take it out again.
    m_triggersFired.emplace_back(name);
    // A trigger waits at most once, so setting it again while it is pending adds nothing.
    if (isTriggerSet(name))
        return;
    // An inactive animator keeps the trigger for when it becomes active.
    if (isActiveAndEnabled() && takeTransition(name))
        return;
    // No transition fits from the current clip; lateUpdate tries again each frame until one does
    // or the trigger is reset.
    m_pendingTriggers.emplace_back(name);
}

void Animator::resetTrigger(std::string_view name) {
    std::erase_if(m_pendingTriggers, [&](const std::string& t) { return t == name; });
}

bool Animator::isTriggerSet(std::string_view name) const {
    return std::find(m_pendingTriggers.begin(), m_pendingTriggers.end(), name) != m_pendingTriggers.end();
}

bool Animator::takeTransition(std::string_view trigger) {
    for (const AnimatorTransition& t : m_transitions) {
        // An empty `from` matches whatever is playing, and also when nothing is.
        if (t.trigger != trigger || (!t.from.empty() && currentClip() != t.from))
            continue;
        // Applies even if that clip has already run to its end: without `restart` it is not played
        // again.
        if (!t.restart && m_clip != nullptr && m_clip->name == t.clip)
            return true; // already there: the trigger is used up
        // The trigger counts as used even if the clip is unknown, so the error is logged once and
        // not on every frame.
        play(t.clip);
        return true;
    }
    return false;
}

void Animator::takePendingTriggers() {
    // A copy: a clip started here may fire events that set further triggers.
    const std::vector<std::string> pending = m_pendingTriggers;
    for (const std::string& name : pending)
        if (isTriggerSet(name) && takeTransition(name))
            resetTrigger(name);
}

// ---------------------------------------------------------------- playing

bool Animator::play(std::string_view clipName) {
    for (const auto& c : m_clips)
        if (c->name == clipName) {
            // Passes its own share of the clip, so an event that replaces the entry in the list
            // cannot free it. A clip that is already playing starts over from 0.
            startClip(c);
            return true;
        }
    world().log().error(where() + ": no clip \"" + std::string(clipName) + "\" to play");
    return false;
}

void Animator::startClip(std::shared_ptr<const AnimatorClip> clip) {
    m_clip = std::move(clip);
    m_time = 0.0f;
    m_playing = true;
    // From here on, any older call still firing events sees a different number and stops.
    const std::uint64_t serial = ++m_serial;
    m_startFrame = world().time().frameCount();
    // Must come before the first pose, which would overwrite the current values that fromCurrent
    // tracks start from.
    resolveTargets();
    applyPose(0.0f);
    std::vector<std::size_t> due;
    // Events at time 0 fire here, because advance leaves out the start of its first interval.
    for (std::size_t i = 0; i < m_clip->events.size(); ++i)
        if (m_clip->events[i].time <= kClipTolerance)
            due.push_back(i);
    // Keeps the clip alive while its events run, since one of them may put another into m_clip.
    const std::shared_ptr<const AnimatorClip> held = m_clip;
    fire(held, due, serial);
    if (serial == m_serial && m_clip->duration <= 0.0f)
        advance(0.0f); // nothing to wait for: ends (and moves to `next`) at once
}

void Animator::resolveTargets() {
    // Both lists run parallel to the clip's tracks. An empty entry marks a track to skip, so one
    // bad target does not stop the others. Targets are looked up once per start; children added
    // later are not found until the clip starts again.
    m_targets.assign(m_clip->tracks.size(), Ref<Object>());
    m_startValues.assign(m_clip->tracks.size(), std::nullopt);
    for (std::size_t i = 0; i < m_clip->tracks.size(); ++i) {
        const AnimatorTrack& track = m_clip->tracks[i];
        Object* target = object().findChild(track.target);
        if (target == nullptr) {
            world().log().error(where() + ": clip \"" + m_clip->name + "\" animates \"" + track.target +
                                "\", which is not below the animator; that track is skipped");
            continue;
        }
        if (usesMaterial(track.kind) && target->getComponent<Renderer>() == nullptr &&
            target->getComponent<Tintable>() == nullptr) {
            world().log().error(where() + ": clip \"" + m_clip->name + "\" animates a colour of \"" +
                                target->path() + "\", which has no renderer or tint; that track is skipped");
            continue;
        }
        m_targets[i] = target->ref();
        if (track.fromCurrent)
            m_startValues[i] = currentValue(track, *target);
    }
}

// No value means that the track begins from its own first key.
std::optional<Vec4> Animator::currentValue(const AnimatorTrack& track, Object& target) const {
    const Transform& t = target.transform();
    switch (track.kind) {
    case AnimatorTrackKind::LocalPosition:
        return Vec4(t.localPosition(), 0.0f);
    case AnimatorTrackKind::LocalScale:
        return Vec4(t.localScale(), 0.0f);
    case AnimatorTrackKind::LocalRotation: {
        // Read-back angles lie in [0, 360): bring each within half a turn of the first key.
        const Vec3 e = t.localEulerAngles();
        const Vec4 first = track.keys.front().value;
        // If the first key is 0 and the object reads 350, the start becomes -10, so a turn to 0
        // takes 10 degrees and not 350.
        return Vec4(first.x + deltaAngle(first.x, e.x), first.y + deltaAngle(first.y, e.y),
                    first.z + deltaAngle(first.z, e.z), 0.0f);
    }
    case AnimatorTrackKind::Alpha:
    case AnimatorTrackKind::Color:
    case AnimatorTrackKind::Float: {
        Color c;
        // A Renderer goes before a Tintable, in the same order as in applyPose, so the value read
        // is the one that will be written.
        if (Renderer* r = target.getComponent<Renderer>()) {
            if (track.kind == AnimatorTrackKind::Float)
                return Vec4(r->material()->getFloat(track.property), 0.0f, 0.0f, 0.0f);
            c = r->material()->getColor(track.property);
        } else if (Tintable* tint = target.getComponent<Tintable>(); tint != nullptr) {
            // A tint is a single colour with no named numbers, so there is nothing to start from.
            if (track.kind == AnimatorTrackKind::Float)
                return std::nullopt;
            c = tint->tint();
        }
        return track.kind == AnimatorTrackKind::Alpha ? Vec4(c.a, 0.0f, 0.0f, 0.0f)
                                                      : Vec4(c.r, c.g, c.b, c.a);
    }
    case AnimatorTrackKind::Active:
    case AnimatorTrackKind::Custom:
        break;
    }
    return std::nullopt;
}

void Animator::applyPose(float time) {
    for (std::size_t i = 0; i < m_clip->tracks.size(); ++i) {
        Object* target = m_targets[i].get();
        // Empty for a track skipped at the start, and also once its object has been destroyed
        // during the clip.
        if (target == nullptr)
            continue;
        const AnimatorTrack& track = m_clip->tracks[i];
        const Vec4 v = track.sample(time, m_startValues[i] ? &*m_startValues[i] : nullptr);
        switch (track.kind) {
        case AnimatorTrackKind::Alpha:
        case AnimatorTrackKind::Color:
        case AnimatorTrackKind::Float: {
            // Alpha changes only that channel of the colour as it now stands, so it can run beside
            // something else that sets red, green and blue. Color replaces all four.
            const auto blend = [&](Color c) {
                if (track.kind == AnimatorTrackKind::Alpha)
                    c.a = v.x;
                else
                    c = {v.x, v.y, v.z, v.w};
                return c;
            };
            if (Renderer* r = target->getComponent<Renderer>()) {
                Material& m = *r->material();
                if (track.kind == AnimatorTrackKind::Float)
                    m.setFloat(track.property, v.x);
                else
                    m.setColor(track.property, blend(m.getColor(track.property)));
            } else if (Tintable* t = target->getComponent<Tintable>();
                       t != nullptr && track.kind != AnimatorTrackKind::Float) {
                t->setTint(blend(t->tint()));
            }
            break;
        }
        case AnimatorTrackKind::Active:
            target->setActive(v.x >= 0.5f);
            break;
        case AnimatorTrackKind::LocalPosition:
            target->transform().setLocalPosition(Vec3(v));
            break;
        case AnimatorTrackKind::LocalRotation:
            target->transform().setLocalRotation(quatFromEuler(Vec3(v)));
            break;
        case AnimatorTrackKind::LocalScale:
            target->transform().setLocalScale(Vec3(v));
            break;
        case AnimatorTrackKind::Custom:
            track.apply(*target, v);
            break;
        }
    }
}

void Animator::advance(float seconds) {
    if (!m_playing || m_clip == nullptr || !std::isfinite(seconds) || seconds < 0.0f)
        return;
    // The clip and serial are kept locally because events fired below may replace both members.
    const std::shared_ptr<const AnimatorClip> clip = m_clip;
    const std::uint64_t serial = m_serial;
    const float duration = clip->duration;
    const auto& events = clip->events;
    std::vector<std::size_t> due;
    // Events in (from, to], both shifted by the tolerance so that none fires twice or never.
    // Events in (from, to], or [0, to] from the start of a pass; the bounds are shifted by the
    // tolerance alike, so that no event fires twice or never.
    const auto collect = [&](float from, float to, bool fromStart) {
        // In a step from 0.4 to 0.5 an event at 0.4 is left out, as the step that ended at 0.4 has
        // already fired it.
        for (std::size_t i = 0; i < events.size(); ++i) {
            const float t = events[i].time;
            if ((fromStart || t > from + kClipTolerance) && t <= to + kClipTolerance)
                due.push_back(i);
        }
    };

    float from = m_time;
    // The animator's speed and the clip's multiply: 0.5 s at speeds 2 and 1.5 moves the clip by
    // 1.5 s.
    float to = m_time + seconds * m_speed * clip->speed;
    bool fromStart = false;
    bool finished = false;
    // A looping clip of zero length takes the other branch and ends, as it could never use up the
    // step.
    if (clip->loop && duration > 0.0f) {
        // Each pass uses up one run of the clip. With duration 1, from 0.9 to 2.3 collects (0.9,
        // 1], then [0, 1], and leaves [0, 0.3] for the call after the loop.
        for (int pass = 0; to >= duration - kClipTolerance; ++pass) {
            if (pass == 1000) { // a huge step over a tiny clip: skip ahead without the events
                to = std::fmod(to, duration);
                break;
            }
            collect(from, duration, fromStart);
            // `to` may lie just short of the duration, within the tolerance, which would give a
            // time below 0.
            to = std::max(0.0f, to - duration);
            from = 0.0f;
            // From the second run on, events at time 0 belong to the interval; those of the first
            // were fired by startClip.
            fromStart = true;
        }
    } else if (to >= duration - kClipTolerance) {
        // Lands exactly on the end, so the last pose is exact. Time left over is not carried into
        // the next clip.
        to = duration;
        finished = true;
    }
    collect(from, to, fromStart);
    // Time, pose and m_playing are settled before any event fires. Events then see the finished
    // state, and a clip they start is not overwritten afterwards.
    m_time = to;
    applyPose(m_time);
    if (finished)
        m_playing = false;
    fire(clip, due, serial);
    // If an event has started another clip, that one wins over `next`.
    if (finished && serial == m_serial && !clip->next.empty())
        play(clip->next);
}

void Animator::fire(const std::shared_ptr<const AnimatorClip>& clip, const std::vector<std::size_t>& events,
                    std::uint64_t serial) {
    for (std::size_t i : events) {
        if (serial != m_serial)
            return; // an event started another clip: this one's remaining events are void
        fireOne(*clip, clip->events[i]);
    }
}

// One event can act in three ways, in this order: its callback, an operation named
// "Type.operation", and the onAnimationEvent signal.
void Animator::fireOne(const AnimatorClip& clip, const AnimationEvent& event) {
    if (event.callback)
        event.callback();
    // Splits at the first dot: "Lamp.toggle" looks for the operation "toggle" of the type "Lamp".
    // A name without a dot goes straight to the signal.
    if (const auto dot = event.name.find('.'); dot != std::string::npos) {
        const std::string_view typeName = std::string_view(event.name).substr(0, dot);
        const std::string_view opName = std::string_view(event.name).substr(dot + 1);
        // The argument's variant index is taken as its kind, so ArgKind must list the kinds in the
        // same order as the variant's alternatives.
        const Operation* op =
            OperationRegistry::global().find(typeName, opName, static_cast<ArgKind>(event.arg.index()));
        Component* receiver = nullptr;
        // The first component on the animator's own object that the operation accepts receives it;
        // children are not searched.
        if (op != nullptr)
            for (Component* c : object().getComponents<Component>())
                if (op->cast(*c) != nullptr) {
                    receiver = c;
                    break;
                }
        if (receiver != nullptr)
            op->invoke(*receiver, event.arg);
        else
            world().log().error(where() + ": animation event \"" + event.name + "\" of clip \"" + clip.name +
                                "\" has no receiver: " +
                                (op == nullptr ? "no such operation is registered"
                                               : "no component of that type on the object"));
    }
    // Listeners hear of the event even when no receiver was found.
    onAnimationEvent.raise(event.name);
}

void Animator::onEnable() {
    // Comes before the waiting triggers, so that transitions out of the default clip can match.
    // Each time the animator is enabled, the default clip starts over.
    if (!m_defaultClip.empty())
        play(m_defaultClip);
    takePendingTriggers();
}

void Animator::lateUpdate() {
    // The current clip may have changed since a trigger was set, so a transition that did not fit
    // then may fit now. A clip started here is held at its first pose by the frame check below.
    if (!m_pendingTriggers.empty())
        takePendingTriggers();
    if (m_startFrame == world().time().frameCount())
        return; // started this frame: its first pose is the one to show
    advance(m_unscaledTime ? world().time().unscaledDeltaTime() : world().time().deltaTime());
}

} // namespace engine
