/*
 * Runs a particle effect on the CPU as a small state machine over the playing, emitting and paused
 * flags. Settings enter through one range check, whether at construction or later. Each frame
 * update() hands a frame time to simulate(), which first ages and moves the living particles, then
 * emits new ones, so a newborn stays at its birth position until the next step. Bursts, rate
 * emission and direct calls share emit(), which keeps the particle count within maxParticles.
 */
#include "platform/visual/particle_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/time.h"
#include "platform/core/world.h"

namespace engine {

namespace {

// The reason a setting is out of range, or null.
const char* badSetting(const ParticleSettings& s) {
    // Infinity would pass a plain comparison with zero, so finiteness is tested as well.
    const auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0.0f; };
    const auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    if (!positive(s.duration))
        return "duration";
    if (!nonNegative(s.emissionRate))
        return "emission rate";
    if (s.burstCount < 0)
        return "burst count";
    if (!positive(s.startLifetime))
        return "start lifetime";
    if (!nonNegative(s.startSpeed))
        return "start speed";
    if (!nonNegative(s.startSize))
        return "start size";
    // Only finiteness matters here: a negative modifier is accepted and makes particles rise.
    if (!std::isfinite(s.gravityModifier))
        return "gravity modifier";
    if (s.maxParticles < 0)
        return "max particles";
    if (s.shape != ParticleShape::Cone && s.shape != ParticleShape::Sphere)
        return "shape";
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(s.coneAngle >= 0.0f && s.coneAngle <= 90.0f))
        return "cone angle";
    return nullptr;
}

} // namespace

// The refusal is only remembered here, since logging needs the world; awake() reports it. The
// pointer refers to a string literal, so it stays valid until then.
ParticleSystem::ParticleSystem(const ParticleSettings& settings)
    : m_refusedAtConstruction(badSetting(settings)) {
    if (m_refusedAtConstruction == nullptr)
        m_settings = settings;
}

void ParticleSystem::awake() {
    if (m_refusedAtConstruction != nullptr)
        world().log().error("Particle system on " + object().path() + ": settings refused: the " +
                            m_refusedAtConstruction + " is out of range; using the defaults");
    m_refusedAtConstruction = nullptr;
}

bool ParticleSystem::setSettings(const ParticleSettings& settings) {
    if (const char* bad = badSetting(settings)) {
        world().log().error("Particle system on " + object().path() + ": settings refused: the " + bad +
                            " is out of range");
        return false;
    }
    // The cycle time and emission debt carry on, so a change in mid-play does not restart the
    // cycle.
    m_settings = settings;
    // A lowered cap takes effect at once by cutting the tail of the list; simulate() reorders that
    // list, so those cut are not necessarily the youngest.
    if (static_cast<int>(m_particles.size()) > m_settings.maxParticles)
        m_particles.resize(static_cast<std::size_t>(m_settings.maxParticles));
    return true;
}

// Goes through setSettings() on a copy, so a bad value is logged and the old rate stays.
void ParticleSystem::setEmissionRate(float perSecond) {
    ParticleSettings s = m_settings;
    s.emissionRate = perSecond;
    setSettings(s);
}

void ParticleSystem::setDuration(float seconds) {
    ParticleSettings s = m_settings;
    s.duration = seconds;
    setSettings(s);
}

// Needs no range check. Turning looping on after the only cycle has ended does not restart
// emission, because simulate() emits only while m_emitting is set.
void ParticleSystem::setLoop(bool loop) {
    m_settings.loop = loop;
}

template <class F>
void ParticleSystem::forSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* ps : object().getComponentsInChildren<ParticleSystem>(true))
        f(*ps);
}

void ParticleSystem::play(bool withChildren) {
    forSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        // Tested before m_playing, because pausing leaves that flag set; resuming must keep the
        // cycle time and skip the opening burst.
        if (ps.m_paused) {
            ps.m_paused = false;
            return;
        }
        if (ps.m_playing)
            return;
        ps.m_playing = ps.m_emitting = true;
        ps.m_time = 0.0f;
        ps.m_emitDebt = 0.0f;
        ps.emit(ps.m_settings.burstCount);
    });
}

void ParticleSystem::stop(bool withChildren, ParticleStopBehavior behavior) {
    forSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
        // Particles left alive still move and age, since simulate() does not need m_playing for
        // that.
        ps.m_playing = ps.m_emitting = ps.m_paused = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear)
            ps.m_particles.clear();
    });
}

