#include "presentation/ui_scene_wiring.h"

#include "platform/core/log.h"
#include "presentation/loading_ui.h"
#include "presentation/ui_scene.h"
#include "foundation/profile_link.h"
#include "runflow/game_guide_ui.h"
#include "runflow/game_main_ui.h"
#include "runflow/game_revive_ui.h"
#include "runflow/game_success_ui.h"
#include "runflow/game_trans_ui.h"
#include "runflow/novice_guide_manager.h"
#include "runflow/run_flow_links.h"
#include "runflow/run_ui_common.h"
#include "runflow/tavrin_scene_manager.h"
#include "runner/run_links.h"
#include "services/ad_helper.h"
#include "services/audio_manger.h"
#include "track/track_links.h"
#include "track/track_world.h"

namespace tavrin {

namespace {
constexpr const char* kScene = "UIScene";
} // namespace

void WireUIScene(const UISceneOptions& options) {
    auto& l = RunLinks::Get();
    l.playSound = [](const std::string& n, float v) { PlayUISound(n, v); };
    l.playMusic = [](const std::string& n, float v) {
        if (auto* a = AudioManger::Instance) a->PlayMusic(n, v);
    };
    l.mainUIInit = [] {
        if (auto* h = GameMainUI::Instance) h->Init();
    };
    l.mainUISetCoinNum = [](float v) {
        if (auto* h = GameMainUI::Instance) h->SetCoinNum(v);
    };
    l.mainUISetScoreNum = [](float v) {
        if (auto* h = GameMainUI::Instance) h->SetScoreNum(v);
    };
    l.mainUIStartUsePropTime = [](int t) {
        if (auto* h = GameMainUI::Instance) h->StartUsePropTime(t);
    };
    l.mainUIStopBroleProp = [] {
        if (auto* h = GameMainUI::Instance) h->StopBroleProp();
    };
    l.mainUIResetPropsImgPos = [] {
        if (auto* h = GameMainUI::Instance) h->ResetPropsImgPos();
    };
    l.mainUISetScoreFactor = [] {
        if (auto* h = GameMainUI::Instance) h->SetScoreFactor();
    };
    l.mainUIRemoveAllPropEffect = [] {
        if (auto* h = GameMainUI::Instance) h->RemoveAllPropEffect();
    };
    l.successUIShow = [](bool best) {
        if (auto* s = GameSuccessUI::Instance) s->Show(best);
    };
    l.reviveUIShow = [] {
        if (auto* r = GameReviveUI::Instance) r->Show();
    };
    l.reviveUIHide = [] {
        if (auto* r = GameReviveUI::Instance) r->Hide();
    };
    l.transUIShow = [] {
        if (auto* t = GameTransUI::Instance) t->Show();
    };
    l.transUIHide = [] {
        if (auto* t = GameTransUI::Instance) t->Hide();
    };
    l.guideInShow = [] { return NoviceGuideManager::Instance && NoviceGuideManager::Instance->GuideInShow(); };
    l.guideTouchMove = [](int dir) {
        if (auto* g = GameGuideUI::Instance) g->GuideTouchMove(dir);
    };
    auto& t = TrackLinks::Get();
    t.inRunGuide = [] { return NoviceGuideManager::InRunGuide(); };
    t.showBaiPing = [] {
        if (auto* h = GameMainUI::Instance) h->ShowBaiPing();
    };
    t.updateBoxShow = [] {
        if (auto* h = GameMainUI::Instance) h->UpdateBoxShow();
    };
    t.showMissionReward = [](int coins) {
        if (auto* h = GameMainUI::Instance) h->ShowMissionReward(coins);
    };
    auto& a = AdHelper::links();
    a.townMainPanelFront = [] {
        auto* sm = TavrinSceneManager::Instance;
        return sm && sm->UIScenObj && sm->UIScenObj->activeSelf();
    };
    a.reviveScreenExists = [] { return GameReviveUI::Instance != nullptr; };
    a.reviveWatchAdCallBack = [](const std::string& res) {
        if (auto* r = GameReviveUI::Instance) r->WatchAdCallBack(res);
    };
    // the road and the items; without the track the runner lays its straight test road
    if (options.track) TrackWorld::InstallLinks();
}

int ReportUIScene() {
    int missing = 0;
    // parts that are not built yet: said on a debug line, anything else missing is a warning
    missing += RunLinks::Get().ReportMissing(kScene, {"addDailyNums", "mainUISetPause", "changeSubjectLight",
                                                      "placeWeather", "runEvent", "pickupEvent"});
    missing += TrackLinks::Get().ReportMissing(kScene, {"noiseFogOff", "stopRain"});
    missing += RunFlowLinks::Get().ReportMissing(
        kScene, {"dailyMissionExists", "dailyMissionRemaining", "dailyNumsByType", "getUnlockSubject", "setTaskHint",
                 "setShopLastUI", "persistentDataExists", "setOpenBox", "setOpenBuild", "checkShowYuLu",
                 "scoreUpgradeHint"});
    missing += AdHelper::links().ReportMissing(kScene, {"townPopUpWarning"});
    missing += ProfileLink::Get().ReportMissing(kScene);
    return missing;
}

} // namespace tavrin
