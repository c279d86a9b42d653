#pragma once
// Small helpers the run panels share.
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace tavrin {

// Sound and music through AudioManger, when it exists.
void PlayUISound(const std::string& name, float volume = 1, float delay = 0);
void PlayUIMusic(const std::string& name, float volume = 1);
void StopUIMusic();
// AdHelper hooks, when it exists.
void SendAnalytics(int index);
void ShowInterstitialCondition(int condition);
void RequestNextInterstitial();
// A number written as a whole number when it is one ("12", "12.5").
std::string NumberText(float v);
// Shows or hides an object that may be absent.
void SetShown(engine::GameObject* go, bool shown);
bool IsShown(const engine::GameObject* go);
// The profile's language number as LanImage pictures use it.
std::string LanImage(const std::string& prefix);
// The same written into `out` (no new buffer once `out` has held it).
void LanImageInto(std::string& out, std::string_view prefix);

} // namespace tavrin
