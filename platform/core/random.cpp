#include "platform/core/random.h"

namespace engine {

void Random::seed(std::int32_t s) {
    // Spread one 32-bit seed over the four words with the Mersenne-Twister initialiser, so
    // that close seeds still give unrelated sequences; the state is never all zeros.
    std::uint32_t v = static_cast<std::uint32_t>(s);
    m_state.x = v;
    m_state.y = v = 1812433253u * (v ^ (v >> 30)) + 1;
    m_state.z = v = 1812433253u * (v ^ (v >> 30)) + 2;
    m_state.w = v = 1812433253u * (v ^ (v >> 30)) + 3;
    if ((m_state.x | m_state.y | m_state.z | m_state.w) == 0)
        m_state.w = 0x9E3779B9u;
}

std::uint32_t Random::nextUInt() {
    std::uint32_t t = m_state.x ^ (m_state.x << 11);
    m_state.x = m_state.y;
    m_state.y = m_state.z;
    m_state.z = m_state.w;
    m_state.w = m_state.w ^ (m_state.w >> 19) ^ t ^ (t >> 8);
    return m_state.w;
}

float Random::value() {
    // 23 random bits over 2^23 - 1 steps: 0 and 1 are both reachable.
    return static_cast<float>(nextUInt() & 0x7FFFFFu) * (1.0f / 8388607.0f);
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

int Random::range(int min, int max) {
    if (min == max)
        return min;
    if (max < min) {
        const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(min) - max);
        return min - static_cast<int>(nextUInt() % span);
    }
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return min + static_cast<int>(nextUInt() % span);
}

} // namespace engine
