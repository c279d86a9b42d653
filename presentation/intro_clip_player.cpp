#include "presentation/intro_clip_player.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"

namespace tavrin {

using engine::Vec3;

float IntroClipPlayer::ClipLength(const std::string& name) {
    if (name == "intro") return 2.5f;
    if (name == "124") return 1.5f;
    return -1.f;
}

void IntroClipPlayer::Play() {
    playing_ = false;
    preparing_ = true;  // prepared on the next frame, as a decoder would
    time_ = 0;
}

void IntroClipPlayer::Stop() {
    playing_ = false;
    preparing_ = false;
}

void IntroClipPlayer::Update() {
    if (preparing_) {
        preparing_ = false;
        length_ = ClipLength(clip);
        if (length_ < 0) {
            if (errorReceived) errorReceived("no clip named \"" + clip + "\"");
            return;
        }
        playing_ = true;
        Pose(0);
        if (prepareCompleted) prepareCompleted();
        return;
    }
    if (!playing_) return;
    time_ += engine::Time::unscaledDeltaTime;
    if (time_ >= length_) {
        // the clip's last picture stays up when the end stops it (not the first of a new
        // loop: the logo would be left shrunk to a dot)
        Pose(length_);
        if (!isLooping) {
            time_ = length_;
            playing_ = false;
        }
        if (loopPointReached) loopPointReached();
        if (isLooping && playing_) {
            time_ = std::fmod(time_, length_);
            Pose(time_);
        }
        return;
    }
    Pose(time_);
}

void IntroClipPlayer::Pose(float t) {
    float u = length_ > 0 ? std::clamp(t / length_, 0.f, 1.f) : 1.f;
    if (logo) {
        // the logo pops in, turns once and settles
        float s = u < 0.3f ? u / 0.3f * 1.15f : 1.15f - 0.15f * std::min((u - 0.3f) / 0.2f, 1.f);
        logo->set_localScale(Vec3(s, s, 1));
        logo->set_localEulerAngles(Vec3(0, 0, u < 0.5f ? 360.f * u * 2.f : 0.f));
    }
    if (title) {
        float a = std::clamp((u - 0.4f) / 0.3f, 0.f, 1.f);
        std::vector<engine::ui::Graphic*> gs;
        title->gameObject().GetComponentsInChildren(gs, true);
        for (auto* g : gs) g->color.a = a;
    }
}

} // namespace tavrin
