/*
 * Gives the run panels short calls for audio, ads and language pictures, plus number text and
 * visibility. The service calls look up their singleton each time and do nothing when it is
 * absent, so panels need no checks of their own.
 */
#include "runflow/run_ui_common.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/game_object.h"
#include "profile/new_player_data.h"
#include "services/ad_helper.h"
#include "services/adv_mgr.h"
#include "services/audio_manger.h"

namespace tavrin {

void PlayUISound(const std::string& name, float volume, float delay) {
    if (auto* a = AudioManger::Instance) a->PlaySound(name, volume, delay);
}
void PlayUIMusic(const std::string& name, float volume) {
    if (auto* a = AudioManger::Instance) a->PlayMusic(name, volume);
}
void StopUIMusic() {
    if (auto* a = AudioManger::Instance) a->StopMusic();
}
void SendAnalytics(int index) {
    if (auto* h = AdHelper::Instance) h->SendUmengEvent(index, "", "", "");
}
void ShowInterstitialCondition(int condition) {
    if (auto* h = AdHelper::Instance) h->ShowInterstitialAd(condition);
}
void RequestNextInterstitial() {
    if (auto* m = ADVMgr::Instance()) m->RequestInterstitial();
}

std::string NumberText(float v) {
    // Whole values go through an integer, since %g keeps six digits and would print 1234567 as
    // 1.23457e+06. The bound keeps infinity and huge values out of the cast; NaN fails the first
    // test.
    if (std::floor(v) == v && std::fabs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
// An object that is active itself but sits under an inactive parent counts as not shown.
bool IsShown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

std::string LanImage(const std::string& prefix) {
    std::string out;
    LanImageInto(out, prefix);
    return out;
}

void LanImageInto(std::string& out, std::string_view prefix) {
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, NewPlayerData::Instance().GetLanguage()).ptr;
    // Prefix "dffb" with language 1 gives "LanImage/dffb_1". The prefix must not point into out,
    // which is overwritten before the prefix is read.
    out.assign("LanImage/").append(prefix).append("_").append(digits, static_cast<size_t>(end - digits));
}

} // namespace tavrin
