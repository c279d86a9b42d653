#pragma once
// Services driven by test code: every request is recorded, and the test says
// when (and whether) an advert loads, how a video ends and what a payment answers.
#include <memory>
#include <string>
#include <vector>

#include "platform/services/advertising_sdk.h"
#include "platform/services/android_side.h"

namespace engine {

class ScriptedAdvertisingSdk : public AdvertisingSdk {
public:
    class Interstitial;
    class Video;

    ScriptedAdvertisingSdk();
    ~ScriptedAdvertisingSdk() override;
    void Initialize(const std::string& appId) override { initializedAppId = appId; }
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    RewardedVideo& rewardedVideo() override;
    const char* name() const override { return "scripted adverts"; }

    // what the game asked for
    std::string initializedAppId;
    std::vector<std::string> interstitialUnits;  // one per interstitial made
    std::vector<std::string> videoLoads;         // unit id of each video load
    int interstitialShows = 0;
    int videoShows = 0;

    // what the network does; loads answer at once unless held
    bool holdLoads = false;          // loads stay pending until Finish*Load
    bool failLoads = false;          // loads fail
    void FinishInterstitialLoad(bool ok);
    void FinishVideoLoad(bool ok);
    // the current interstitial (the last made and not destroyed), or null
    Interstitial* current() const { return current_; }
    void CloseInterstitial();
    // a showing video: watched to the end (rewarded, then closed) or closed early
    void WatchVideoToEnd();
    void CloseVideoEarly();
    bool videoShowing() const;
    bool videoLoaded() const;

private:
    friend class Interstitial;
    Interstitial* current_ = nullptr;
    std::vector<Interstitial*> live_;  // adverts made and not yet freed
    std::unique_ptr<Video> video_;
};

class ScriptedAndroidSide : public AndroidSide {
public:
    struct PayCall {
        std::string receiver, method;
        int payId;
        int transaction;
    };
    void Pay(const std::string& receiverObject, const std::string& callbackMethod, int payId, int transaction) override {
        pays.push_back({receiverObject, callbackMethod, payId, transaction});
    }
    void ExitGame() override { ++exits; }
    const char* name() const override { return "scripted Android side"; }

    std::vector<PayCall> pays;
    int exits = 0;
    // the answer to the last payment (any text, any number of times)
    void Reply(const std::string& text);
    // an answer to an earlier payment (index into `pays`), e.g. one arriving late
    void ReplyTo(size_t index, const std::string& text);
    // a message whose text is exactly `text` (a store that names no request, or junk)
    void ReplyRaw(const std::string& text);
    void SendPolicy(const std::string& text) { Deliver("PayManager", "PayPolicyFromAndroid", text); }
    void SendVideoResult(const std::string& text) { Deliver("AdHelper", "VideoAdCallBack", text); }
};

} // namespace engine
