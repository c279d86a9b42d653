#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine {

class AudioToolkit;

// The game's sounds, made in code: short effects and three music loops (town,
// character window, run). Rendered once per process, then shared.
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
    // Every item, rendered on the first call.
    static const std::vector<Entry>& Entries();
    // Adds every item (and the "Music" and "Sound" categories) to the toolkit.
    static void Install(AudioToolkit& toolkit);
};

} // namespace engine
