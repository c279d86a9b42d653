#pragma once
// The game's bridge to its Android side for adverts and analytics: show and
// event hooks every screen calls with a fixed number, the Android side's video
// result, saving when the application goes to the background, and quitting on
// the back key in the town.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/link.h"

namespace tavrin {

class AdHelper : public engine::Behaviour {
public:
    static inline AdHelper* Instance = nullptr;
    static inline const char* m_packageName = "com.csharp.message.MUtils";
    static inline const char* m_getObjFunname = "getInstance";

    std::vector<int> interstitialAdOddList;

    // The services' upward needs (the pattern: runner/run_links.h), installed by the
    // scene's wiring file; an empty link is skipped.
    struct Links : engine::LinkTable {
        Links() : LinkTable("AdHelper::Links") {}
        // town: the town shows its main panel (until the town: the main scene's town root is active)
        engine::Link<bool()> townMainPanelFront{this, "townMainPanelFront"};
        // town: the town's pop-up warning (not built yet)
        engine::Link<void(const std::string&)> townPopUpWarning{this, "townPopUpWarning"};
        // runflow: GameReviveUI exists, and its answer to a rewarded video
        engine::Link<bool()> reviveScreenExists{this, "reviveScreenExists"};
        engine::Link<void(const std::string&)> reviveWatchAdCallBack{this, "reviveWatchAdCallBack"};
        // town: SLGController.showUI, set by the settings window ("Setting", "Main")
        engine::Link<void(const std::string&)> townFrontPanel{this, "townFrontPanel"};
        // presentation: the trace's setting event, for every change of a setting
        engine::Link<void(const std::string& name, int value)> settingChanged{this, "settingChanged"};
        // presentation: the trace's pay event, for every answer of the store (PayManager),
        // `stale` when it answers a request that is no longer the current one
        engine::Link<void(int payId, const std::string& result, int transaction, bool stale)> payAnswered{
            this, "payAnswered"};
        // presentation: QualitySettings.SetHighQuality, the high-quality switch deciding what is drawn
        engine::Link<void(bool on)> applyHighQuality{this, "applyHighQuality"};
        // characters: ShopController.m_lasUI, the window marker (empty: no window of the town open)
        engine::Link<std::string()> shopWindowMarker{this, "shopWindowMarker"};
        // presentation: the trace's quote event, for each cat quote the town shows
        engine::Link<void(int quote)> quoteShown{this, "quoteShown"};
    };
    static Links& links();

    // Observers of the hooks (developer tools, tests); the hooks themselves do nothing more.
    static inline std::function<void(int index)> onUmengEvent;
    static inline std::function<void(int condition)> onInterstitialAd;

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    void ShowInterstitialAd(int condition);
    void InterstitialCallback(const std::string& res);
    void ShowVideoAd(int condition);
    void SendUmengEvent(int index, const std::string& ext0 = "", const std::string& ext1 = "",
                        const std::string& ext2 = "");
    void VideoAdCallBack(const std::string& res);
    void AndroidExit();

    int videoCon() const { return m_videoCon; }

private:
    int m_videoCon = 1;
    bool videoAnswered_ = false;
};

} // namespace tavrin
