#pragma once
// Seedable random numbers that are the same on every platform and compiler for a given seed:
// our own generator (xoshiro128**) and our own mappings to ranges, with no trigonometry, so
// a replay or a test seeded with --seed sees the same world everywhere.
#include <array>
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RandomStream {
public:
    using State = std::array<std::uint32_t, 4>;

    explicit RandomStream(std::uint32_t seed = 0) { InitState(seed); }

    void InitState(std::uint32_t seed);
    // The whole generator state, to pause a sequence and resume it later.
    State state() const { return m_State; }
    void SetState(const State& state);

    // 32 uniformly random bits.
    std::uint32_t NextUInt();

    // min <= result < max; min when max <= min.
    int Range(int min, int max);
    // min <= result <= max, both ends reachable; with max < min a value between the two.
    float Range(float min, float max);
    // 0 <= result <= 1, both ends reachable.
    float value();

    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Vector2 insideUnitCircle();
    // Uniformly distributed over all orientations.
    Quaternion rotation();

    // The mappings from raw bits, exposed so their end points can be checked.
    static float UnitFromBits(std::uint32_t bits);
    static float RangeFromUnit(float min, float max, float t);

private:
    State m_State{};
};

// The shared stream of the game (main thread). Seeded from the clock at start-up unless
// InitState is called (the app does so for --seed).
class Random {
public:
    static void InitState(std::uint32_t seed) { Stream().InitState(seed); }
    static RandomStream::State state() { return Stream().state(); }
    static void SetState(const RandomStream::State& state) { Stream().SetState(state); }

    static int Range(int min, int max) { return Stream().Range(min, max); }
    static float Range(float min, float max) { return Stream().Range(min, max); }
    static float value() { return Stream().value(); }
    static Vector3 insideUnitSphere() { return Stream().insideUnitSphere(); }
    static Vector3 onUnitSphere() { return Stream().onUnitSphere(); }
    static Vector2 insideUnitCircle() { return Stream().insideUnitCircle(); }
    static Quaternion rotation() { return Stream().rotation(); }

    static RandomStream& Stream();
};

}  // namespace engine
