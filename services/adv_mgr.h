#pragma once
// Drives the advertising SDK: keeps one interstitial and one rewarded video
// loaded, shows them on request and reports through the caller's callbacks.
// The game's clock stands while a video plays.
#include <functional>
#include <memory>

#include "platform/core/behaviour.h"

namespace engine {
class InterstitialAd;
class RewardedVideo;
} // namespace engine

namespace tavrin {

class ADVMgr : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    static inline ADVMgr* instance = nullptr;
    // Made on an object "ADVMgr" of the active scene when there is none.
    static ADVMgr* Instance();
    // whether the next interstitial request is the first of the process
    static inline bool first = true;

    Action m_Loaded, m_Failed, m_Show, m_Closed, m_LeavingApp;
    std::unique_ptr<engine::InterstitialAd> interstitial;
    float intalTimeScale = 1;
    bool isVideoFaild = false;
    engine::RewardedVideo* rewardBasedVideo = nullptr;
    Action m_closed, m_getAward, m_failed, m_showSucd;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    ~ADVMgr() override;

    void RequestInterstitial(Action Loaded = {}, Action Failed = {}, Action Show = {}, Action Closed = {},
                             Action LeavingApp = {});
    void ShowVideoAdvs(Action closed, Action getAward, Action showSucd, Action failed);
    void VideoAdvStart();
    void RequestRewardBasedVideo();

    // SDK events
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const std::string& type, double amount);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

private:
    void DropInterstitial();
    void UnhookVideo();
    bool videoHooked_ = false;
    unsigned videoGeneration_ = 0;  // of the SDK rewardBasedVideo came from
};

} // namespace tavrin
