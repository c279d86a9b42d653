#pragma once
// Desktop adverts: no advertising network, but the game's own "house adverts"
// shown honestly as such. An interstitial is a panel whose close button appears
// after a short countdown; the rewarded video is a panel with a play bar that
// pays only when the bar has run to its end, and may be closed at any time.
#include <memory>
#include <string>

#include "platform/services/advertising_sdk.h"

namespace engine {

class ServicePanel;
class UnscaledTicker;

struct HouseAdvertOptions {
    float loadSeconds = 0.3f;        // "network" delay before an advert is ready
    float closeAfterSeconds = 3.f;   // interstitial countdown
    float videoSeconds = 5.f;        // rewarded video length
    // A desktop forces no advert between runs: interstitials report "no fill" unless
    // turned on (the preference kInterstitialsPref = 1). Rewarded videos are always
    // offered, since the player asks for them.
    bool interstitials = false;
    static constexpr const char* kInterstitialsPref = "HouseInterstitials";
    // the options with the player's preference applied
    static HouseAdvertOptions FromPrefs();
};

class HouseAdvertSdk : public AdvertisingSdk {
public:
    explicit HouseAdvertSdk(HouseAdvertOptions options = {});
    ~HouseAdvertSdk() override;
    void Initialize(const std::string& appId) override { appId_ = appId; }
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    RewardedVideo& rewardedVideo() override;
    const char* name() const override { return "house adverts"; }
    const std::string& appId() const { return appId_; }
    const HouseAdvertOptions& options() const { return options_; }

    class Video;
    class Interstitial;

private:
    HouseAdvertOptions options_;
    std::string appId_;
    std::unique_ptr<Video> video_;
};

} // namespace engine
