#pragma once
// Random integers from the platform's non-deterministic generator, for the few places that
// must not follow the seeded game stream (coin showers, thrown bridges, cube pieces).
#include <random>

namespace game {

class RealRandom {
public:
    // min <= result < max; min when the range is empty.
    int Random(int min, int max);

    // The shared instance.
    static RealRandom& shared();

private:
    std::random_device m_RNG;
};

}  // namespace game
