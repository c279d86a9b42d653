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
    // With a cache file set, a launch reads what an earlier one rendered instead.
    static const std::vector<Entry>& Entries();
    // Starts reading or rendering the items on a thread of the library's own (once; nothing
    // when they are rendered or no source is set), so a launch goes on without waiting.
    static void LoadInBackground();
    // Whether LoadInBackground started that thread (it stays true once it did).
    static bool loadingInBackground();
    // Waits for that thread (before the process ends, so the cache it writes is whole).
    static void JoinBackgroundLoad();
    // The items are there: Entries returns without waiting. Never blocks.
    static bool ready();
    // A file in the data folder that keeps the rendered items between launches; its name
    // carries the sounds' version, so a game whose sounds changed renders them anew.
    // Empty: no cache (the default).
    static void SetCacheFile(std::string name);
    // Whether the items were read from the cache (true) or rendered (false); for tests.
    static bool fromCache();
    // Forgets the rendered items and the source, so a new source renders or reads again (tests).
    static void ResetForTests();
    // Adds every item (and the "Music" and "Sound" categories) to the toolkit.
    static void Install(AudioToolkit& toolkit);
};

} // namespace engine
