#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/operations.h"
#include "platform/core/ref.h"

namespace engine {

/// A component with a colour that animators may fade when its object has no renderer
/// (interface images and texts implement it beside Component).
class Tintable {
public:
    virtual ~Tintable() = default;
    virtual Color tint() const = 0;
    virtual void setTint(Color c) = 0;
};

enum class AnimatorTrackKind {
    Alpha,         // alpha of the colour `property` of the target's renderer material (or Tintable)
    Color,         // the whole colour `property` (r, g, b, a)
    Float,         // the material float `property` (x)
    Active,        // the target's active flag: shown while x >= 0.5; always stepped
    LocalPosition, // (x, y, z)
    LocalRotation, // Euler angles in degrees (x, y, z), interpolated angle by angle
    LocalScale,    // (x, y, z)
    Custom,        // `apply` receives the value
};

enum class AnimatorInterpolation {
    Linear,
    Step,   // each key's value holds until the next key
    Smooth, // eased in and out between keys
};

struct AnimatorKey {
    float time = 0.0f; // seconds into the clip
    Vec4 value{0.0f};
};

/// One animated value of a clip: keys over time applied to a target object below the
/// animator's object. Renderer colours are animated on the renderer's own material
/// (Renderer::material()), so renderers sharing a material do not fade together.
struct AnimatorTrack {
    AnimatorTrackKind kind = AnimatorTrackKind::LocalPosition;
    /// '/'-separated path of names below the animator's object; "" for the object itself.
    std::string target = {};
    /// Material property of Alpha, Color and Float tracks.
    std::string property = "_Color";
    AnimatorInterpolation interpolation = AnimatorInterpolation::Linear;
    /// By ascending time (addClip sorts them).
    std::vector<AnimatorKey> keys = {};
    /// Custom tracks: sets the value on the target.
    std::function<void(Object&, Vec4)> apply = {};
    /// The first key takes the target's value as the clip starts (position, rotation, scale,
    /// colour and float tracks): a door told to close halfway through opening turns back from
    /// where it is instead of jumping. Rotations then take the short way round.
    bool fromCurrent = false;

    AnimatorTrack& key(float time, float value);
    AnimatorTrack& key(float time, Vec3 value);
    AnimatorTrack& key(float time, Color value);
    /// The value at `time`: the first key's before it, the last key's after the last.
    /// `firstValue`, when given, stands in for the first key's value.
    Vec4 sample(float time, const Vec4* firstValue = nullptr) const;

    /// Alpha from `fromAlpha` to `toAlpha` over `seconds`.
    static AnimatorTrack fade(std::string target, float fromAlpha, float toAlpha, float seconds,
                              std::string property = "_Color");
    /// The active flag toggled every `interval` seconds for `seconds`, ending as it started.
    static AnimatorTrack blink(std::string target, float interval, float seconds, bool startShown = true);
    /// Local rotation from one set of Euler angles (degrees) to another over `seconds`.
    static AnimatorTrack rotate(std::string target, Vec3 fromEuler, Vec3 toEuler, float seconds);
    static AnimatorTrack move(std::string target, Vec3 from, Vec3 to, float seconds);
};

/// A named moment of a clip. When the clip passes it: `callback` runs if set; a name of the
/// form "Type.Name" calls that registered operation (with `arg`) on the first component of
/// that type on the animator's object; and the animator's onAnimationEvent is raised.
struct AnimationEvent {
    float time = 0.0f; // seconds into the clip
    std::string name = {};
    OperationArg arg = {};
    std::function<void()> callback = {};
};

struct AnimatorClip {
    std::string name = {};
    /// Seconds; 0 takes the time of the last key or event.
    float duration = 0.0f;
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimatorTrack> tracks = {};
    std::vector<AnimationEvent> events = {};
    /// Clip played when this one ends (not looping); "" holds the last pose.
    std::string next = {};
};

/// Plays clips, named triggers choose which.
struct AnimatorTransition {
    std::string trigger = {};
    std::string clip = {};
    /// Taken only while this clip is the current one; "" from any.
    std::string from = {};
    /// Restarts `clip` when it is already the current one; otherwise the trigger is used up
    /// and nothing changes (a door told to open twice stays open).
    bool restart = false;
};

/// Plays authored clips on its object and the objects below it, chosen by named triggers.
///
/// A trigger set while a transition for it can be taken starts that transition's clip at
/// once (its first pose applied, its time-0 events fired); the clip then advances after every
/// update of later frames by the frame's game time (or real time with setUseUnscaledTime).
/// A trigger that no transition takes stays set until one does or it is reset. Every trigger
/// set is recorded in triggersFired(). A clip that does not loop holds its last pose.
class Animator : public Component {
public:
    /// Adds or replaces the clip of that name. Refused, with an error in the log, when it has
    /// no name, a duration, speed or key/event time that is negative or not finite, a custom
    /// track without `apply`, or an Active track on the animator's own object.
    bool addClip(AnimatorClip clip);
    /// The clip of that name, or null.
    const AnimatorClip* clip(std::string_view name) const;
    void addTransition(AnimatorTransition transition);
    void addTransition(std::string trigger, std::string clip) {
        addTransition({std::move(trigger), std::move(clip)});
    }
    /// Played each time the animator becomes active and enabled; "" for none.
    void setDefaultClip(std::string name) { m_defaultClip = std::move(name); }

    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    /// Set and not yet taken by a transition.
    bool isTriggerSet(std::string_view name) const;
    /// Every trigger set so far, in order, whether a transition took it or not.
    const std::vector<std::string>& triggersFired() const { return m_triggersFired; }
    void clearTriggersFired() { m_triggersFired.clear(); }

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;

