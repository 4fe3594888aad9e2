#pragma once
// A discrete PID loop with a sample period of its own: called every physics step with the
// step's length, it recomputes its output only once a whole period has gone by and hands
// back the last output in between.
#include <array>
#include <cstdint>
#include <span>

class PID {
public:
    /// Stores the gains and takes the next instance number.
    PID(float kP, float kI, float kD, float kU);

    /// getU(Err, deltaTime, trashBuffer): the per-step form; allocates nothing.
    float getU(float Err, float deltaTime);
    /// Advances by `deltaTime` seconds with the current error and returns the output. When a
    /// sample is taken, writes kP*Err, kI*totErr, kD*(Err - previous error) and the output
    /// times kU into values[0..3]; `values` must hold at least 4 entries.
    float getU(float Err, float deltaTime, std::span<float> values);

    /// How many PIDs were made so far in this process (the next myId).
    static std::int32_t instancesMade() { return id; }

    std::int32_t myId;
    float kP;
    float kI;
    float kD;
    float kU;
    /// The error of the last sample; 0 before the first.
    float lastErr = 0.0f;
    /// Sum of the sampled errors (not multiplied by time).
    float totErr = 0.0f;
    /// Sum of the absolute sampled errors.
    float absError = 0.0f;
    std::array<float, 4> trashBuffer{};
    /// Sample period, seconds.
    float SampleTime = 0.05f;
    /// Time gathered since the last sample, seconds.
    float accDTime = 0.0f;
    /// The output of the last sample; 0 before the first.
    float lastU = 0.0f;

private:
    // Never reset: instance numbers stay unique over the whole run.
    inline static std::int32_t id = 0;
};
