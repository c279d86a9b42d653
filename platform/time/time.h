#pragma once
// Frame clock of the engine, set by the application before each frame.
namespace engine {

class Time {
public:
    // seconds of this frame, scaled by timeScale
    static inline float deltaTime = 0.f;
    static inline float unscaledDeltaTime = 0.f;
    // deltaTime smoothed over recent frames
    static inline float smoothDeltaTime = 0.f;
    // 1 is real time, 0 freezes scaled time (routines waiting seconds, tweens, Time::time)
    static inline float timeScale = 1.f;
    // scaled seconds since start
    static inline double time = 0.0;
    static inline double unscaledTime = 0.0;
    // real seconds in a window (set by the loop from the host's clock); headless,
    // the sum of the fixed steps like every other clock, so runs repeat
    static inline double realtimeSinceStartup = 0.0;
    static inline bool realtimeFromHost = false;
    static inline int frameCount = 0;
    // longest frame the game will see; slower frames are cut to it
    static inline float maximumDeltaTime = 1.f / 3.f;
    // target frame rate of the windowed loop (the game asks for 60)
    static inline int targetFrameRate = 60;

    // Advances the clock by one frame of `unscaledDt` seconds.
    static void BeginFrame(float unscaledDt);
    static void Reset();
};

} // namespace engine
