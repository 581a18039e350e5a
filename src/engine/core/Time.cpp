/*
 * Range-checks the writable clock settings; a value that fails its test leaves the old setting in
 * force.
 */
#include "engine/core/Time.h"

#include "engine/core/Debug.h"

namespace engine {

void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(seconds > 0.0001f)) {
        Debug::LogWarningFormat("Time: a fixed step of {} s is too small; kept {} s", seconds,
                                s.fixedDeltaTime);
        return;
    }
    s.fixedDeltaTime = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (seconds > 0) s.maximumDeltaTime = seconds;
}

void Time::SetTimeScale(float scale) {
    if (!(scale >= 0.0f) || scale > 100.0f) {
        Debug::LogErrorFormat("Time scale is out of range. Needs to be between 0 and 100: {}", scale);
        return;
    }
    s.timeScale = scale;
}

}  // namespace engine
