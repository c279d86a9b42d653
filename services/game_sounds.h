#pragma once
// The game's sounds, made in code: short effects and three music loops (town,
// character window, run), handed to the engine's audio library, which renders
// them once per process on first use.
namespace tavrin {

struct GameSounds {
    // Sets the library's source once; the audio manager and the scene registry call it.
    static void Install();
    // The data-folder file the game's launch keeps the rendered sounds in; raise the
    // number whenever a sound here changes, so no launch plays an old one.
    static constexpr const char* kCacheFile = "sounds-v1.cache";
};

} // namespace tavrin
