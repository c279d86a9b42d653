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

    // The profile's "Music" and "Sound" steps as category volumes (step x 0.1): taken at
    // creation and on every change, applied when the toolkit is open or as it opens.
    void ApplySavedVolumes();
    static float StepVolume(int step);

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

private:
    int musicToken_ = 0, soundToken_ = 0;
};

} // namespace tavrin
