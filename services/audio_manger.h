#pragma once
// The game's one way to sound: effects and music by name over the engine's
// audio toolkit, with the "Music" and "Sound" volume categories.
#include <string>

#include "platform/core/behaviour.h"

namespace tavrin {

class AudioManger : public engine::Behaviour {
public:
    static inline AudioManger* Instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void PlaySound(const std::string& audioId, float volumn = 1, float delay = 0);
    void StopSound(const std::string& audioId);
    void PauseSound();
    void UnPauseSound();
    void PlayMusic(const std::string& audioId, float volumn = 1, float delay = 0);
    void StopMusic();
    void PauseMusic();
    void UnPauseMusic();
    void StopAll();
    void PauseAll();
    void UnPauseAll();

    float MusicVolume() const;
    void set_MusicVolume(float v);
    float SoundVolume() const;
    void set_SoundVolume(float v);

    // Every item the run plays (for checks that the audio configuration has them).
    static const char* const kRunSounds[];
    static const int kRunSoundCount;
};

} // namespace tavrin
