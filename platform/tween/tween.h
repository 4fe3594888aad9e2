#pragma once
// Tweens: a value driven from where it is to an end value over a number of seconds, along an
// easing curve, with delays, repetitions and callbacks. The Tweens service of a world runs
// them once per frame, after the components' update.
//
//   engine::tweenLocalRotate(badge.transform(), {0, 0, 200}, 1.0f, engine::RotateMode::LocalAxisAdd)
//       .setEase(engine::Ease::Linear)
//       .setLoops(-1, engine::LoopType::Incremental);
//
// A tween reads its start value when it begins (after its delay), not when it is created.
// It does not advance on the frame it is created in, so a tween of 1 s made at game time t
// ends on the first frame at or after t + 1. A tween with a target (the object of a transform
// tween, or the component given to setTarget) dies silently when the target is removed.
// Tweens of interface properties (anchored moves, fades, typed text, scroll positions) live
// with the interface kit in platform/ui/ui_tweens.h, built on TweenDriver.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/service.h"
#include "platform/tween/easing.h"

namespace engine {

class Component;
class Object;
class Transform;
class World;

enum class LoopType {
    /// Each repetition starts again from the start value.
    Restart,
    /// Every second repetition runs backwards, to the start value.
    Yoyo,
    /// Each repetition starts where the last one ended and adds the change again.
    Incremental,
};

enum class RotateMode {
    /// To the Euler end angles by the short way round, each angle on its own: an end angle
    /// above 360 is first reduced modulo 360 (one at or below 360 is kept, negative ones too),
    /// then a change of more than 180 degrees in size is replaced by 360 minus its size, with
    /// the sign flipped. See shortestRotationChange.
    Fast,
    /// To the Euler end angles, turning through the whole difference (720 turns twice).
    FastBeyond360,
    /// Adds the Euler angles given, about the axes of the tween's space (the world for
    /// tweenRotate, the parent for tweenLocalRotate), to the rotation at the start.
    WorldAxisAdd,
    /// Adds the Euler angles given, about the object's own axes, to the rotation at the start.
    LocalAxisAdd,
};

/// The change in Euler angles (degrees) that RotateMode::Fast turns through from `startEuler`
/// to `endEuler`, each component on its own: with end component e and start s, e is reduced
/// modulo 360 when e > 360; c = e - s; if |c| > 180, c becomes -(360 - |c|) for a positive c
/// and 360 - |c| for a negative one. (From s = 0 to -5770 it gives -5410: one turn less than
/// the end suggests.)
Vec3 shortestRotationChange(Vec3 startEuler, Vec3 endEuler);

/// What a tween changes. Kits that tween their own properties implement it and hand it to
/// Tweens::create.
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    /// Reads the start value when the tween begins. With `relative` the end value given is a
    /// change from the start rather than a place to reach.
    virtual void begin(bool relative) = 0;
    /// Writes the value at eased progress `progress` (0 = start, 1 = end; the Back and Elastic
    /// curves go beyond both) of the repetition that follows `increments` Incremental
    /// repetitions (always 0 for the other loop types).
    virtual void apply(float progress, int increments) = 0;
};

namespace detail {
struct TweenCore;
} // namespace detail

/// A handle to a tween. It reads as inactive once the tween has completed or been killed,
/// and its operations then do nothing. Setters return the handle so that they chain; set up
/// a tween on the frame it is made (they take effect from its next update).
class Tween {
public:
    Tween() = default;

    /// Neither completed nor killed.
    bool isActive() const;
    /// Active and not paused (a tween waiting out its delay counts as playing).
    bool isPlaying() const;
    /// Seconds of one repetition.
    float duration() const;
    /// Seconds into the current repetition (0 while the delay runs).
    float elapsed() const;
    int completedLoops() const;

    Tween& pause();
    Tween& play();
    /// Ends the tween where it is; with `complete`, first as complete() does.
    void kill(bool complete = false);
    /// Jumps to the end (of the current repetition for endless loops), writes the end value,
    /// runs onComplete and ends the tween.
    void complete();

