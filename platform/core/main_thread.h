#pragma once
#include <functional>

namespace engine {

// Work handed back to the main thread from any thread; drained at the start of each frame.
class MainThread {
public:
    static void Post(std::function<void()> fn);
    // Runs what was posted before this call; returns how many ran.
    static int Drain();
};

} // namespace engine
