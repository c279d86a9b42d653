#pragma once
// Plays the maker's intro "video": a short animated logo sequence made in code.
// It behaves as a video player does: prepare, loop, end-of-clip and error events.
// Clips by name: "intro" (the logo sequence) and the built-in fallback "124".
#include <functional>
#include <string>

#include "platform/core/behaviour.h"

namespace engine {
class Transform;
}

namespace tavrin {

class IntroClipPlayer : public engine::Behaviour {
public:
    std::string clip = "intro";
    bool isLooping = false;
    std::function<void()> prepareCompleted;
    std::function<void()> loopPointReached;
    std::function<void(const std::string& message)> errorReceived;

    // Seconds of a clip, or a negative number when there is no such clip.
    static float ClipLength(const std::string& name);

    void Play();
    void Stop();
    void Update() override;
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }

    // the logo pieces the clip animates (set by the scene assembly)
    engine::Transform* logo = nullptr;
    engine::Transform* title = nullptr;

private:
    void Pose(float t);
    bool playing_ = false, preparing_ = false;
    float time_ = 0, length_ = 0;
};

} // namespace tavrin
