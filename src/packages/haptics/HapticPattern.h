#pragma once
// The named haptic patterns and the shape each one plays on a rumble device.
#include <span>
#include <string_view>

namespace haptics {

enum class Pattern { Selection, Light, Medium, Heavy, Success, Warning, Failure };

// One step of a pattern: rumble at `strength` (0..1) for `seconds`, then pause for `gap`.
struct Pulse {
    float strength;
    float seconds;
    float gap;
};

// "selection", "light", "medium", "heavy", "success", "warning", "failure".
std::string_view PatternName(Pattern pattern);
// The pulses of a pattern, in order.
std::span<const Pulse> PatternPulses(Pattern pattern);

}  // namespace haptics
