#pragma once
#include <cstdint>

namespace eng {

/// Game time, real time and the time scale. Only advance() moves it; the caller passes the
/// real seconds of each frame in, so headless runs are exact and repeatable.
class Time {
public:
    static constexpr double kMaxDeltaTime = 0.333;   ///< real seconds a single frame may count
    static constexpr float kFixedDeltaTime = 0.02f;  ///< game seconds per physics step

    /// Seconds of game time this frame (the step length inside a physics step).
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : delta_; }
    /// Real seconds this frame (capped like deltaTime, unscaled).
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    /// Game seconds since start.
    double time() const { return time_; }
    /// Real seconds since start.
    double realtimeSinceStartup() const { return real_; }
    float timeScale() const { return scale_; }
    /// 0 pauses; negative values are treated as 0.
    void setTimeScale(float s) { scale_ = s > 0.0f ? s : 0.0f; }
    std::uint64_t frameCount() const { return frame_; }
    bool inFixedStep() const { return inFixedStep_; }

    /// Starts a frame that lasted realSeconds (a backwards clock counts as 0).
    void advance(double realSeconds);

private:
    friend class Engine;  // marks the physics steps of its frame, sets a replay's start clocks
    void setInFixedStep(bool on) { inFixedStep_ = on; }

    float delta_ = 0.0f;
    float unscaledDelta_ = 0.0f;
    double time_ = 0.0;
    double real_ = 0.0;
    float scale_ = 1.0f;
    std::uint64_t frame_ = 0;
    bool inFixedStep_ = false;
};

/// Turns scaled frame time into a whole number of fixed steps, carrying the remainder.
class FixedStepper {
public:
    explicit FixedStepper(double step, int maxStepsPerFrame = 17) : step_(step), max_(maxStepsPerFrame) {}
    /// Steps due after a frame of gameSeconds.
    int advance(double gameSeconds);
    double remainder() const { return acc_; }
    void reset() { acc_ = 0.0; }

private:
    double step_;
    int max_;
    double acc_ = 0.0;
};

}  // namespace eng
