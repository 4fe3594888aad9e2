#pragma once
#include <functional>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/tween/tween.h"

namespace engine {

enum class TweenAnimationKind { Move, LocalMove, Rotate, LocalRotate, Scale };

/// What an authored tween animation does, for designated initialisers.
struct TweenAnimationSettings {
    TweenAnimationKind kind = TweenAnimationKind::LocalRotate;
    /// Position (world units), Euler angles (degrees) or scale, by kind.
    Vec3 end{0.0f};
    float duration = 1.0f;
    Ease ease = Ease::OutQuad;
    /// 1 = once, -1 = without end.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    float delay = 0.0f;
    /// `end` is a change from where the object is when the tween starts.
    bool relative = false;
    /// Runs in real time, whatever the time scale.
    bool unscaled = false;
    RotateMode rotateMode = RotateMode::Fast;
    /// Plays by itself on the first frame.
    bool autoPlay = true;
};

/// A tween authored on an object in the scene (a turning harvester cutter, a pulsing hint),
/// played and paused by game code. Its tween dies with the component.
class TweenAnimation : public Component {
public:
    /// Raised when a run of the animation completes (never for endless loops).
    Event<> onComplete;

    const TweenAnimationSettings& settings() const { return m_settings; }
    /// Takes effect with the next tween made (by play() after a kill or completion, or restart()).
    void setSettings(const TweenAnimationSettings& settings) { m_settings = settings; }
    /// Makes the tween with `factory` instead of from the settings (fades of interface graphics,
    /// content's own values). The settings' ease, loops, delay, unscaled and relative still apply.
    void setFactory(std::function<Tween(Object&)> factory) { m_factory = std::move(factory); }

    /// Goes on with a paused tween; with none (not made yet, completed or killed), starts a
    /// new one from where the object is now.
    void play();
    void pause();
    /// Kills the tween and starts a new one from where the object is now.
    void restart();
    /// Ends the tween where it is.
    void kill();
    bool isPlaying() const { return m_tween.isPlaying(); }
    /// The running tween (inactive when there is none).
    Tween tween() const { return m_tween; }

    void start() override;
    void onDestroy() override;

private:
    Tween make();
    TweenAnimationSettings m_settings;
    std::function<Tween(Object&)> m_factory;
    Tween m_tween;
};

} // namespace engine
