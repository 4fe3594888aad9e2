#pragma once
#include <cstdint>

namespace engine {

/// The shared, seedable random generator (xorshift128). The same seed gives the same
/// sequence on every machine.
class Random {
public:
    Random() { seed(0); }
    explicit Random(std::int32_t s) { seed(s); }

    void seed(std::int32_t s);
    /// Uniform in [0, 1], both ends included.
    float value();
    /// Uniform in [min, max], both ends included.
    float range(float min, float max);
    /// Uniform integer in [min, max) ; min when the range is empty. Swapped bounds give
    /// a value in (max, min].
    int range(int min, int max);
    std::uint32_t nextUInt();

    struct State {
        std::uint32_t x, y, z, w;
        friend bool operator==(const State&, const State&) = default;
    };
    State state() const { return m_state; }
    void setState(State s) { m_state = s; }

private:
    State m_state{};
};

} // namespace engine
