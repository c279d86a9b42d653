#include "platform/render/sdl_host.h"

#include <GL/glew.h>
#include <SDL.h>

#include <cstdlib>

#include "platform/app/input_events.h"
#include "platform/app/screen.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"

namespace engine {

namespace {
bool g_open = false;  // one window per process
}

SdlHost::SdlHost(const SdlHostOptions& o) {
    if (g_open) throw std::logic_error("SdlHost: a window is already open");
    // Mesa hands the GL calls to a thread of its own, so a processor-drawn frame's vertex
    // work and triangle setup leave the game's thread. Read when the driver starts; a value
    // already in the environment (mesa_glthread=false turns it off) is kept.
    if (!std::getenv("mesa_glthread")) {
        setenv("mesa_glthread", "true", 1);
        // else Mesa says on every launch that the environment changed one of its options;
        // a release driver prints nothing else for it
        setenv("MESA_DEBUG", "silent", 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw DisplayUnavailable(std::string("cannot open a window (no display?): ") + SDL_GetError());
    {
        // SDL falls back to drivers that show nothing; a window nobody can see is
        // no window, unless someone asked for that driver by name
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw DisplayUnavailable("cannot open a window: no display (SDL video driver '" + driver + "')");
        }
    }
    auto fail = [this](const std::string& what) {
        std::string msg = what + ": " + SDL_GetError();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        context_ = window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw DisplayUnavailable(msg);
    };
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // smooth edges where the driver offers a multisampled window; else a plain one
    for (int samples : {o.msaaSamples, 0}) {
        if (samples < 0) continue;
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (window_) context_ = SDL_GL_CreateContext(static_cast<SDL_Window*>(window_));
        if (window_ && context_) {
            samples_ = samples;
            break;
        }
        if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        window_ = nullptr;
        if (samples == 0) break;
    }
    if (!window_) fail("cannot create the window");
    if (!context_) fail("cannot create an OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), context_);
    glewExperimental = GL_TRUE;
    GLenum glewErr = glewInit();
    // GLEW may complain about GLX on some setups although the entry points load fine
    if (glewErr != GLEW_OK && !glCreateShader) fail(std::string("cannot load OpenGL functions (") +
                                                    reinterpret_cast<const char*>(glewGetErrorString(glewErr)) + ")");
    while (glGetError() != GL_NO_ERROR) {
    }
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    if (samples_ > 0) {
        GLint got = 0;
        glGetIntegerv(GL_SAMPLES, &got);
        samples_ = got;
        if (got > 0) glEnable(GL_MULTISAMPLE);
    }
    fullscreen_ = o.fullscreen;
    Screen::fullScreen = fullscreen_;
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window_)), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        Screen::dpi = ddpi;
    RefreshScreenSize();
    try {
        Renderer::AttachGL();
    } catch (const std::exception& e) {
        fail(std::string("renderer could not start: ") + e.what());
    }
    g_open = true;
    LogLine(LogLevel::Info) << "window " << Screen::width << "x" << Screen::height << ", " << glDescription() << ", "
                            << samples_ << " samples";
}

SdlHost::~SdlHost() {
    // The backend's GL objects need the context, so they go before it.
    Renderer::DetachGL();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    g_open = false;
}

std::string SdlHost::glDescription() const {
    auto s = [](GLenum e) {
        const GLubyte* v = glGetString(e);
        // glGetString may return null, which std::string must not be built from.
        return v ? std::string(reinterpret_cast<const char*>(v)) : std::string("?");
    };
    return s(GL_VENDOR) + " / " + s(GL_RENDERER) + " / " + s(GL_VERSION);
}

void SdlHost::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &width, &height);
}

void SdlHost::RefreshScreenSize() {
    auto* w = static_cast<SDL_Window*>(window_);
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    if (dw <= 0 || dh <= 0) return;  // minimised: keep the last size
    Screen::width = dw;
    Screen::height = dh;
    // A window 405 points wide with an 810 pixel drawable gives 2, so a mouse at x = 100 lands on
    // pixel 200. The fallback of 1 avoids dividing by zero.
    scaleX_ = ww > 0 ? static_cast<float>(dw) / ww : 1.f;
    scaleY_ = wh > 0 ? static_cast<float>(dh) / wh : 1.f;
}

void SdlHost::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        LogLine(LogLevel::Warning) << "fullscreen switch failed: " << SDL_GetError();
        return;
    }
    // The flags change only after SDL has accepted the switch, so they stay in step with the
    // window.
    fullscreen_ = on;
    Screen::fullScreen = on;
    RefreshScreenSize();
}

void SdlHost::SetWindowSize(int w, int h) {
    SDL_SetWindowSize(static_cast<SDL_Window*>(window_), w, h);
    RefreshScreenSize();
}

