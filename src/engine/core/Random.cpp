#include "engine/core/Random.h"

#include <chrono>
#include <cmath>

// Fused multiply-adds round differently from separate operations: keep them out so every
// platform computes the same floats (GCC does not contract in ISO C++ mode).
#if defined(__clang__)
#pragma clang fp contract(off)
#endif

namespace engine {
namespace {

constexpr std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void RandomStream::InitState(std::uint32_t seed) {
    std::uint64_t x = seed;
    std::uint64_t a = SplitMix64(x);
    std::uint64_t b = SplitMix64(x);
    m_State = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
               static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    if ((m_State[0] | m_State[1] | m_State[2] | m_State[3]) == 0) m_State[0] = 1;
}

void RandomStream::SetState(const State& state) {
    m_State = state;
    // The all-zero state would stay zero forever.
    if ((m_State[0] | m_State[1] | m_State[2] | m_State[3]) == 0) m_State[0] = 1;
}

std::uint32_t RandomStream::NextUInt() {
    State& s = m_State;
    const std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    // Lemire's multiply-and-reject: unbiased for every span up to 2^32 - 1.
    const std::uint32_t span = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min);
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::uint32_t>(min) + static_cast<std::uint32_t>(m >> 32));
}

float RandomStream::UnitFromBits(std::uint32_t bits) {
    // 24 bits fit a float exactly; dividing by 2^24 - 1 makes 0 and 1 both reachable.
    return static_cast<float>(bits >> 8) / 16777215.0f;
}

float RandomStream::RangeFromUnit(float min, float max, float t) {
    // Measured from the nearer end, so that t = 0 and t = 1 give min and max exactly and the
    // result grows with t. Halved when the span itself does not fit a float.
    float span = max - min;
    float scale = 1.0f;
    if (!std::isfinite(span)) {
        span = max * 0.5f - min * 0.5f;
        scale = 2.0f;
    }
    float r = t < 0.5f ? min + (span * t) * scale : max - (span * (1.0f - t)) * scale;
    float lo = min < max ? min : max;
    float hi = min < max ? max : min;
    return r < lo ? lo : (r > hi ? hi : r);
}

float RandomStream::value() {
    return UnitFromBits(NextUInt());
}

float RandomStream::Range(float min, float max) {
    return RangeFromUnit(min, max, value());
}

Vector3 RandomStream::insideUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.x * v.x + v.y * v.y + v.z * v.z <= 1.0f) return v;
    }
}

Vector3 RandomStream::onUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        float d2 = v.x * v.x + v.y * v.y + v.z * v.z;
        // Points close to the centre have an unreliable direction.
        if (d2 > 1e-4f && d2 <= 1.0f) {
            float len = std::sqrt(d2);
            return {v.x / len, v.y / len, v.z / len};
        }
    }
}

Vector2 RandomStream::insideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.x * v.x + v.y * v.y <= 1.0f) return v;
    }
}

Quaternion RandomStream::rotation() {
    // Marsaglia: two points in the unit disc give a uniform point on the 4D unit sphere.
    float x1, y1, s1;
    do {
        x1 = Range(-1.0f, 1.0f);
        y1 = Range(-1.0f, 1.0f);
        s1 = x1 * x1 + y1 * y1;
    } while (s1 >= 1.0f);
    float x2, y2, s2;
    do {
        x2 = Range(-1.0f, 1.0f);
        y2 = Range(-1.0f, 1.0f);
        s2 = x2 * x2 + y2 * y2;
    } while (s2 >= 1.0f || s2 < 1e-6f);
    float k = std::sqrt((1.0f - s1) / s2);
    return Quaternion{x1, y1, x2 * k, y2 * k};
}

RandomStream& Random::Stream() {
    static RandomStream stream(
        static_cast<std::uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return stream;
}

}  // namespace engine
