#include "services/audio_manger.h"

#include <algorithm>

#include "platform/audio/audio_toolkit.h"
#include "services/game_sounds.h"

namespace tavrin {

using engine::AudioToolkit;

namespace {
AudioToolkit& Toolkit() {
    auto& t = AudioToolkit::Get();
    if (!t.initialized()) {
        GameSounds::Install();
        t.Init();
    }
    return t;
}
} // namespace

const char* const AudioManger::kRunSounds[] = {
    "xibu_bkg", "slg_bkg", "se_101", "backToUI", "success", "jump", "roll", "fly", "changeLeft", "changerRight",
    "run1", "run2", "run3", "run4", "run5", "run6", "die", "brole", "getCoin5"};
const int AudioManger::kRunSoundCount = static_cast<int>(std::size(AudioManger::kRunSounds));

void AudioManger::Awake() {
    // the toolkit opens at the first sound, so scenes that play none start without
    // waiting for the synthesiser
    Instance = this;
}

void AudioManger::OnDestroy() {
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
void AudioManger::set_MusicVolume(float v) { Toolkit().SetCategoryVolume("Music", std::clamp(v, 0.f, 1.f)); }
float AudioManger::SoundVolume() const { return Toolkit().GetCategoryVolume("Sound"); }
void AudioManger::set_SoundVolume(float v) { Toolkit().SetCategoryVolume("Sound", std::clamp(v, 0.f, 1.f)); }

} // namespace tavrin
