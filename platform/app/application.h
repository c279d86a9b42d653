#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scene;

// The steps of one frame, in order. Engine modules hook into them.
enum class FramePhase {
    Input,        // poll input (the dispatcher is drained just before)
    Physics,      // contacts raised by last frame's moves
    Start,
    Update,
    Routines,
    Invokes,
    LateUpdate,
    Tweens,
    Render,
    EndOfFrame,
    Destroy,
    Count
};

// The window side of the loop; absent in headless runs.
class Host {
public:
    virtual ~Host() = default;
    // Pumps window events; false when the window asked to close.
    virtual bool PumpEvents() = 0;
    virtual void Present() = 0;
    // seconds since some fixed moment
    virtual double Now() = 0;
};

// Sleeps until one period after the last frame was due, so a loop keeps the rate
// exactly when its work fits (a relative sleep after each frame loses the work's time).
class FrameLimiter {
public:
    // period in seconds; 0 or less: no limit
    void Wait(double seconds);

private:
    std::chrono::steady_clock::time_point deadline_{};
    bool started_ = false;
};

// One process-wide application: scenes, the frame loop, pause/resume/quit.
class Application {
public:
    static Application& Get();

    struct SceneDef {
        // builds the scene's objects (main thread)
        std::function<void(Scene&)> build;
        // optional work that may run on a loader thread before build (loading content)
        std::function<void()> prepare;
    };
    void RegisterScene(const std::string& name, SceneDef def);
    bool HasScene(const std::string& name) const;
    // Switches scene at the end of the current frame (or now when no frame runs).
    void LoadScene(const std::string& name);
    Scene* activeScene() const { return scene_.get(); }
    // Replaces the active scene with an empty one (tests build into it).
    Scene& ResetScene(const std::string& name = "Test");

    // Hooks run in their phase by ascending order, then in the order added.
    // Returns an id for RemoveHook. (Render: 3D at 0, interface at 100.)
    int AddHook(FramePhase phase, std::function<void()> fn, int order = 0);
    void RemoveHook(int id);
    bool HasHook(int id) const;

    // One frame with `dt` unscaled seconds.
    void Frame(float dt);
    // Headless: n frames of dt each (default: fixedFrameTime).
    void RunFrames(int n, float dt = -1.f);
    // Windowed: frames until Quit() or the host closes. Returns the exit code.
    int Run(Host& host);

    void Quit(int code = 0);
    // A fault the game cannot go on from (a scene that cannot load): quits with 1 and keeps
    // the first reason for the program to print.
    void Fail(const std::string& why);
    const std::string& failure() const { return failure_; }
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }
    // Focus lost/gained; raises OnApplicationPause and the listeners.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    std::vector<std::function<void(bool)>> onPause;
    std::vector<std::function<void()>> onQuit;

    bool headless = true;
    // headless frames keep real time too (the fixed step still drives the clocks)
    bool pacedHeadless = false;
    float fixedFrameTime = 1.f / 60.f;
    // Tears down the scene and resets the clock; hooks stay (modules add them once).
    void Shutdown();

private:
    Application() = default;
    void RunPhase(FramePhase p);
    void SwitchScene();
    struct Hook { int id; int order; std::function<void()> fn; bool removed = false; };
    void InsertHook(FramePhase phase, Hook hook);
    void SettleHooks();
    std::vector<Hook> hooks_[static_cast<int>(FramePhase::Count)];
    // While a phase runs, the lists stay still: additions wait here, removals only mark.
    struct PendingHook { FramePhase phase; Hook hook; };
    std::vector<PendingHook> addedWhileRunning_;
    int runningPhases_ = 0;
    bool hooksRemoved_ = false;
    int nextHook_ = 1;
    std::unordered_map<std::string, SceneDef> scenes_;
    std::unique_ptr<Scene> scene_;
    std::string pendingScene_;
    bool inFrame_ = false;
    bool switching_ = false;
    bool quit_ = false;
    int exitCode_ = 0;
    std::string failure_;
    bool paused_ = false;
};

} // namespace engine
