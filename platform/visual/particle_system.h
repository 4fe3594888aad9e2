#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

enum class ParticleShape {
    Cone,   // within `coneAngle` degrees of the object's forward axis
    Sphere, // in every direction
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

/// How a particle system emits and moves its particles; authored values.
struct ParticleSettings {
    /// Seconds of one emission cycle.
    float duration = 5.0f;
    /// Starts the next cycle when one ends; otherwise emission ends after one cycle.
    bool loop = true;
    /// Plays whenever the object becomes active and the system enabled.
    bool playOnAwake = true;
    /// Particles per second while emitting.
    float emissionRate = 10.0f;
    /// Particles emitted at once at the start of every cycle.
    int burstCount = 0;
    /// Seconds a particle lives.
    float startLifetime = 5.0f;
    /// World units per second at emission.
    float startSpeed = 5.0f;
    /// World units across.
    float startSize = 1.0f;
    /// A particle's colour runs from startColor at birth to endColor at the end of its life.
    Color startColor = Color::white();
    Color endColor = Color::white();
    /// Times the standard gravity (0, -9.81, 0) that pulls the particles; 0 for none.
    float gravityModifier = 0.0f;
    /// Particles alive at most; emission beyond it is dropped.
    int maxParticles = 1000;
    ParticleShape shape = ParticleShape::Cone;
    /// Half-angle of the cone, degrees in [0, 90].
    float coneAngle = 25.0f;
    /// Advances with real time (interface effects) rather than game time.
    bool useUnscaledTime = false;
};

struct Particle {
    Vec3 position{0.0f}; // world frame
    Vec3 velocity{0.0f}; // world units per second
    Color color = Color::white();
    float size = 1.0f;
    float age = 0.0f;      // seconds
    float lifetime = 1.0f; // seconds
};

/// A simple, deterministic particle effect that the backend draws as points: particles born
/// at the object's position and moved in the world frame each frame, with the world's random
/// generator choosing their directions.
///
/// Playing means emitting particles, cycle after cycle when looping. A system that does not
/// loop stops emitting after one cycle and stops playing once its last particle has died.
/// stop() ends playing at once; particles already out live on unless cleared.
class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    /// Out-of-range settings are refused (the defaults stay) and reported when the system
    /// wakes.
    explicit ParticleSystem(const ParticleSettings& settings);

    const ParticleSettings& settings() const { return m_settings; }
    /// Refused as a whole, with an error in the log naming the field, when a value is out of
    /// range: negative or non-finite rates, counts, sizes, speeds or modifiers, a duration or
    /// lifetime not above 0, a cone angle outside [0, 90], a shape outside the enumeration.
    bool setSettings(const ParticleSettings& settings);

    float emissionRate() const { return m_settings.emissionRate; }
    void setEmissionRate(float perSecond);
    float duration() const { return m_settings.duration; }
    void setDuration(float seconds);
    bool loop() const { return m_settings.loop; }
    void setLoop(bool loop);

    /// Starts playing from the beginning of a cycle (resumes when paused; nothing when playing).
    /// With `withChildren`, also the systems on the descendants.
    void play(bool withChildren = true);
    void stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    /// Freezes the system, particles and all, until play().
    void pause(bool withChildren = true);
    /// Removes every particle.
    void clear(bool withChildren = true);
    /// Emits `count` particles now, playing or not.
    void emit(int count);

    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPaused() const { return m_paused; }
    bool isEmitting() const { return m_emitting && !m_paused; }
    /// Playing, or particles still alive.
    bool isAlive() const { return m_playing || !m_particles.empty(); }
    /// Seconds into the current cycle.
    float cycleTime() const { return m_time; }

    int particleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }

    /// Advances the system by `seconds` (what every frame does with its frame time).
    void simulate(float seconds);

    static constexpr Vec3 kGravity{0.0f, -9.81f, 0.0f};

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    template <class F>
    void forSelfAndChildren(bool withChildren, F&& f);
    void emitOne();

    ParticleSettings m_settings;
    const char* m_refusedAtConstruction = nullptr; // reported once the system has a world
    std::vector<Particle> m_particles;
    float m_time = 0.0f;
    float m_emitDebt = 0.0f; // fractional particles owed to the emission rate
    bool m_playing = false;
    bool m_emitting = false;
    bool m_paused = false;
};

} // namespace engine
