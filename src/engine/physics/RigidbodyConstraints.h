/*
 * Packs six per-axis freeze flags into one typed mask, with operators that spare callers the casts
 * to and from the integer.
 */
#pragma once
#include <cstdint>

namespace engine {

// Freeze flags of a rigid body, in world axes; combine with | and test with &.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    // Masking with 126 keeps the result inside the defined flags: ~FreezePosition gives 112, which
    // is FreezeRotation, and ~None gives FreezeAll.
    return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) & 126u);
}
// One shared bit is enough; with None on either side the answer is false.
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

}  // namespace engine
