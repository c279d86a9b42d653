#pragma once

namespace engine {

// Size of the drawable area in pixels. Headless runs keep the default window size.
struct Screen {
    static inline int width = 405;
    static inline int height = 720;
    static inline float dpi = 96.f;
    static inline bool fullScreen = false;
};

} // namespace engine
