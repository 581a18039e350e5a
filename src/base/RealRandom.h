#pragma once
// Random integers from the platform's non-deterministic generator, for the few places that
// must not follow the seeded game stream (coin showers, thrown bridges, cube pieces). A run of
// the program follows its seed instead, so that a replayed or a bot's game repeats exactly.
#include <cstdint>
#include <optional>
#include <random>

namespace game {

class RealRandom {
public:
    // min <= result < max; min when the range is empty.
    int Random(int min, int max);

    // From now on the draws are a stream of their own started from `seed` (apart from the
    // seeded game stream, so drawing here does not shift its values).
    void FollowSeed(uint32_t seed);

    // The shared instance.
    static RealRandom& shared();

private:
    std::random_device m_RNG;
    std::optional<std::mt19937> m_Seeded;
};

}  // namespace game
