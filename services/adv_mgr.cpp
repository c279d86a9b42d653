/*
 * Loads and shows interstitials and a rewarded video, and passes the SDK's events on to callbacks
 * the caller gave. Start hooks the video and asks for both kinds; an event then lands in its
 * Handle method, which runs the stored callback if there is one. Closing either advert begins
 * loading the next. An interstitial is owned here and made anew for a load, while the video
 * belongs to the SDK and is only borrowed. Showing the video stops game time, and its reward or
 * close event starts it again.
 */
#include "services/adv_mgr.h"

#include <exception>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/main_thread.h"
#include "platform/core/scene.h"
#include "platform/services/advertising_sdk.h"
#include "platform/time/time.h"
#include "services/adv_settings.h"

namespace tavrin {

using engine::LogLevel;
using engine::LogLine;

namespace {
void Run(const ADVMgr::Action& a) {
    if (a) {
        auto copy = a;  // a callback may start a new request that replaces it
        copy();
    }
}
} // namespace

ADVMgr* ADVMgr::Instance() {
    if (!instance) {
        engine::Scene* scene = engine::Scene::Active();
        if (!scene) return nullptr;
        auto& go = scene->CreateObject("ADVMgr");
        go.AddComponent<ADVMgr>();  // Awake stores it
    }
    return instance;
}

void ADVMgr::Awake() {
    instance = this;
    engine::AdvertisingSdk::Get().Initialize(AdvSettings::Get().appId);
}

void ADVMgr::Start() {
    VideoAdvStart();
    RequestInterstitial();
}

ADVMgr::~ADVMgr() {
    // Does nothing if OnDestroy already ran, since that cleared videoHooked_; otherwise the SDK's
    // video would keep handlers that point to a dead object.
    UnhookVideo();
    if (instance == this) instance = nullptr;
}

void ADVMgr::OnDestroy() {
    UnhookVideo();
    DropInterstitial();
    if (instance == this) instance = nullptr;
}

void ADVMgr::DropInterstitial() {
    if (!interstitial) return;
    // Handlers go first, so nothing Destroy reports can come back here about an advert being
    // dropped.
    interstitial->events = {};
    interstitial->Destroy();
    // the SDK may be inside one of this advert's own handlers: let it go next frame
    std::shared_ptr<engine::InterstitialAd> old(interstitial.release());
    engine::MainThread::Post([old] {});
}

void ADVMgr::UnhookVideo() {
    // the video belongs to the SDK it came from; a replaced SDK took it along
    if (videoHooked_ && rewardBasedVideo && engine::AdvertisingSdk::IsSet() &&
        engine::AdvertisingSdk::generation() == videoGeneration_)
        rewardBasedVideo->events = {};
    videoHooked_ = false;
}

void ADVMgr::RequestInterstitial(Action Loaded, Action Failed, Action Show, Action Closed, Action LeavingApp) {
    // A loaded advert is shown at once; otherwise the call only starts a load, and showing takes a
    // later call.
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        return;
    }
    m_Loaded = std::move(Loaded);
    m_Failed = std::move(Failed);
    m_Show = std::move(Show);
    m_Closed = std::move(Closed);
    m_LeavingApp = std::move(LeavingApp);
    DropInterstitial();
    const auto& s = AdvSettings::Get();
    // The first load has its own unit id, and uses it up even if that load fails.
    const std::string& unit = first ? s.firstInterstitialUnitId : s.interstitialUnitId;
    first = false;
    interstitial = engine::AdvertisingSdk::Get().CreateInterstitial(unit);
    auto& ev = interstitial->events;
    ev.loaded = [this] { HandleOnAdLoaded(); };
    ev.failedToLoad = [this](const std::string& m) { HandleOnAdFailedToLoad(m); };
    ev.opening = [this] { HandleOnAdOpened(); };
    ev.closed = [this] { HandleOnAdClosed(); };
    ev.leavingApplication = [this] { HandleOnAdLeavingApplication(); };
    // Comes last, so that handlers and callbacks are in place if the answer arrives during the
    // call.
    interstitial->Load();
}

