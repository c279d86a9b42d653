#pragma once
// A background scene load: the scene's content is prepared on a loader thread
// while the current scene goes on; progress stops at 0.9 until activation is
// allowed, and the scene then replaces the current one at the end of the frame.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tavrin {

class SceneLoadOperation {
public:
    using Step = std::function<void()>;
    // The content steps of a scene, run on the loader thread in order (set once per scene).
    static void SetPreload(const std::string& sceneName, std::vector<Step> steps);
    // Runs the steps on this thread, once per process (the scene's own prepare calls it).
    static void PreloadNow(const std::string& sceneName);

    explicit SceneLoadOperation(std::string sceneName);
    ~SceneLoadOperation();
    SceneLoadOperation(const SceneLoadOperation&) = delete;
    SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;

    // 0..0.9 while loading, 0.9 when loaded and held, 1 once activated
    float progress() const;
    bool allowSceneActivation = false;
    bool isDone() const { return done_; }
    // Called every frame by the owner: activates when loaded and allowed.
    void Poll();
    // Blocks until the load has reached `p` (capped at 0.9, loaded). A lockstep
    // (headless) run calls it so the load ends on a frame fixed by the content.
    void WaitForProgress(float p);
    const std::string& sceneName() const { return name_; }

private:
    std::string name_;
    std::thread worker_;
    std::atomic<int> stepsDone_{0};
    std::atomic<bool> loaded_{false};
    std::mutex waitMutex_;
    std::condition_variable stepped_;
    int steps_ = 0;
    bool done_ = false;
};

} // namespace tavrin
