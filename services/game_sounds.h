#pragma once
// The game's sounds, made in code: short effects and three music loops (town,
// character window, run), handed to the engine's audio library, which renders
// them once per process on first use.
namespace tavrin {

struct GameSounds {
    // Sets the library's source once; the audio manager and the scene registry call it.
    static void Install();
};

} // namespace tavrin
