#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context. It feeds raw
// input into InputEvents, keeps engine::Screen at the drawable size, pauses
// the application while the window lacks focus and toggles fullscreen on F11.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/app/application.h"

namespace engine {

// Thrown when no window can be opened (no display, no GL 3.3): run headless instead.
class DisplayUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SdlHostOptions {
    int width = 405;
    int height = 720;
    std::string title = "Tavrin";
    bool resizable = true;
    bool vsync = true;
    bool fullscreen = false;
    int msaaSamples = 0;  // multisampled window where the driver offers it (the 3D image has its own, RenderSettings::antiAliasing)
};

class SdlHost : public Host {
public:
    explicit SdlHost(const SdlHostOptions& options = {});
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    bool PumpEvents() override;
    void Present() override;
    double Now() override;

    void SetFullscreen(bool on);
    // samples per pixel of the window (0: the driver offered no multisampling)
    int multisampleSamples() const { return samples_; }
    bool fullscreen() const { return fullscreen_; }
    void SetWindowSize(int w, int h);
    // "vendor / renderer / version" of the GL context
    std::string glDescription() const;
    // the window in screen points (the drawable, in pixels, is engine::Screen)
    void WindowSize(int& width, int& height) const;
    void* nativeWindow() const { return window_; }

private:
    void HandleEvent(const void* sdlEvent);
    void RefreshScreenSize();
    int FingerSlot(int64_t fingerId, bool create);
    void* window_ = nullptr;   // SDL_Window*
    void* context_ = nullptr;  // SDL_GLContext
    bool fullscreen_ = false;
    int samples_ = 0;
    float scaleX_ = 1, scaleY_ = 1;  // window coordinates -> drawable pixels
    std::unordered_map<int64_t, int> fingers_;
    bool mouseLeftDown_ = false;
};

} // namespace engine
