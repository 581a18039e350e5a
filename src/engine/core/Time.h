/*
 * Keeps the frame clock in one static TimeState, written by the engine's clock through
 * StateInternal() and read through the accessors. While inFixedStep is set, time() and deltaTime()
 * answer with the fixed-step values, so the same behaviour code works in either kind of step.
 */
#pragma once
#include <cstdint>

namespace engine {

// Times accumulate in double because float gets coarse: near 100000 s its steps are about 0.008 s.
// The float accessors narrow only the result.
struct TimeState {
    double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    // A step of 0.02 s means 50 fixed steps per second.
    float fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f, timeScale = 1.0f;
    int frameCount = 0;
    bool inFixedStep = false;
};

// Scaled and real time of the current frame. Scaled values follow timeScale; inside
// FixedUpdate deltaTime() is the fixed step.
class Time {
public:
    static float time() { return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time); }
    static double timeAsDouble() { return s.inFixedStep ? s.fixedTime : s.time; }
    static float deltaTime() { return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime; }
    static float unscaledTime() { return static_cast<float>(s.unscaledTime); }
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static float realtimeSinceStartup() { return static_cast<float>(s.realtime); }
    static double realtimeSinceStartupAsDouble() { return s.realtime; }
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime() { return static_cast<float>(s.fixedTime); }
    static float maximumDeltaTime() { return s.maximumDeltaTime; }
    static void SetMaximumDeltaTime(float seconds);
    static float timeScale() { return s.timeScale; }
    static void SetTimeScale(float scale);
    static int frameCount() { return s.frameCount; }
    static bool inFixedTimeStep() { return s.inFixedStep; }

    // The engine's clock writes here.
    static TimeState& StateInternal() { return s; }

private:
    static inline TimeState s;
};

}  // namespace engine
