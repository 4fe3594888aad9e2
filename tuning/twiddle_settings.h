#pragma once
// Class-wide values of twiddle: the life time of each new experiment drone, its cap and its
// growth per trial. The manager sets all three when it starts.
class twiddleSettings {
public:
    /// Seconds.
    inline static float timelimit = 3.0f;
    inline static float maxTime = 30.0f;
    inline static float step = 0.25f;

    /// timelimit + step, capped at maxTime; returns the new timelimit.
    static float increaseTimeLimit();
    static void restoreDefaults();
};
