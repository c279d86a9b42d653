/*
 * Fills shared tables of callbacks so that the run, the track, the town, the rewards, the
 * character window and the ad helper can reach windows they do not include. WireUIScene assigns
 * the run, flow and ad hooks itself and then calls the four Wire helpers for the town side. The
 * hooks look up their target through its Instance pointer when they are called, not when they are
 * assigned, so wiring can come before the windows exist and a call without a window does nothing
 * or returns a fallback. ReportUIScene counts the slots still empty, so it belongs after
 * WireUIScene.
 */
#include "presentation/ui_scene_wiring.h"

#include <cctype>

#include "platform/core/log.h"
#include "presentation/loading_ui.h"
#include "presentation/quality_settings.h"
#include "presentation/ui_scene.h"
#include "characters/character_links.h"
#include "characters/choose_charcter_controller.h"
#include "characters/role_pre_and_next.h"
#include "characters/shop_controller.h"
#include "characters/suit_change.h"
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
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "rewards/daily_mission_ui.h"
#include "rewards/gift_pop_up_manager.h"
#include "rewards/reward_links.h"
#include "rewards/rewards_scene.h"
#include "rewards/tb_window_controller.h"
#include "services/ad_helper.h"
#include "services/audio_manger.h"
#include "services/setting_window.h"
#include "runner/run_trace.h"
#include "platform/time/time.h"
#include "presentation/noise_height_fog.h"
#include "presentation/weather_manager.h"
#include "platform/render/particle_system.h"
#include "track/track_links.h"
#include "track/track_world.h"
#include "town/persistent_data.h"
#include "town/slg_controller.h"
#include "town/slg_guide_ui.h"
#include "town/slg_role_controller.h"
#include "town/slg_warning_controller.h"
#include "town/task_controller.h"
#include "town/town_links.h"

