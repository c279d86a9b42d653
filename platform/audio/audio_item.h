#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine {

class AudioCategory;

// A named sound the game plays: one or more clip variations, a volume of its own, a category.
class AudioItem {
public:
    std::string name;
    AudioCategory* category = nullptr;
    std::vector<std::shared_ptr<const AudioClip>> clips;  // variations, taken in turn
    float volume = 1.f;
    bool loop = false;
    // at most this many instances at once (the oldest makes way); 0: no limit
    int maxInstances = 0;

    const AudioClip& NextClip() const {
        const AudioClip& c = *clips[next_ % clips.size()];
        ++next_;
        return c;
    }

private:
    mutable size_t next_ = 0;
};

} // namespace engine
