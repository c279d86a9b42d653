/*
 * Advances the engine's scaled and unscaled clocks by one clamped frame.
 */
#include "platform/time/time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(float dt) {
    dt = std::clamp(dt, 0.f, maximumDeltaTime);
    ++frameCount;
    unscaledDeltaTime = dt;
    deltaTime = dt * std::max(0.f, timeScale);
    // The first frame sets the average; later ones move it a fifth of the way: 0.02 followed by
    // 0.03 gives 0.022.
    smoothDeltaTime = frameCount == 1 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * 0.2f;
    time += deltaTime;
    unscaledTime += dt;
    if (!realtimeFromHost) realtimeSinceStartup += dt;
}

void Time::Reset() {
    deltaTime = unscaledDeltaTime = smoothDeltaTime = 0.f;
    timeScale = 1.f;
    time = unscaledTime = realtimeSinceStartup = 0.0;
    frameCount = 0;
    realtimeFromHost = false;
}

} // namespace engine