    /// Starts the clip from its beginning. False, with an error in the log, for an unknown name.
    bool play(std::string_view clipName);
    /// Stops advancing; the pose stays.
    void stop() { m_playing = false; }
    /// A clip is advancing.
    bool isPlaying() const { return m_playing; }
    /// The clip playing or last played; "" before any.
    const std::string& currentClip() const;
    /// Seconds into the current clip.
    float clipTime() const { return m_time; }
    float normalizedTime() const;

    /// Multiplies the passing of time; 0 or more.
    float speed() const { return m_speed; }
    void setSpeed(float speed);
    bool useUnscaledTime() const { return m_unscaledTime; }
    void setUseUnscaledTime(bool unscaled) { m_unscaledTime = unscaled; }

    /// Advances the current clip by `seconds` (what every frame does): applies the pose,
    /// fires the events passed, and at the end moves to the clip's `next`.
    void advance(float seconds);

    /// Raised with the name of every animation event fired.
    Event<const std::string&> onAnimationEvent;

    void onEnable() override;
    void lateUpdate() override;

private:
    void startClip(std::shared_ptr<const AnimatorClip> clip);
    void resolveTargets();
    std::optional<Vec4> currentValue(const AnimatorTrack& track, Object& target) const;
    void applyPose(float time);
    bool takeTransition(std::string_view trigger);
    void takePendingTriggers();
    void fire(const std::shared_ptr<const AnimatorClip>& clip, const std::vector<std::size_t>& events,
              std::uint64_t serial);
    void fireOne(const AnimatorClip& clip, const AnimationEvent& event);
    std::string where() const;

    std::vector<std::shared_ptr<const AnimatorClip>> m_clips;
    std::vector<AnimatorTransition> m_transitions;
    std::string m_defaultClip;
    std::vector<std::string> m_pendingTriggers;
    std::vector<std::string> m_triggersFired;
    std::map<std::string, bool, std::less<>> m_bools;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, int, std::less<>> m_ints;

    // Held while it plays, so replacing the clip or an event adding clips cannot pull it away.
    std::shared_ptr<const AnimatorClip> m_clip;
    std::vector<Ref<Object>> m_targets;             // one per track of m_clip; empty when unresolved
    std::vector<std::optional<Vec4>> m_startValues; // one per track: the value of a fromCurrent track
    float m_time = 0.0f;
    bool m_playing = false;
    std::uint64_t m_serial = 0;     // grows with every clip start
    std::int64_t m_startFrame = -1; // frame in which the current clip started
    float m_speed = 1.0f;
    bool m_unscaledTime = false;
};

} // namespace engine