void ParticleSystem::pause(bool withChildren) {
    forSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        // An idle system must not become paused: the next play() would then only lift the pause
        // instead of starting a cycle.
        if (ps.isAlive())
            ps.m_paused = true;
    });
}

void ParticleSystem::clear(bool withChildren) {
    forSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.m_particles.clear(); });
}

void ParticleSystem::emit(int count) {
    // With a cap of 1000 and 990 alive, a request for 25 becomes 10. A full system or a negative
    // count gives no loop passes.
    count = std::min(count, m_settings.maxParticles - static_cast<int>(m_particles.size()));
    for (int i = 0; i < count; ++i)
        emitOne();
}

void ParticleSystem::emitOne() {
    if (static_cast<int>(m_particles.size()) >= m_settings.maxParticles)
        return;
    Random& random = world().random();
    // Two separate statements fix the order of the draws, which keeps a given random sequence
    // producing the same directions.
    const float u = random.value();
    const float phi = 2.0f * kPi * random.value();
    Vec3 local;
    if (m_settings.shape == ParticleShape::Sphere) {
        // Equal steps in z cover equal areas of a sphere, so directions do not crowd at the poles.
        // For u = 0.75, z is 0.5 and r about 0.866.
        const float z = 2.0f * u - 1.0f;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        local = {r * std::cos(phi), r * std::sin(phi), z};
    } else {
        // Uniform over the cap of the unit sphere within the cone.
        const float cosTheta = lerp(1.0f, std::cos(m_settings.coneAngle * kDeg2Rad), u);
        // Rounding can push the difference just below zero, where the square root would give NaN.
        // At a cone angle of 60 and u = 0.5, cosTheta is 0.75, about 41 degrees off the axis.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        local = {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    }
    Particle p;
    p.position = transform().position();
    p.velocity = transform().rotation() * local * m_settings.startSpeed;
    p.color = m_settings.startColor;
    p.size = m_settings.startSize;
    p.lifetime = m_settings.startLifetime;
    m_particles.push_back(p);
}

void ParticleSystem::simulate(float seconds) {
    if (m_paused || !std::isfinite(seconds) || seconds <= 0.0f)
        return;

    const Vec3 gravity = kGravity * m_settings.gravityModifier;
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.age += seconds;
        // Summed frame times may fall slightly short of the lifetime; the slack keeps such a
        // particle from living one more frame.
        if (p.age >= p.lifetime - 1e-5f) {
            // The last particle fills the gap, which avoids shifting the rest. The index stays put
            // because the one moved in has not been advanced yet.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        // Velocity changes before position, so the new speed already counts in this step.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        p.color = lerp(m_settings.startColor, m_settings.endColor, p.age / p.lifetime);
        ++i;
    }

    // Emission, cut at cycle ends: a looping system bursts again at each new cycle, one that
    // does not loop stops emitting at the end of its only cycle.
    const float duration = m_settings.duration;
    const float tolerance = std::max(1e-5f, duration * 1e-6f); // float frame times add up a hair short
    float remaining = seconds;
    while (m_emitting && remaining > 0.0f) {
        // A step never crosses a cycle end: at 4.9 of 5 seconds, a 0.3 second frame splits into
        // 0.1 and 0.2. The lower bound of zero covers a duration set shorter than the time already
        // played.
        const float step = std::min(remaining, std::max(0.0f, duration - m_time));
        m_emitDebt += m_settings.emissionRate * step;
        // A hair of slack so that a rate times a frame time that should be whole is.
        const int whole = static_cast<int>(m_emitDebt + 1e-4f);
        // At 10 per second, a 0.25 second step owes 2.5: two are emitted and 0.5 carries over. The
        // debt is paid even when emit() hits the cap, so no backlog bursts out later.
        m_emitDebt -= static_cast<float>(whole);
        emit(whole);
        m_time += step;
        remaining -= step;
        if (m_time >= duration - tolerance) {
            if (m_settings.loop) {
                m_time = 0.0f;
                emit(m_settings.burstCount);
            } else {
                m_time = duration;
                m_emitting = false;
            }
        }
    }
    // Checked after emission, so particles born in this step keep the system playing.
    if (m_playing && !m_emitting && m_particles.empty())
        m_playing = false;
}

void ParticleSystem::onEnable() {
    if (m_settings.playOnAwake)
        play(false);
}

void ParticleSystem::onDisable() {
    // Stopping also lifts a pause, so a later play() starts a new cycle rather than resuming.
    stop(false, ParticleStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::update() {
    simulate(m_settings.useUnscaledTime ? time().unscaledDeltaTime() : time().deltaTime());
}

} // namespace engine