    /// The curve; OutQuad unless set (the factories that need another curve say so).
    Tween& setEase(Ease ease);
    Tween& setEase(EaseSettings settings);
    /// Repetitions in all (1 = once; -1 = without end); values below -1 or 0 count as 1.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    /// Seconds to wait before the tween begins; it waits once, not before every repetition.
    Tween& setDelay(float seconds);
    /// Run in real time, whatever the time scale (pause menus, popups while time is frozen).
    Tween& setUnscaled(bool unscaled = true);
    /// The end value given is a change from the start value.
    Tween& setRelative(bool relative = true);
    /// The tween dies with this object or component. Transform tweens are bound to the
    /// transform's object already.
    Tween& setTarget(Object& target);
    Tween& setTarget(Component& target);

    /// When the tween begins, after its delay.
    Tween& onStart(std::function<void()> fn);
    /// After every update that moved the value.
    Tween& onUpdate(std::function<void()> fn);
    /// After each repetition ends (the last one included).
    Tween& onStepComplete(std::function<void()> fn);
    /// Once, when the last repetition ends or complete() is called; never after a kill
    /// without completion or the removal of the target.
    Tween& onComplete(std::function<void()> fn);

    friend bool operator==(const Tween& a, const Tween& b) { return a.core() == b.core(); }

private:
    friend class Tweens;
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : m_core(std::move(core)) {}
    detail::TweenCore* core() const;
    std::weak_ptr<detail::TweenCore> m_core;
};

/// The tweens of one world (reach it with world.service<Tweens>()).
class Tweens : public Service {
public:
    explicit Tweens(World& world);
    ~Tweens() override;

    /// A new tween of `seconds` (0 or more; a bad length is an error in the log and counts as 0)
    /// that drives `driver`.
    Tween create(std::unique_ptr<TweenDriver> driver, float seconds);

    /// Kills every tween; returns how many. With `complete`, each first completes.
    int killAll(bool complete = false);
    /// Kills the tweens whose target is `target` or one of its components.
    int kill(const Object& target, bool complete = false);
    /// Kills the tweens whose target is `target`.
    int kill(const Component& target, bool complete = false);
    bool isTweening(const Object& target) const;
    /// Tweens neither completed nor killed.
    std::size_t activeCount() const;

    void frameUpdate() override;

private:
    friend class Tween;
    void finish(detail::TweenCore& t, bool complete);
    /// Kills every live tween that `chosen` picks; the number killed.
    int killWhere(const std::function<bool(const detail::TweenCore&)>& chosen, bool complete);
    void advance(detail::TweenCore& t, double seconds);
    void applyAt(detail::TweenCore& t, double fraction, int loop);

    std::vector<std::shared_ptr<detail::TweenCore>> m_tweens;
    bool m_updating = false;
};

template <class T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
    std::is_same_v<T, Vec4> || std::is_same_v<T, Color>;

/// Drives any value through a getter and a setter. No target: call setTarget on the result
/// when the value belongs to an object, so that the tween dies with it.
template <TweenValue T>
Tween tweenValue(World& world, std::type_identity_t<std::function<T()>> get,
                 std::type_identity_t<std::function<void(T)>> set, T end, float seconds);

// Transform tweens; each dies with the transform's object. Positions in world units, angles
// in degrees (Euler, applied z, then x, then y).
Tween tweenMove(Transform& transform, Vec3 end, float seconds);
/// Only the one coordinate moves; the others stay free for other code to change.
Tween tweenMoveX(Transform& transform, float end, float seconds);
Tween tweenMoveY(Transform& transform, float end, float seconds);
Tween tweenMoveZ(Transform& transform, float end, float seconds);
Tween tweenLocalMove(Transform& transform, Vec3 end, float seconds);
Tween tweenRotate(Transform& transform, Vec3 endEuler, float seconds, RotateMode mode = RotateMode::Fast);
Tween tweenLocalRotate(Transform& transform, Vec3 endEuler, float seconds,
                       RotateMode mode = RotateMode::Fast);
Tween tweenScale(Transform& transform, Vec3 end, float seconds);

} // namespace engine
