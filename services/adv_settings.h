#pragma once
// Account values of the advertising SDK: settings of the build (override them
// with -DTAVRIN_AD_APP_ID=... and friends); the defaults are the house adverts'.
#include <string>

#ifndef TAVRIN_AD_APP_ID
#define TAVRIN_AD_APP_ID "tavrin-house-app"
#endif
#ifndef TAVRIN_AD_FIRST_INTERSTITIAL
#define TAVRIN_AD_FIRST_INTERSTITIAL "tavrin-house-interstitial-launch"
#endif
#ifndef TAVRIN_AD_INTERSTITIAL
#define TAVRIN_AD_INTERSTITIAL "tavrin-house-interstitial"
#endif
#ifndef TAVRIN_AD_REWARDED_VIDEO
#define TAVRIN_AD_REWARDED_VIDEO "tavrin-house-rewarded"
#endif

namespace tavrin {

struct AdvSettings {
    std::string appId = TAVRIN_AD_APP_ID;
    std::string firstInterstitialUnitId = TAVRIN_AD_FIRST_INTERSTITIAL;
    std::string interstitialUnitId = TAVRIN_AD_INTERSTITIAL;
    std::string rewardedVideoUnitId = TAVRIN_AD_REWARDED_VIDEO;
    // the build's values (tests may change them)
    static AdvSettings& Get() {
        static AdvSettings s;
        return s;
    }
};

} // namespace tavrin