// Maps SDL's finger id to a small pointer id, or returns -1 for an unknown finger when create is
// false. Three fingers in turn get 0, 1 and 2; if the second lifts, the next new one gets 1. If
// the first lifts while others stay down, id 0 is not given out again until all fingers are up, so
// a resting finger never sees a new primary pointer appear beside it.
int SdlHost::FingerSlot(int64_t id, bool create) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The first finger is the primary pointer (id 0), as the left mouse button is, so
    // the run's swipes and the interface answer touches; the others take the lowest
    // free id from 1. Id 0 stays the mouse's while its left button is held.
    int slot = fingers_.empty() && !mouseLeftDown_ ? 0 : 1;
    auto taken = [this](int s) {
        for (auto& kv : fingers_)
            if (kv.second == s) return true;
        return false;
    };
    while (taken(slot)) ++slot;
    fingers_[id] = slot;
    return slot;
}

void SdlHost::HandleEvent(const void* p) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(p);
    InputEvent ev;
    switch (e.type) {
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: RefreshScreenSize(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // the input layer lets go of everything; ups we will never see must not keep ids taken
            fingers_.clear();
            mouseLeftDown_ = false;
            ev.type = InputEvent::Type::FocusLost;
            InputEvents::Push(ev);
            Application::Get().SetPaused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            ev.type = InputEvent::Type::FocusGained;
            InputEvents::Push(ev);
            Application::Get().SetPaused(false);
            break;
        default: break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND: Application::Get().SetPaused(true); break;
    case SDL_APP_DIDENTERFOREGROUND: Application::Get().SetPaused(false); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry touches
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
        ev.x = static_cast<float>(e.button.x) * scaleX_;
        ev.y = static_cast<float>(e.button.y) * scaleY_;
        ev.button = e.button.button;
        // Remembered so that a finger landing during a mouse press gets id 1 or higher.
        if (ev.button == SDL_BUTTON_LEFT) mouseLeftDown_ = e.type == SDL_MOUSEBUTTONDOWN;
        InputEvents::Push(ev);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        ev.type = InputEvent::Type::PointerMove;
        ev.x = static_cast<float>(e.motion.x) * scaleX_;
        ev.y = static_cast<float>(e.motion.y) * scaleY_;
        // Moves report 1 while the left button is held, the same number SDL gives that button in
        // press events, and 0 otherwise.
        ev.button = (e.motion.state & SDL_BUTTON_LMASK) ? 1 : 0;
        InputEvents::Push(ev);
        break;
    case SDL_MOUSEWHEEL: {
        ev.type = InputEvent::Type::Wheel;
        float y = static_cast<float>(e.wheel.y);
        // SDL negates the amounts when the system scrolls in the flipped direction; this undoes
        // it.
        ev.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -y : y;
        int mx = 0, my = 0;
        // The position comes from SDL's current mouse state, in window coordinates, so it needs
        // the same scaling as the other mouse events.
        SDL_GetMouseState(&mx, &my);
        ev.x = static_cast<float>(mx) * scaleX_;
        ev.y = static_cast<float>(my) * scaleY_;
        InputEvents::Push(ev);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        bool down = e.type == SDL_FINGERDOWN;
        // Only a press may create an entry; moves and releases have to find one.
        int slot = FingerSlot(e.tfinger.fingerId, down);
        if (slot < 0) break;  // a finger we never saw go down
        ev.type = down ? InputEvent::Type::PointerDown
                       : (e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp : InputEvent::Type::PointerMove);
        ev.pointerId = slot;
        // SDL gives touch positions as fractions of the window, so they are multiplied by the
        // drawable size directly: 0.5 of 810 is pixel 405.
        ev.x = e.tfinger.x * static_cast<float>(Screen::width);
        ev.y = e.tfinger.y * static_cast<float>(Screen::height);
        InputEvents::Push(ev);
        // The id is freed only after the release event has been filled in with it.
        if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.repeat) break;  // held keys report one press
        // F11 presses are used up here and do not reach the input queue.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) {
            SetFullscreen(!fullscreen_);
            break;
        }
        ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        ev.key = e.key.keysym.sym;
        InputEvents::Push(ev);
        break;
    default: break;
    }
}

bool SdlHost::PumpEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            // The loop goes on after a close request, so events queued behind it are still handled
            // before false is returned.
            open = false;
            continue;
        }
        HandleEvent(&e);
    }
    return open;
}

void SdlHost::Present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

// Seconds from SDL's high-resolution counter. Its starting point is arbitrary, so only differences
// between two calls mean anything. The frequency is fixed while the program runs and is read once.
double SdlHost::Now() {
    static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / freq;
}

} // namespace engine