namespace tavrin {

namespace {
// Label handed to the ReportMissing calls, so a report about an empty slot can be tied to this
// scene.
constexpr const char* kScene = "UIScene";

// The treasure boxes and the daily missions: the town's buttons open their windows, the
// windows report through the town's warning panel, the run feeds the mission counters.
void WireRewards() {
    // Runs before the assignments below, so where both fill the same slot the one written here
    // wins.
    InstallRewardRunLinks();
    auto& t = TownLinks::Get();
    t.treasureBoxWindowShow = [] {
        if (auto* w = TBWindowController::Instance) w->Show();
    };
    t.treasureBoxWindowHide = [] {
        if (auto* w = TBWindowController::Instance) w->Hide();
    };
    // With no window built the && stops early and answers false, so callers see "not shown" rather
    // than an error.
    t.treasureBoxWindowShown = [] { return TBWindowController::Instance && TBWindowController::Instance->shown(); };
    // Needs both the window and its text field; if either is null the number is dropped, not kept
    // for a window built later.
    t.treasureBoxWindowSetNeedNum = [](const std::string& n) {
        if (auto* w = TBWindowController::Instance; w && w->needNumText) w->needNumText->text = n;
    };
    t.treasureBoxGuideOpenBigBox = [] {
        if (auto* w = TBWindowController::Instance) w->GuideOpenBigBox();
    };
    t.treasureBoxWindowClose = [] {
        if (auto* w = TBWindowController::Instance) w->CloseTBWindow();
    };
    t.dailyMissionWindowShow = [] {
        if (auto* d = DailyMissionUI::Instance) d->Show();
    };
    t.dailyMissionWindowHide = [] {
        if (auto* d = DailyMissionUI::Instance) d->Hide();
    };
    t.dailyMissionWindowShown = [] { return DailyMissionUI::Instance && DailyMissionUI::Instance->shown(); };
    auto& r = RewardLinks::Get();
    // Maps the reward side's own warning kinds onto the town panel's types, which keeps the
    // rewards code free of the town's enum. goAndGet is used for Obtain alone. If there is no
    // warning controller the request ends here and goAndGet is not called.
    r.openWarning = [](RewardWarning kind, int textId, std::function<void()> goAndGet) {
        auto* w = SLGWarningController::instance;
        if (!w) return;
        // Words, CallBack and Obtain map one to one; whatever other kind arrives falls through to
        // PopUp, so a newly added RewardWarning value shows as a pop-up until it gets a branch
        // here.
        WarningType type = kind == RewardWarning::Words      ? WarningType::Words
                           : kind == RewardWarning::CallBack ? WarningType::CallBack
                           : kind == RewardWarning::Obtain   ? WarningType::obtain
                                                             : WarningType::PopUp;
        w->OpenWarningPanel(type, textId);
        if (kind != RewardWarning::Obtain) return;
        w->monyeLessType = 3;  // daibi for a treasure box
        // An empty std::function throws when called, so the listener is added only if goAndGet
        // holds something. A click runs goAndGet first and clears the button afterwards, because
        // the clear covers this listener too and the next shortage must start without the old
        // action.
        if (goAndGet && w->ObtainButton)
            w->ObtainButton->onClick.AddListener([w, goAndGet] {
                goAndGet();
                w->ObtainButton->onClick.RemoveAllListeners();
            });
    };
    // showUI is the town's record of which panel is in front. townMainPanelFront compares it with
    // "Main", so a window that writes its own name here must have "Main" written back on closing,
    // or the back key will not count the town as being in front.
    r.setFrontPanel = [](const std::string& panel) {
        if (auto* c = SLGController::Instance) c->showUI = panel;
    };
    r.showCurrencyBar = [](bool shown) {
        if (auto* c = SLGController::Instance) SetShown(c->CommonUp, shown);
    };
    r.showJewelBar = [](bool shown) {
        if (auto* c = SLGController::Instance) SetShown(c->GemUp, shown);
    };
    r.openTreasureShop = [] {
        if (auto* c = SLGController::Instance) c->Button_TBShop();
    };
    // Goes through the town's link, which WireCharacters fills only after this helper has run.
    // That works because the slot is read at the moment of the call; copying its value here would
    // capture it too early.
    r.openCharacterWindow = [] { CallLink(TownLinks::Get().characterWindowShow); };
    r.hideCharacterWindow = [] { CallLink(TownLinks::Get().characterWindowHide); };
    r.openTaskWindow = [] {
        if (auto* c = SLGController::Instance) c->Button_OpenTaskWindow();
    };
    r.showGuideStep = [](int step) {
        if (auto* g = SLGGuideUI::Instance) g->Show(step);
    };
}
// The shop: the town's shop button and the windows that detour through it open it, the
// shop reports through the town's warning panel and returns to the window it came from.
void WireShop() {
    auto& t = TownLinks::Get();
    t.shopShow = [] {
        if (auto* s = ShopController::Instance) s->Show();
    };
    t.shopSetLastUITag = [](const std::string& tag) {
        if (auto* s = ShopController::Instance) s->SetLastUITag(tag);
    };
    t.shopSetLastUI = [](const std::string& v) {
        if (auto* s = ShopController::Instance) s->SetLastUI(v);
    };
    auto& c = CharacterLinks::Get();
    // A ShopWarning other than Words becomes a PopUp. The sign of textId picks the overload: 0 or
    // more opens the panel by id and ignores text, while a negative id such as -1 opens it with
    // the given string.
    c.openWarning = [](ShopWarning kind, int textId, const std::string& text) {
        auto* w = SLGWarningController::instance;
        if (!w) return;
        const WarningType type = kind == ShopWarning::Words ? WarningType::Words : WarningType::PopUp;
        if (textId >= 0) w->OpenWarningPanel(type, textId);
        else w->OpenWarningPanel(type, text);
    };
    c.setFrontPanel = [](const std::string& panel) {
        if (auto* s = SLGController::Instance) s->showUI = panel;
    };
    c.showCurrencyBar = [](bool shown) {
        if (auto* s = SLGController::Instance) SetShown(s->CommonUp, shown);
    };
    c.showJewelBar = [](bool shown) {
        if (auto* s = SLGController::Instance) SetShown(s->GemUp, shown);
    };
    c.openDailyTask = [] {
        if (auto* s = SLGController::Instance) s->Button_OpenDailyTask();
    };
    c.openTBWindow = [] {
        if (auto* s = SLGController::Instance) s->Button_OpenTBWindow();
    };
    // Takes the town controller's button path, unlike the RewardLinks hook of the same name, which
    // calls the window's Show through the town link. Changes to the button handler therefore
    // affect the shop's route only.
    c.openCharacterWindow = [] {
        if (auto* s = SLGController::Instance) s->Button_OpenChangeCharacterWindow();
    };
    c.openTaskWindow = [] {
        if (auto* s = SLGController::Instance) s->Button_OpenTaskWindow();
    };
    // Empties the confirm button's whole listener list, including listeners added by other
    // windows, so call it before adding a new action and not after.
    c.clearConfirmListeners = [] {
        if (auto* w = SLGWarningController::instance; w && w->confirmButton) w->confirmButton->onClick.RemoveAllListeners();
    };
    auto& r = RewardLinks::Get();
    // An empty string stands both for "no shop built" and for a marker that was cleared by
    // clearShopLastUI; callers cannot tell the two apart.
    r.shopLastUI = [] { return ShopController::Instance ? ShopController::Instance->m_lasUI : std::string(); };
    r.clearShopLastUI = [] {
        if (auto* s = ShopController::Instance) s->m_lasUI.clear();
    };
    r.refreshShopGiftButtons = [] {
        if (auto* s = ShopController::Instance) s->SetGiftButtonsShow();
    };
    r.buyGiftPack = [](int gid) {
        if (auto* s = ShopController::Instance) s->ClickBuyGiftButton(gid);
    };
    // GiftPayId is static, so an id comes back even without a shop. The second argument is true
    // only when a shop exists and holidayLeftDay is at least 0: 0 days left still counts as
    // holiday, -1 does not, and a missing shop is treated as no holiday.
    r.giftPackPayId = [](int gid) {
        auto* s = ShopController::Instance;
        return ShopController::GiftPayId(gid, s && s->holidayLeftDay >= 0);
    };
    // the town's character button asks for a gift offer
    t.giftPopUpRandomGift = [](int condition) {
        if (auto* g = GiftPopUpManager::Instance) g->GiftPopUpRandomGift(condition);
    };
}
// The weather anchor follows the hero; the bend change clears fog and rain; the theme
// change swaps the lights.
void WireWeather() {
    auto& l = RunLinks::Get();
    l.placeWeather = [](float x, float y, float z) {
        if (auto* w = WeatherManager::Instance) w->transform().set_position(engine::Vec3(x, y, z));
    };
    l.changeSubjectLight = [] {
        if (auto* c = LightsController::Instance) c->ChangeSunjectLight();
    };
    auto& t = TrackLinks::Get();
    // Disables the fog component itself and leaves its object active, so anything else on that
    // object keeps running.
    t.noiseFogOff = [] {
        if (auto* w = WeatherManager::Instance; w && w->noiseFog) w->noiseFog->set_enabled(false);
    };
    t.stopRain = [] {
        if (auto* w = WeatherManager::Instance; w && w->rainParticle) w->rainParticle->Stop();
    };
}
// The character window: the town's character button opens it, the window reports through
// the town's warning panel and bars, the town hero's suit changer holds the shown character.
void WireCharacters() {
    auto& t = TownLinks::Get();
    t.characterWindowShow = [] {
        if (auto* w = ChooseCharcterController::Instance) w->Show();
    };
    t.characterWindowHide = [] {
        if (auto* w = ChooseCharcterController::Instance) w->Hide();
    };
    t.characterWindowShown = [] { return ChooseCharcterController::Instance && ChooseCharcterController::Instance->shown(); };
    t.characterWindowInitRoles = [] {
        if (auto* r = RolePreAndNext::instance) r->Init();
    };
    t.characterAbility1Upgrate = [] {
        if (auto* w = ChooseCharcterController::Instance) w->Button_Ability1Upgrate();
    };
    // Applies to the town hero only, and needs both the town controller and its suit changer;
    // otherwise the id is dropped and not applied later.
    t.setSuit = [](int id) {
        if (auto* s = SLGController::Instance; s && s->catSuitChange) s->catSuitChange->SetSuit(id);
    };
    auto& c = CharacterLinks::Get();
    c.showPlayerButton = [](bool shown) {
        if (auto* s = SLGController::Instance) SetShown(s->PlayerButton, shown);
    };
    c.rolePlayRandomShow = [] {
        if (auto* r = SLGRoleController::instance) r->PlayRandomShow();
    };
    // Hides or restores the town's menus around the character window. The two directions differ:
    // hiding turns the settings button off directly, while showing leaves it to
    // RefreshWindowButtons, so the town's own rules decide which window buttons return.
    c.showTownMenus = [](bool shown) {
        auto* s = SLGController::Instance;
        if (!s) return;
        SetShown(s->ScoreUp, shown);
        SetShown(s->Downs, shown);
        if (shown) s->RefreshWindowButtons();
        else SetShown(s->settingButton, false);
        // Looked up by name because the controller's other menu fields do not cover it here;
        // renaming the "ClickAdBtn" object would silently leave it out of the hide and show.
        if (auto* ad = s->transform().Find("ClickAdBtn")) SetShown(&ad->gameObject(), shown);
    };
    // Opens the shortage panel with the shop as its way out. The button's action is attached
    // before the panel opens, so the panel is never open without it.
    c.openObtain = [](const std::string& text) {
        auto* w = SLGWarningController::instance;
        if (!w) return;
        // the construction step's coin and jewel hints are not this shortage's
        if (auto* tc = TaskController::Instance) {
            SetShown(tc->coins, false);
            SetShown(tc->Jewels, false);
        }
        if (engine::ui::Button* obtain = w->ObtainButton) {
            // The click opens the shop and then clears the button. Clearing comes last because it
            // also removes this listener, and it keeps the action from firing again at the next
            // shortage.
            obtain->onClick.AddListener([obtain] {
                if (auto* s = SLGController::Instance) s->Button_OpenShopWindowInMain();
                obtain->onClick.RemoveAllListeners();
            });
        }
        w->OpenWarningPanel(WarningType::obtain, text, nullptr, 41);
    };
}
} // namespace

// Of the options only track is read here. Calling this again replaces the callbacks assigned here
// instead of adding to them, since the slots are plain assignments.
void WireUIScene(const UISceneOptions& options) {
    // The reference matters: assignments have to land in the shared table, and a plain auto would
    // fill a local copy that is lost on return.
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
    // Asks a static function, so it needs no Instance check, unlike guideInShow above.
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
    auto& r = RunFlowLinks::Get();
    // TaskController: the current group (worked out from the levels when the window is not built)
    r.getUnlockSubject = [] {
        if (auto* tc = TaskController::Instance) return tc->GetUnlockSubject();
        return TaskController::GroupFromLevels();
    };
    // SetActive is called only when the state would change, so a caller may repeat the same value
    // every frame without switching the hint object again.
    r.setTaskHint = [](bool show) {
        auto* tc = TaskController::Instance;
        if (tc && tc->XianShi && tc->XianShi->activeSelf() != show) tc->XianShi->SetActive(show);
    };
    // ShopController, through the town's shop window link
    r.setShopLastUI = [](const std::string& v) {
        CallLink(TownLinks::Get().shopSetLastUI, v);
    };
    // PersistentData
    r.persistentDataExists = [] { return PersistentData::Instance != nullptr; };
    // Sets a flag on the persistent object for the town to find; without that object the request
    // is lost, which persistentDataExists lets callers check first.
    r.setOpenBox = [] {
        if (auto* p = PersistentData::Instance) p->openBox = true;
    };
    r.setOpenBuild = [] {
        if (auto* p = PersistentData::Instance) p->openBuild = true;
    };
    auto& a = AdHelper::links();
    // SLGController: the back key quits only from the town's main panel
    a.townMainPanelFront = [] {
        auto* sm = TavrinSceneManager::Instance;
        auto* c = SLGController::Instance;
        return sm && sm->UIScenObj && sm->UIScenObj->activeSelf() && (!c || c->showUI == "Main");
    };
    // SLGWarningController
    a.townPopUpWarning = [](const std::string& text) {
        if (auto* w = SLGWarningController::instance) w->OpenWarningPanel(WarningType::PopUp, text);
    };
    a.reviveScreenExists = [] { return GameReviveUI::Instance != nullptr; };
    a.reviveWatchAdCallBack = [](const std::string& res) {
        if (auto* r = GameReviveUI::Instance) r->WatchAdCallBack(res);
    };
    a.townFrontPanel = [](const std::string& panel) {
        if (auto* c = SLGController::Instance) c->showUI = panel;
    };
    a.settingChanged = [](const std::string& name, int value) {
        // The check comes first so that no string is built when tracing is off. A setting "music"
        // changed to 0 on frame 120 gives
        // {"event":"setting","frame":120,"name":"music","value":0}.
        if (RunTrace::installed())
            RunTrace::Emit("{\"event\":\"setting\",\"frame\":" + std::to_string(engine::Time::frameCount) +
                           ",\"name\":\"" + name + "\",\"value\":" + std::to_string(value) + "}");
    };
    a.payAnswered = [](int payId, const std::string& result, int transaction, bool stale) {
        RunTrace::EmitPay(payId, result, transaction, stale);
    };
    a.applyHighQuality = [](bool on) {
        if (on) {
            std::string os = QualitySettings::OperatingSystem();
            // Lowercased because the search below is case-sensitive: "Android OS 6.0.1" becomes
            // "android os 6.0.1" and matches. The cast to unsigned char is required, as
            // std::tolower is undefined for negative char values.
            for (auto& c : os) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            engine::LogLine(engine::LogLevel::Debug) << "operating system: " << os;
            // Only a warning is logged; high quality is still switched on below.
            if (os.find("android os 6.0") != std::string::npos)
                engine::LogLine(engine::LogLevel::Warning) << "high quality on android os 6.0";
        }
        // the engine's level stays 1 whatever the switch; the switch decides the looks
        QualitySettings::SetQualityLevel(1, true);
        QualitySettings::SetHighQuality(on);
    };
    a.shopWindowMarker = [] { return ShopController::Instance ? ShopController::Instance->m_lasUI : std::string(); };
    a.quoteShown = [](int quote) {
        if (RunTrace::installed())
            RunTrace::Emit("{\"event\":\"quote\",\"frame\":" + std::to_string(engine::Time::frameCount) +
                           ",\"id\":" + std::to_string(quote) + "}");
    };
    RunFlowLinks::Get().checkShowYuLu = [] {
        if (auto* w = SettingWindow::Instance) w->CheckShowYuLu();
    };
    // the settings window behind the town's settings button
    auto& town = TownLinks::Get();
    town.settingWindowInit = [] {
        engine::LogLine(engine::LogLevel::Debug) << "settings: operating system " << QualitySettings::OperatingSystem();
        if (auto* w = SettingWindow::Instance) w->Init();
    };
    town.settingWindowShow = [] {
        if (auto* w = SettingWindow::Instance) w->Show();
    };
    // The slots assigned in these four helpers do not overlap, so a new hook should go into just
    // one of them; a second assignment would silently replace the first.
    WireRewards();
    WireShop();
    WireCharacters();
    WireWeather();
    // the road and the items; without the track the runner lays its straight test road
    if (options.track) TrackWorld::InstallLinks();
}

// Adds up what the tables report and returns the sum. The names in braces are slots left empty on
// purpose; once one is wired, take it off its list so that losing it later is reported as a
// warning.
int ReportUIScene() {
    int missing = 0;
    // parts that are not built yet: said on a debug line, anything else missing is a warning
    missing += RunLinks::Get().ReportMissing(kScene, {"mainUISetPause", "runEvent", "pickupEvent"});
    missing += TrackLinks::Get().ReportMissing(kScene);
    missing += RunFlowLinks::Get().ReportMissing(
        kScene, {"scoreUpgradeHint"});
    missing += AdHelper::links().ReportMissing(kScene);
    // the windows other folders build
    missing += TownLinks::Get().ReportMissing(kScene);
    // ProfileLink is the one table checked here that WireUIScene does not assign itself, so a gap
    // reported for it has to be traced to whoever installs the profile.
    missing += ProfileLink::Get().ReportMissing(kScene);
    missing += CharacterLinks::Get().ReportMissing(kScene);
    missing += RewardLinks::Get().ReportMissing(kScene);
    return missing;
}

} // namespace tavrin
