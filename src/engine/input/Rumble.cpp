/*
 * Forwards rumble requests to the installed device, with both motor strengths clamped to 0..1.
 */
#include "engine/input/Rumble.h"

#include <algorithm>

namespace engine {

bool Rumble::Play(float low, float high, uint32_t milliseconds) {
    if (!s_Device) return false;
    return s_Device->Rumble(std::clamp(low, 0.0f, 1.0f), std::clamp(high, 0.0f, 1.0f), milliseconds);
}

}  // namespace engine
