/*
 * Maps each named pattern to its text name and to a fixed table of pulses, through one switch for
 * each.
 */
#include "packages/haptics/HapticPattern.h"

#include <array>

namespace haptics {

namespace {

// Impacts are one tap of rising strength; notifications are two or three taps, the way a
// phone's notification feedback feels.
constexpr std::array<Pulse, 1> kSelection{{{0.25f, 0.010f, 0}}};
constexpr std::array<Pulse, 1> kLight{{{0.35f, 0.020f, 0}}};
constexpr std::array<Pulse, 1> kMedium{{{0.6f, 0.030f, 0}}};
constexpr std::array<Pulse, 1> kHeavy{{{1.0f, 0.040f, 0}}};
// The last pulse of each table has no gap, so a pattern ends with its last tap: here 0.03 + 0.08 +
// 0.04 = 0.15 seconds.
constexpr std::array<Pulse, 2> kSuccess{{{0.5f, 0.030f, 0.08f}, {0.9f, 0.040f, 0}}};
constexpr std::array<Pulse, 2> kWarning{{{0.9f, 0.040f, 0.10f}, {0.5f, 0.030f, 0}}};
constexpr std::array<Pulse, 3> kFailure{{{0.8f, 0.040f, 0.06f}, {0.8f, 0.040f, 0.06f}, {1.0f, 0.060f, 0}}};

}  // namespace

std::string_view PatternName(Pattern pattern) {
    switch (pattern) {
        case Pattern::Selection:
            return "selection";
        case Pattern::Light:
            return "light";
        case Pattern::Medium:
            return "medium";
        case Pattern::Heavy:
            return "heavy";
        case Pattern::Success:
            return "success";
        case Pattern::Warning:
            return "warning";
        case Pattern::Failure:
            return "failure";
    }
    // Reached only by a value outside the enum; without a default case, compilers can warn when a
    // new pattern isn't handled.
    return "?";
}

// The span points into the constant tables above, so it stays valid for the whole run and callers
// needn't copy it.
std::span<const Pulse> PatternPulses(Pattern pattern) {
    switch (pattern) {
        case Pattern::Selection:
            return kSelection;
        case Pattern::Light:
            return kLight;
        case Pattern::Medium:
            return kMedium;
        case Pattern::Heavy:
            return kHeavy;
        case Pattern::Success:
            return kSuccess;
        case Pattern::Warning:
            return kWarning;
        case Pattern::Failure:
            return kFailure;
    }
    return {};
}

}  // namespace haptics
