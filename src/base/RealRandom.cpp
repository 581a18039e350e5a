#include "base/RealRandom.h"

#include <cstdint>

namespace game {

RealRandom& RealRandom::shared() {
    static RealRandom s_Random;
    return s_Random;
}

void RealRandom::FollowSeed(uint32_t seed) {
    m_Seeded.emplace(seed ^ 0x5ee0c0deu);
}

int RealRandom::Random(int min, int max) {
    if (max <= min) return min;
    // Four random bytes as a signed 32-bit value, its magnitude taken in unsigned arithmetic:
    // the magnitude of INT32_MIN does not fit an int.
    const auto a = static_cast<int32_t>(static_cast<uint32_t>(m_Seeded ? (*m_Seeded)() : m_RNG()));
    const uint32_t magnitude = a < 0 ? 0u - static_cast<uint32_t>(a) : static_cast<uint32_t>(a);
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(static_cast<int64_t>(min) + magnitude % span);
}

}  // namespace game
