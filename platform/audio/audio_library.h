#pragma once
// The audio items of a game, rendered once per process from the source the game
// sets, then shared by every toolkit start.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine {

class AudioToolkit;

class AudioLibrary {
public:
    struct Entry {
        std::string name;
        std::string category;  // "Music" or "Sound"
        std::vector<std::shared_ptr<const AudioClip>> clips;
        float volume = 1.f;
        bool loop = false;
        int maxInstances = 0;
    };
    using Source = std::function<std::vector<Entry>()>;
    // Where the items come from; ignored once they have been rendered.
    static void SetSource(Source source);
    // Every item, rendered on the first call after a source is set (any thread); empty before.
    static const std::vector<Entry>& Entries();
    // Adds every item (and the "Music" and "Sound" categories) to the toolkit.
    static void Install(AudioToolkit& toolkit);
};

} // namespace engine
