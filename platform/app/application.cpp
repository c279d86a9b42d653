/*
 * Owns the current scene and drives it frame by frame, either in a loop fed by a host or for a
 * given number of frames. Each frame alternates the scene's own steps with the hooks registered
 * for the matching phase. Changes that would disturb running code are put off: a scene requested
 * inside a frame loads at its end, and hooks added or removed while a phase runs are settled when
 * the outermost phase returns. Quitting sets a flag that both loops test between frames, so the
 * current frame still runs to its end.
 */
#include "platform/app/application.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/app/frame_stats.h"
#include "platform/content/prefs.h"
#include "platform/core/log.h"
#include "platform/core/main_thread.h"
#include "platform/core/scene.h"
#include "platform/time/time.h"

namespace engine {

Application& Application::Get() {
    static Application app;
    return app;
}

void Application::RegisterScene(const std::string& name, SceneDef def) { scenes_[name] = std::move(def); }

bool Application::HasScene(const std::string& name) const { return scenes_.count(name) > 0; }

// An unknown name throws before anything changes, so an earlier request stays pending. Only the
// latest request is kept: asking for A and then B in one frame loads just B. Outside a frame the
// scene is loaded before this returns.
void Application::LoadScene(const std::string& name) {
    if (!HasScene(name)) throw std::invalid_argument("unknown scene: " + name);
    pendingScene_ = name;
    if (!inFrame_ && !switching_) SwitchScene();
}

void Application::SwitchScene() {
    // a scene whose build asks for another one finishes building first; the next follows
    switching_ = true;
    while (!pendingScene_.empty()) {
        std::string name = std::move(pendingScene_);
        // A moved-from string has no guaranteed content, and emptiness is what ends this loop.
        pendingScene_.clear();
        auto& def = scenes_.at(name);
        // Destroys the old scene before the new one is constructed, so the two never exist
        // together.
        scene_.reset();
        scene_ = std::make_unique<Scene>(name);
        Scene::SetActive(scene_.get());
        try {
            if (def.prepare) def.prepare();
            if (def.build) def.build(*scene_);
            scene_->PrepareAll();
        } catch (const std::exception& e) {
            // never play on in half a scene: drop it and stop the game with the reason
            switching_ = false;
            // Also drops a request made by the failed build, or a later frame would load it.
            pendingScene_.clear();
            scene_ = std::make_unique<Scene>(name);
            Scene::SetActive(scene_.get());
            Fail("cannot load " + name + ": " + e.what());
            return;
        }
        FrameStats::SceneSwitched();
        LogLine(LogLevel::Debug) << "scene " << name << " loaded";
    }
    switching_ = false;
}

// Bypasses the registered definitions: no prepare, build or PrepareAll runs. The reference lasts
// until the scene is next replaced or shut down.
Scene& Application::ResetScene(const std::string& name) {
    scene_.reset();
    scene_ = std::make_unique<Scene>(name);
    Scene::SetActive(scene_.get());
    return *scene_;
}

int Application::AddHook(FramePhase phase, std::function<void()> fn, int order) {
    int id = nextHook_++;
    Hook hook{id, order, std::move(fn)};
    // a handler adding a hook must not move the running one; it runs from the next phase run on
    if (runningPhases_ > 0) addedWhileRunning_.push_back({phase, std::move(hook)});
    else InsertHook(phase, std::move(hook));
    return id;
}

void Application::InsertHook(FramePhase phase, Hook hook) {
    auto& list = hooks_[static_cast<int>(phase)];
    int order = hook.order;
    // Stopping at the first larger order keeps hooks of equal order in the sequence they were
    // added: a new 0 put into 0, 10 lands between them.
    auto at = std::find_if(list.begin(), list.end(), [order](const Hook& h) { return h.order > order; });
    list.insert(at, std::move(hook));
}

void Application::RemoveHook(int id) {
    std::erase_if(addedWhileRunning_, [id](const PendingHook& p) { return p.hook.id == id; });
    for (auto& list : hooks_) {
        if (runningPhases_ > 0) {
            // the hook may be the one running: keep its code alive until the phase is over
            for (auto& h : list)
                if (h.id == id) h.removed = hooksRemoved_ = true;
        } else {
            std::erase_if(list, [id](const Hook& h) { return h.id == id; });
        }
    }
}

// Answers as if waiting changes were already settled: a queued hook counts as present, one marked
// removed does not.
bool Application::HasHook(int id) const {
    for (auto& p : addedWhileRunning_)
        if (p.hook.id == id) return true;
    for (auto& list : hooks_)
        for (auto& h : list)
            if (h.id == id && !h.removed) return true;
    return false;
}

void Application::SettleHooks() {
    if (hooksRemoved_) {
        hooksRemoved_ = false;
        for (auto& list : hooks_) std::erase_if(list, [](const Hook& h) { return h.removed; });
    }
    if (addedWhileRunning_.empty()) return;
    auto added = std::move(addedWhileRunning_);
    addedWhileRunning_.clear();
    for (auto& p : added) InsertHook(p.phase, std::move(p.hook));
}

// The count lets phases nest, and only the outermost run settles changes, so no list is resized
// while a loop walks it. A hook added for LateUpdate by an Update hook therefore still runs in the
// same frame.
void Application::RunPhase(FramePhase p) {
    auto& list = hooks_[static_cast<int>(p)];
    ++runningPhases_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].removed) continue;
        try {
            list[i].fn();
        } catch (const std::exception& e) {
            LogLine(LogLevel::Error) << "frame step failed: " << e.what();
        } catch (...) {
            LogLine(LogLevel::Error) << "frame step failed";
        }
    }
    if (--runningPhases_ == 0) SettleHooks();
}

