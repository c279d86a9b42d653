/*
 * Turns the Android side's video results into rewards, and saves the profile when the component is
 * disabled or the application pauses. Awake registers for messages by name; a video result then
 * reaches VideoAdCallBack, which uses the number ShowVideoAd stored to choose between paying coins
 * and answering the revive screen. Screens are reached through links that are tested before the
 * call.
 */
#include "services/ad_helper.h"

#include "foundation/language_data.h"
#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/services/android_side.h"
#include "platform/time/time.h"
#include "profile/new_player_data.h"
#include "services/android_messages.h"

namespace tavrin {

using engine::LogLevel;
using engine::LogLine;

AdHelper::Links& AdHelper::links() {
    // Built on first use, so links can be installed before a helper exists.
    static Links l;
    return l;
}

void AdHelper::Awake() {
    Instance = this;
    AndroidMessages::Register("AdHelper", this, [this](const std::string& method, const std::string& text) {
        if (method == "VideoAdCallBack")
            VideoAdCallBack(text);
        else if (method == "InterstitialCallback")
            InterstitialCallback(text);
    });
}

void AdHelper::OnDestroy() {
    // The registered handler holds this object's pointer, so it must go before the object does.
    AndroidMessages::Unregister("AdHelper", this);
    if (Instance == this) Instance = nullptr;
}

void AdHelper::OnDisable() { NewPlayerData::Instance().SaveData(); }

void AdHelper::OnApplicationPause(bool paused) {
    if (paused) {
        // back to the platform's own pace while in the background
        engine::Time::targetFrameRate = 60;
        NewPlayerData::Instance().SaveData();
    } else {
        engine::Time::targetFrameRate = 30;
    }
}

void AdHelper::Update() {
    if (!engine::Input::backPressed()) return;
    auto& l = links();
    if (l.townMainPanelFront && l.townMainPanelFront()) engine::Application::Get().Quit(0);
}

void AdHelper::ShowInterstitialAd(int condition) {
    if (onInterstitialAd) onInterstitialAd(condition);
}

void AdHelper::InterstitialCallback(const std::string& res) { LogLine(LogLevel::Debug) << "interstitial result " << res; }

void AdHelper::ShowVideoAd(int condition) {
    // the Android side answers through VideoAdCallBack; remember which video it is for
    m_videoCon = condition;
    // Opens the way for one answer; without this the next result would be ignored.
    videoAnswered_ = false;
}

void AdHelper::SendUmengEvent(int index, const std::string&, const std::string&, const std::string&) {
    if (onUmengEvent) onUmengEvent(index);
}

void AdHelper::VideoAdCallBack(const std::string& res) {
    LogLine(LogLevel::Info) << "VideoAdCallBack " << res;
    // one answer per video: a repeated report pays nothing
    if (videoAnswered_) {
        LogLine(LogLevel::Warning) << "video result with no video pending, ignored";
        return;
    }
    // Set before the callbacks below, so a video started by one of them can clear it again.
    videoAnswered_ = true;
    auto& l = links();
    bool revive = l.reviveScreenExists && l.reviveScreenExists() && l.reviveWatchAdCallBack;
    if (res == "1") {
        // Result "1" with number 1 pays 100 coins, counts the video and saves before the pop-up;
        // with another number it goes to the revive screen if that exists.
        if (m_videoCon == 1) {
            auto& p = NewPlayerData::Instance();
            p.AddCoin(100);
            p.SetVideoRewardNum(p.GetVideoRewardNum() + 1);
            p.SaveData();
            if (l.townPopUpWarning) l.townPopUpWarning(LanguageData::Instance().GetLanguageById(54));
        } else if (revive) {
            l.reviveWatchAdCallBack(res);
        }
    } else if (m_videoCon == 2 && revive) {
        // Other results are passed on only for number 2; a coin video then pays nothing and shows
        // no message.
        l.reviveWatchAdCallBack(res);
    }
}

void AdHelper::AndroidExit() { engine::AndroidSide::Get().ExitGame(); }

} // namespace tavrin
