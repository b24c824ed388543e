#pragma once
#include <cstdint>

namespace engine {

// Frame time as the game sees it. The world advances it; game code only reads it, apart
// from timeScale.
struct Time {
    static float deltaTime() { return inFixed_ ? float(fixedDeltaTime_) : float(delta_); }
    static float unscaledDeltaTime() { return float(unscaledDelta_); }
    static float timeScale() { return float(timeScale_); }
    static void set_timeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
    static float fixedDeltaTime() { return float(fixedDeltaTime_); }
    static void set_fixedDeltaTime(float s) { fixedDeltaTime_ = s > 0.0001f ? s : 0.0001f; }
    static float time() { return float(time_); }
    static double timeAsDouble() { return time_; }
    static float unscaledTime() { return float(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float realtimeSinceStartup() { return float(unscaledTime_); }
    static int frameCount() { return frameCount_; }
    static float maximumDeltaTime() { return float(maxDelta_); }
    static bool inFixedTimeStep() { return inFixed_; }

    // Owned by the world.
    static void Reset();
    static double delta_, unscaledDelta_, timeScale_, fixedDeltaTime_, time_, unscaledTime_, maxDelta_;
    static double fixedTime_;
    static int frameCount_;
    static bool inFixed_;
};

}  // namespace engine