void Application::Frame(float dt) {
    FrameStats::BeginFrame();
    inFrame_ = true;
    Time::BeginFrame(dt);
    MainThread::Drain();
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::Physics);
    // This pointer holds for the whole frame because LoadScene only queues while inFrame_ is set.
    // ResetScene and Shutdown replace the scene at once, so they must not be called from inside a
    // frame.
    Scene* s = scene_.get();
    if (s) s->RunStarts();
    RunPhase(FramePhase::Start);
    if (s) s->RunUpdates();
    RunPhase(FramePhase::Update);
    if (s) s->RunRoutines();
    RunPhase(FramePhase::Routines);
    if (s) s->RunInvokes();
    RunPhase(FramePhase::Invokes);
    if (s) s->RunLateUpdates();
    RunPhase(FramePhase::LateUpdate);
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Render);
    if (s) s->RunEndOfFrame();
    RunPhase(FramePhase::EndOfFrame);
    if (s) s->FlushDestroys();
    RunPhase(FramePhase::Destroy);
    inFrame_ = false;
    if (!pendingScene_.empty()) SwitchScene();
    FrameStats::EndFrame();
}

void FrameLimiter::Wait(double seconds) {
    using Clock = std::chrono::steady_clock;
    if (seconds <= 0) {
        started_ = false;
        return;
    }
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    auto now = Clock::now();
    // the next frame starts one period after this one was due, so oversleeping
    // by a little does not add up; a frame that ran late starts the chain anew
    if (!started_ || now - deadline_ > period) deadline_ = now;
    // With a 10 ms period and a last deadline of 100, arriving at 109 gives 110, a 1 ms sleep;
    // arriving at 115 restarts from there and gives 125.
    deadline_ += period;
    started_ = true;
    if (deadline_ > now) std::this_thread::sleep_until(deadline_);
}

void Application::RunFrames(int n, float dt) {
    // A negative dt selects the fixed frame time; zero is passed on as it is.
    if (dt < 0) dt = fixedFrameTime;
    FrameLimiter limiter;
    for (int i = 0; i < n && !quit_; ++i) {
        Frame(dt);
        if (pacedHeadless) limiter.Wait(dt);
    }
}

int Application::Run(Host& host) {
    headless = false;
    double last = host.Now();
    FrameLimiter limiter;
    // The host time at which realtimeSinceStartup would have been 0, so that clock continues
    // without a jump: with 2 s elapsed and the host at 50, start is 48, and host time 50.5 yields
    // 2.5.
    const double start = last - Time::realtimeSinceStartup;
    Time::realtimeFromHost = true;
    while (!quit_) {
        if (!host.PumpEvents()) {
            Quit(0);
            break;
        }
        double now = host.Now();
        // Covers the whole previous iteration, including Present and the limiter's sleep.
        float dt = static_cast<float>(now - last);
        last = now;
        Time::realtimeSinceStartup = now - start;
        Frame(dt);
        host.Present();
        limiter.Wait(Time::targetFrameRate > 0 ? 1.0 / Time::targetFrameRate : 0.0);
    }
    return exitCode_;
}

void Application::Quit(int code) {
    if (quit_) return;
    // Set before any handler runs, so a handler that calls Quit again returns at once and the
    // first exit code stands.
    quit_ = true;
    exitCode_ = code;
    // a quit inside a frame tears the scene down and saves: the frame's own allocations count up to here
    if (inFrame_) FrameStats::QuitInFrame();
    if (scene_) scene_->BroadcastQuit();
    for (size_t i = 0; i < onQuit.size(); ++i) {
        try {
            onQuit[i]();
        } catch (const std::exception& e) {
            LogLine(LogLevel::Error) << "quit handler failed: " << e.what();
        } catch (...) {
            LogLine(LogLevel::Error) << "quit handler failed";
        }
    }
    Prefs::Save();  // the preference store is written on the way out, as players expect
}

// Keeps the first reason only. After an earlier Quit the reason is still recorded, but the exit
// code does not change.
void Application::Fail(const std::string& why) {
    // the program prints the reason once, as its last word
    if (failure_.empty()) failure_ = why.empty() ? std::string("unknown fault") : why;
    Quit(1);
}

void Application::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    if (scene_) scene_->BroadcastPause(paused);
    for (size_t i = 0; i < onPause.size(); ++i) {
        try {
            onPause[i](paused);
        } catch (const std::exception& e) {
            LogLine(LogLevel::Error) << "pause handler failed: " << e.what();
        } catch (...) {
            LogLine(LogLevel::Error) << "pause handler failed";
        }
    }
    if (paused) Prefs::Save();  // a backgrounded game may be killed without a quit
}

// Clears the quit state so frames can run again. Registered scenes and hooks stay, and neither the
// quit handlers nor the preference save run from here.
void Application::Shutdown() {
    scene_.reset();
    Scene::SetActive(nullptr);
    onPause.clear();
    onQuit.clear();
    pendingScene_.clear();
    quit_ = false;
    exitCode_ = 0;
    failure_.clear();
    paused_ = false;
    Time::Reset();
}

} // namespace engine
