/*
 * Builds a tween from the authored settings or a factory and keeps its handle in m_tween, which
 * the playback methods steer. play(), restart() and start() all go through make(), so each run
 * reads the settings afresh.
 */
#include "platform/tween/tween_animation.h"

#include "platform/core/world.h"

namespace engine {

Tween TweenAnimation::make() {
    const TweenAnimationSettings& s = m_settings;
    Transform& t = transform();
    Tween tween;
    if (m_factory) {
        tween = m_factory(object());
    } else {
        switch (s.kind) {
        case TweenAnimationKind::Move:
            tween = tweenMove(t, s.end, s.duration);
            break;
        case TweenAnimationKind::LocalMove:
            tween = tweenLocalMove(t, s.end, s.duration);
            break;
        case TweenAnimationKind::Rotate:
            tween = tweenRotate(t, s.end, s.duration, s.rotateMode);
            break;
        case TweenAnimationKind::LocalRotate:
            tween = tweenLocalRotate(t, s.end, s.duration, s.rotateMode);
            break;
        case TweenAnimationKind::Scale:
            tween = tweenScale(t, s.end, s.duration);
            break;
        }
    }
    // A Ref, not a bare this, so the callback can find the component gone and do nothing.
    Ref<TweenAnimation> self(this);
    // Retargets the tween from the transform's object to this component. These setters also
    // override whatever ease, loops or delay a factory chose.
    return tween.setTarget(*this)
        .setEase(s.ease)
        .setLoops(s.loops, s.loopType)
        .setDelay(s.delay)
        .setRelative(s.relative)
        .setUnscaled(s.unscaled)
        .onComplete([self] {
            if (TweenAnimation* a = self.get())
                a->onComplete.raise();
        });
}

void TweenAnimation::play() {
    // A paused tween still counts as active, so it resumes; a completed or killed one is replaced.
    if (m_tween.isActive())
        m_tween.play();
    else
        m_tween = make();
}

void TweenAnimation::pause() {
    m_tween.pause();
}

void TweenAnimation::restart() {
    // Killed without completion, so an interrupted run raises no onComplete.
    m_tween.kill();
    m_tween = make();
}

void TweenAnimation::kill() {
    m_tween.kill();
}

void TweenAnimation::start() {
    // A tween already made by an earlier play() is kept.
    if (m_settings.autoPlay && !m_tween.isActive())
        m_tween = make();
}

void TweenAnimation::onDestroy() {
    m_tween.kill();
}

} // namespace engine