void ADVMgr::HandleOnAdLoaded() {
    LogLine(LogLevel::Debug) << "interstitial loaded";
    Run(m_Loaded);
}
void ADVMgr::HandleOnAdFailedToLoad(const std::string& message) {
    LogLine(LogLevel::Debug) << "interstitial failed to load: " << message;
    Run(m_Failed);
}
void ADVMgr::HandleOnAdOpened() {
    LogLine(LogLevel::Debug) << "interstitial opened";
    Run(m_Show);
}
void ADVMgr::HandleOnAdLeavingApplication() {
    LogLine(LogLevel::Debug) << "interstitial left the application";
    Run(m_LeavingApp);
}
void ADVMgr::HandleOnAdClosed() {
    LogLine(LogLevel::Debug) << "interstitial closed";
    Run(m_Closed);
    // The closed advert must be gone first: were it still reporting itself loaded, the request
    // would show it again instead of loading.
    DropInterstitial();
    RequestInterstitial();  // preload the next one
}

void ADVMgr::VideoAdvStart() {
    rewardBasedVideo = &engine::AdvertisingSdk::Get().rewardedVideo();
    // Lets UnhookVideo tell whether the borrowed pointer still belongs to the current SDK.
    videoGeneration_ = engine::AdvertisingSdk::generation();
    auto& ev = rewardBasedVideo->events;
    ev.loaded = [this] { HandleRewardBasedVideoLoaded(); };
    ev.failedToLoad = [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); };
    ev.opening = [this] { HandleRewardBasedVideoOpened(); };
    ev.started = [this] { HandleRewardBasedVideoStarted(); };
    ev.rewarded = [this](const std::string& t, double a) { HandleRewardBasedVideoRewarded(t, a); };
    ev.closed = [this] { HandleRewardBasedVideoClosed(); };
    ev.leavingApplication = [this] { HandleRewardBasedVideoLeftApplication(); };
    videoHooked_ = true;
    RequestRewardBasedVideo();
}

void ADVMgr::RequestRewardBasedVideo() {
    // Cleared before the load, as a failure during the call sets it again and must not be lost.
    isVideoFaild = false;
    if (rewardBasedVideo) rewardBasedVideo->Load(AdvSettings::Get().rewardedVideoUnitId);
}

void ADVMgr::ShowVideoAdvs(Action closed, Action getAward, Action showSucd, Action failed) {
    // After a failed load this only asks for a new video and returns before the callbacks are
    // stored.
    if (isVideoFaild) {
        RequestRewardBasedVideo();
        return;
    }
    m_closed = std::move(closed);
    m_getAward = std::move(getAward);
    m_showSucd = std::move(showSucd);
    m_failed = std::move(failed);
    try {
        if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
            rewardBasedVideo->Show();
            // Follows Show, so a show that throws leaves game time running.
            engine::Time::timeScale = 0;
        }
    } catch (const std::exception& e) {
        LogLine(LogLevel::Error) << "rewarded video could not be shown: " << e.what();
    }
}

void ADVMgr::HandleRewardBasedVideoLoaded() { LogLine(LogLevel::Debug) << "rewarded video loaded"; }
void ADVMgr::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    LogLine(LogLevel::Debug) << "rewarded video failed to load: " << message;
    // Set before the callback, so a ShowVideoAdvs call from inside it starts a new load.
    isVideoFaild = true;
    Run(m_failed);
}
void ADVMgr::HandleRewardBasedVideoOpened() {
    LogLine(LogLevel::Debug) << "rewarded video opened";
    Run(m_showSucd);
}
void ADVMgr::HandleRewardBasedVideoStarted() { LogLine(LogLevel::Debug) << "rewarded video started"; }
void ADVMgr::HandleRewardBasedVideoRewarded(const std::string&, double) {
    LogLine(LogLevel::Debug) << "rewarded video rewarded";
    // a reward pays once: the same video cannot pay again through a repeated event
    Action award = std::move(m_getAward);
    // A moved-from function has no promised state, so it is emptied by hand, and before Run, so
    // that an award stored by the callback survives.
    m_getAward = nullptr;
    Run(award);
    engine::Time::timeScale = 1;
}
void ADVMgr::HandleRewardBasedVideoClosed() {
    LogLine(LogLevel::Debug) << "rewarded video closed";
    RequestRewardBasedVideo();
    Action closed = std::move(m_closed);
    m_closed = nullptr;
    m_getAward = nullptr;  // a reward reported after the close is not paid
    Run(closed);
    engine::Time::timeScale = 1;
}
void ADVMgr::HandleRewardBasedVideoLeftApplication() { LogLine(LogLevel::Debug) << "rewarded video left the application"; }

} // namespace tavrin
