/*
 * Runs the steps registered for a scene once per process, on the calling thread or on a worker,
 * and switches scenes when the owner's polling allows it. The step lists, the finished names and
 * the first failures sit in process-wide maps, so PreloadNow and the background operations share
 * one state. The worker publishes its advance through stepsDone_ and loaded_, while done_ is
 * written by Poll alone. SetPreload has to come before the load it serves, because the list is
 * copied at the start.
 */
#include "presentation/scene_load_operation.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

#include "platform/app/application.h"
#include "platform/core/log.h"

namespace tavrin {

namespace {
std::mutex g_mutex;
std::map<std::string, std::vector<SceneLoadOperation::Step>>& Preloads() {
    static std::map<std::string, std::vector<SceneLoadOperation::Step>> m;
    return m;
}
std::set<std::string>& Loaded() {
    static std::set<std::string> s;
    return s;
}
// the first failed step of a scene: the scene is not built on half its content
std::map<std::string, std::string>& Failed() {
    static std::map<std::string, std::string> m;
    return m;
}
std::string FailureOf(const std::string& name) {
    std::lock_guard l(g_mutex);
    auto it = Failed().find(name);
    return it == Failed().end() ? std::string() : it->second;
}
std::vector<SceneLoadOperation::Step> StepsOf(const std::string& name) {
    std::lock_guard lock(g_mutex);
    auto it = Preloads().find(name);
    return it == Preloads().end() ? std::vector<SceneLoadOperation::Step>{} : it->second;
}
void RunSteps(const std::string& name, const std::vector<SceneLoadOperation::Step>& steps, std::atomic<int>* done,
              const std::function<void()>& stepped = {}) {
    // one preparation at a time, and only once
    static std::mutex running;
    // Held for the whole run, so a second caller for the same scene waits here and then finds it
    // in Loaded(). A step must not call PreloadNow itself: it would wait on its own lock.
    std::lock_guard lock(running);
    bool already;
    {
        std::lock_guard l(g_mutex);
        already = Loaded().count(name) > 0;
    }
    for (auto& s : steps) {
        if (!already) {
            try {
                s();
            } catch (const std::exception& e) {
                engine::LogLine(engine::LogLevel::Error) << "loading " << name << " failed: " << e.what();
                std::lock_guard l(g_mutex);
                // emplace keeps an existing entry, so the first failure is the one reported
                // although the later steps still run.
                Failed().emplace(name, "loading " + name + " failed: " + e.what());
            }
        }
        if (done) done->fetch_add(1);
        if (stepped) stepped();
    }
    std::lock_guard l(g_mutex);
    Loaded().insert(name);
}
} // namespace

void SceneLoadOperation::SetPreload(const std::string& sceneName, std::vector<Step> steps) {
    std::lock_guard lock(g_mutex);
    Preloads()[sceneName] = std::move(steps);
}

void SceneLoadOperation::PreloadNow(const std::string& sceneName) {
    RunSteps(sceneName, StepsOf(sceneName), nullptr);
    if (auto why = FailureOf(sceneName); !why.empty()) throw std::runtime_error(why);
}

SceneLoadOperation::SceneLoadOperation(std::string sceneName) : name_(std::move(sceneName)) {
    auto steps = StepsOf(name_);
    steps_ = static_cast<int>(steps.size());
    worker_ = std::thread([this, steps = std::move(steps)] {
        auto notify = [this] {
            // Taking the mutex after the counter has moved keeps the wake-up from falling between
            // the waiter's test and its sleep.
            std::lock_guard l(waitMutex_);
            stepped_.notify_all();
        };
        RunSteps(name_, steps, &stepsDone_, notify);
        {
            std::lock_guard l(waitMutex_);
            loaded_ = true;
        }
        stepped_.notify_all();
    });
}

SceneLoadOperation::~SceneLoadOperation() {
    if (worker_.joinable()) worker_.join();
}

float SceneLoadOperation::progress() const {
    if (done_) return 1.f;
    if (loaded_) return 0.9f;
    if (steps_ == 0) return 0.f;
    // The extra one in the divisor holds the value below 0.9 until loaded_ is set: with 4 steps, 2
    // done give 0.9 * 2 / 5 = 0.36 and all 4 give 0.72.
    return 0.9f * static_cast<float>(stepsDone_.load()) / static_cast<float>(steps_ + 1);
}

void SceneLoadOperation::WaitForProgress(float p) {
    p = std::min(p, 0.9f);
    std::unique_lock l(waitMutex_);
    stepped_.wait(l, [&] { return loaded_ || progress() >= p; });
}

void SceneLoadOperation::Poll() {
    if (done_ || !loaded_ || !allowSceneActivation) return;
    if (worker_.joinable()) worker_.join();
    // Set before the outcome is looked at, so a failure is reported, or the scene requested, a
    // single time.
    done_ = true;
    if (auto why = FailureOf(name_); !why.empty()) {
        engine::Application::Get().Fail(why);
        return;
    }
    engine::Application::Get().LoadScene(name_);
}

} // namespace tavrin
