/*
 * Forwards sound and music calls to the audio toolkit, which opens at the first call that needs
 * it. The wanted volumes live in two file-wide values, filled from the profile or by the setters.
 * Toolkit() applies them each time it hands the toolkit out, so every play, stop or pause call
 * also brings the category volumes up to date.
 */
#include "services/audio_manger.h"

#include <algorithm>

#include "platform/audio/audio_toolkit.h"
#include "profile/new_player_data.h"
#include "services/game_sounds.h"

namespace tavrin {

using engine::AudioToolkit;

namespace {
// the volumes the player chose; negative until a profile gave them
float g_music = -1, g_sound = -1;

// A negative value means nothing was chosen yet, so that category keeps the volume it has.
void ApplyWanted(AudioToolkit& t) {
    if (g_music >= 0 && t.GetCategoryVolume("Music") != g_music) t.SetCategoryVolume("Music", g_music);
    if (g_sound >= 0 && t.GetCategoryVolume("Sound") != g_sound) t.SetCategoryVolume("Sound", g_sound);
}

AudioToolkit& Toolkit() {
    auto& t = AudioToolkit::Get();
    if (!t.initialized()) {
        // The sound source is set before Init, so it is in place when the toolkit opens.
        GameSounds::Install();
        t.Init();
    }
    ApplyWanted(t);  // an opening toolkit starts at full volume
    return t;
}
} // namespace

// Clamps before scaling: step 7 gives about 0.7, 12 gives 1 and -3 gives 0.
float AudioManger::StepVolume(int step) { return std::clamp(step, 0, 10) * 0.1f; }

void AudioManger::ApplySavedVolumes() {
    if (!NewPlayerData::HasInstance()) return;
    auto& profile = NewPlayerData::Instance();
    g_music = StepVolume(profile.GetMusic());
    g_sound = StepVolume(profile.GetSound());
    // A closed toolkit stays closed here; Toolkit() applies the stored values when it opens.
    if (AudioToolkit::Get().initialized()) ApplyWanted(AudioToolkit::Get());
}

const char* const AudioManger::kRunSounds[] = {
    "xibu_bkg", "slg_bkg", "se_101", "backToUI", "success", "jump", "roll", "fly", "changeLeft", "changerRight",
    "run1", "run2", "run3", "run4", "run5", "run6", "die", "brole", "getCoin5"};
const int AudioManger::kRunSoundCount = static_cast<int>(std::size(AudioManger::kRunSounds));

void AudioManger::Awake() {
    // the toolkit opens at the first sound, so scenes that play none start without
    // waiting for the synthesiser
    Instance = this;
    ApplySavedVolumes();
    auto changed = [this](int) { ApplySavedVolumes(); };
    musicToken_ = NewPlayerData::MusicChangeEvent.Add(changed);
    soundToken_ = NewPlayerData::SoundChangeEvent.Add(changed);
}

// The change handlers capture this, so they must be removed before the object goes.
void AudioManger::OnDestroy() {
    NewPlayerData::MusicChangeEvent.Remove(musicToken_);
    NewPlayerData::SoundChangeEvent.Remove(soundToken_);
    if (Instance == this) Instance = nullptr;
}

void AudioManger::PlaySound(const std::string& audioId, float volumn, float delay) { Toolkit().Play(audioId, volumn, delay); }
void AudioManger::StopSound(const std::string& audioId) { Toolkit().Stop(audioId); }
void AudioManger::PauseSound() { Toolkit().PauseCategory("Sound"); }
void AudioManger::UnPauseSound() { Toolkit().UnPauseCategory("Sound"); }
void AudioManger::PlayMusic(const std::string& audioId, float volumn, float delay) {
    Toolkit().PlayMusic(audioId, volumn, delay);
}
void AudioManger::StopMusic() { Toolkit().StopMusic(); }
void AudioManger::PauseMusic() { Toolkit().PauseMusic(); }
void AudioManger::UnPauseMusic() { Toolkit().UnPauseMusic(); }
void AudioManger::StopAll() { Toolkit().StopAll(); }
void AudioManger::PauseAll() { Toolkit().PauseAll(); }
void AudioManger::UnPauseAll() { Toolkit().UnPauseAll(); }

float AudioManger::MusicVolume() const { return Toolkit().GetCategoryVolume("Music"); }
void AudioManger::set_MusicVolume(float v) {
    // Stores the value and lets Toolkit() apply it. The profile is not written, so its next change
    // event, for music or sound, replaces this volume.
    g_music = std::clamp(v, 0.f, 1.f);
    Toolkit();
}
float AudioManger::SoundVolume() const { return Toolkit().GetCategoryVolume("Sound"); }
void AudioManger::set_SoundVolume(float v) {
    g_sound = std::clamp(v, 0.f, 1.f);
    Toolkit();
}

} // namespace tavrin
