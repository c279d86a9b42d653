/*
 * Runs the town screen: restores the saved buildings, keeps counters and badges in step with the
 * profile, turns taps and holds on the map into building actions, and opens windows. OnEnable
 * subscribes to profile and gesture events, and OnDisable must remove the same handles. A
 * construction runs two timed routines side by side: ChangeLook swaps the building's objects and
 * EndBuild closes the presentation. Meanwhile constructing_ is true, which hides the hint badges
 * and makes several buttons do nothing.
 */
#include "town/slg_controller.h"

#include <algorithm>
#include <cmath>

#include "foundation/character_data.h"
#include "foundation/convert_tool.h"
#include "foundation/task_data.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/finger.h"
#include "platform/input/gestures.h"
#include "platform/input/scripted_input.h"
#include "platform/app/screen.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "runflow/game_revive_ui.h"
#include "runflow/run_ui_common.h"
#include "runflow/tavrin_scene_manager.h"
#include "services/ad_helper.h"
#include "town/anim_object_show.h"
#include "town/base_slg_building.h"
#include "town/persistent_data.h"
#include "town/slg_camera_zoom.h"
#include "town/slg_guide_ui.h"
#include "town/slg_role_controller.h"
#include "town/slg_scene_camera_controller.h"
#include "town/slg_warning_controller.h"
#include "town/task_controller.h"
#include "town/town_links.h"
#include "town/town_trace.h"

namespace tavrin {

using engine::CallLink;
using engine::LogLevel;
using engine::LogLine;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kBuildings = 12;

TownLinks& links() { return TownLinks::Get(); }

void SetShopTags(const std::string& tag, const std::string& last) {
    CallLink(links().shopSetLastUITag, tag);
    CallLink(links().shopSetLastUI, last);
}
// Changes the tag alone; the last UI stored by SetShopTags keeps its value.
void SetShopTag(const std::string& tag) { CallLink(links().shopSetLastUITag, tag); }

// The saved levels as a list of twelve, each 0..4; false when the stored list was not that.
bool ReadLevels(std::vector<int>& levels, std::string& problem) {
    // Filled before anything can fail, so the caller has twelve usable levels even when this
    // returns false.
    levels.assign(kBuildings, 0);
    NewPlayerData::IntList stored;
    try {
        stored = NewPlayerData::Instance().GetBuildLeve();
    } catch (const std::exception& e) {
        problem = std::string("is not a list of numbers (") + e.what() + ")";
        return false;
    }
    if (!stored) {
        problem = "is empty";
        return false;
    }
    bool ok = true;
    // A wrong length is reported, but the entries that exist are still used: a stored list of 2
    // and 1 gives 2, 1 and ten zeros.
    if (stored->size() < static_cast<size_t>(kBuildings)) {
        problem = "has " + std::to_string(stored->size()) + " entries for 12 buildings";
        ok = false;
    } else if (stored->size() > static_cast<size_t>(kBuildings)) {
        problem = "has " + std::to_string(stored->size()) + " entries for 12 buildings (the rest is ignored)";
        ok = false;
    }
    for (size_t i = 0; i < stored->size() && i < levels.size(); ++i) {
        int v = (*stored)[i];
        if (v < 0 || v > 4) {
            // Only the first problem found is described; a wrong length goes before a wrong level.
            if (ok) problem = "holds level " + std::to_string(v) + " for building " + std::to_string(i + 1);
            ok = false;
        }
        // A stored 7 becomes 4 and a stored -1 becomes 0.
        levels[i] = std::clamp(v, 0, 4);
    }
    return ok;
}

} // namespace

void SLGController::Awake() { Instance = this; }

void SLGController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The score has to match exactly: 25 unlocks a character, while 24 and 26 return false and leave
// both outputs untouched.
bool SLGController::UnlockFor(int score, int& character, int& textId) {
    switch (score) {
    case 25: character = 1002, textId = 28; return true;
    case 37: character = 1003, textId = 29; return true;
    case 49: character = 1005, textId = 30; return true;
    default: return false;
    }
}

void SLGController::Start() {
    auto& p = NewPlayerData::Instance();
    // 1. every building in the look of its saved level
    std::vector<int> levels;
    std::string problem;
    bool clean = ReadLevels(levels, problem);
    NewPlayerData::IntList stored;
    try {
        stored = p.GetBuildLeve();
    } catch (const std::exception&) {
    }
    // Without a readable list this is 0, and the buildings keep the look they have in the scene.
    size_t apply = stored ? std::min(stored->size(), shows.size()) : 0;
    for (size_t i = 0; i < apply; ++i) {
        if (!shows[i]) continue;
        shows[i]->ExecuteIndex((*stored)[i]);
        // the scene's own look is level 0; the others are changes the trace tells
        if (levels[i] != 0) TownTrace::Look(static_cast<int>(i) + 1, levels[i]);
    }
    if (!clean) {
        // the rest of the town reads the levels too: keep them to twelve levels of 0..4
        LogLine(LogLevel::Warning) << "town: the saved building levels " << problem << "; the town uses "
                                   << ConvertTool::AnyTypeListToString(levels, ";");
        p.SetBuildLevelStr(ConvertTool::AnyTypeListToString(levels, ";"));
    }
    // 2. the camera over the building of the current day
    int day = std::clamp(p.GetCurrentDay(), 1, static_cast<int>(std::max<size_t>(shows.size(), 1)));
    // Days count from 1 and shows from 0. With twelve buildings day 15 is treated as 12; with no
    // buildings the day is 1 and the size test fails, so the camera stays.
    if (MainCamere && day <= static_cast<int>(shows.size()) && shows[static_cast<size_t>(day - 1)] &&
        shows[static_cast<size_t>(day - 1)]->tempNavPoint) {
        Vec3 nav = shows[static_cast<size_t>(day - 1)]->tempNavPoint->position();
        auto& t = MainCamere->transform();
        // Only x and y follow the building; the camera keeps its own depth.
        t.set_position(Vec3{nav.x, nav.y, t.position().z});
    }
    // the hero stands there too, in view from the first frame
    if (auto* role = SLGRoleController::instance; role && day <= static_cast<int>(shows.size()) &&
                                                   shows[static_cast<size_t>(day - 1)])
        role->SetTo(*shows[static_cast<size_t>(day - 1)]);
    // 3. the counters
    RefreshCounters();
    // The first OnEnable leaves the badges to this call, made after unusable levels have been
    // replaced.
    RefreshBadges();
    // 4, 5
    CallLink(links().settingWindowInit);
    PlayUIMusic("slg_bkg", 0.5f);
}

void SLGController::RefreshCounters() {
    auto& p = NewPlayerData::Instance();
    SetCoinText(p.GetCoinNum());
    SetDaiText(p.GetDaiBiNum());
    if (gemJewelText) gemJewelText->text = std::to_string(p.GetJewelNum());
}

void SLGController::OnEnable() {
    auto& p = NewPlayerData::Instance();
    RefreshCounters();
    // the counters follow the profile while the town shows (and only then: they are
    // refreshed at every showing)
    coinSub_ = p.CoinChangeEvent.Add([this](int v) {
        SetCoinText(v);
        RefreshBadges();
    });
    // The badges depend on coins and jewels, so a change of this currency needs no refresh of
    // them.
    daiSub_ = p.DaibiChangeEvent.Add([this](int v) { SetDaiText(v); });
    jewelSub_ = p.JewelChangeEvent.Add([this](int v) {
        if (gemJewelText) gemJewelText->text = std::to_string(v);
        RefreshBadges();
    });
    tapSub_ = engine::Gestures::onFingerTap.Add([this](const engine::Finger& f) { FingerTap(f); });
    holdSub_ = engine::Gestures::onFingerHold.Add([this](const engine::Finger& f) { FingerSet(f); });
    StartRoutine("AutoOpen", AutoOpen());
    // Lets scripted input tap a building by its name; the handle is kept so that OnDisable can
    // take the finder out again.
    tapFinder_ = engine::ScriptedInput::AddTapTargetFinder(
        [this](std::string_view name, std::vector<Vec2>& out) { FindMapTargets(name, out); });
    if (goImage) goImage->sprite = engine::SpriteResources::Get(LanImage("GO"));
    RefreshWindowButtons();
    // Before Start the saved levels may still be unusable, so the first refresh is left to it.
    // Later showings refresh here, because changes made while the town was hidden raised no event
    // in this object.
    if (started()) RefreshBadges();
}

// Puts the level-up effect on the building and the score pop above it; each keeps its own z, so
// their depth does not change from site to site.
void SLGController::PlaceOnSite(const AnimObjectShow& building) {
    Vec3 at = building.transform().position();
    if (levelupEffect) {
        auto& e = levelupEffect->transform();
        e.set_position(Vec3{at.x, at.y, e.position().z});
    }
    if (jifen) {
        auto& j = jifen->transform();
        j.set_position(Vec3{at.x, at.y + kScorePopHeight, j.position().z});
    }
}

void SLGController::RefreshBadges() {
    auto& p = NewPlayerData::Instance();
    auto& td = TaskData::Instance();
    // Buildings up to this number get no hint, the next three can be built, and those after them
    // are locked. With group 3, buildings 4 to 6 are open and 7 onwards show the lock.
    int group = TaskController::GroupFromLevels();
    // Twelve buildings with four steps each make 48 steps, so a score above 48 means that nothing
    // is left to pay for.
    bool complete = p.GetScoreFactor() > 48;
    // The two badge lists may differ in length, so the loop covers the longer one and each write
    // checks its own list.
    for (size_t i = 0; i < std::max(lockBadges.size(), hintBadges.size()); ++i) {
        int b = static_cast<int>(i) + 1;
        int level = TownLevel(b);
        bool waiting = b > group + 3;
        bool payable = false;
        if (!waiting && !complete && b > group && level < 4) {
            // Steps are numbered from 1 through all buildings, four to each. Building 4 at level 2
            // needs step 4 * 3 + 1 + 2 = 15, and building 12 at level 3 needs the last one, 48.
            int step = 4 * (b - 1) + 1 + level;
            payable = p.GetCoinNum() >= td.GetCoinNum(step) && p.GetJewelNum() >= td.GetJewelNum(step);
        }
        if (i < lockBadges.size()) SetShown(lockBadges[i], waiting);
        // A construction hides the hints even where the next step could be paid, so every change
        // of constructing_ has to be followed by a refresh.
        if (i < hintBadges.size()) SetShown(hintBadges[i], payable && !constructing_);
    }
}

void SLGController::OnDisable() {
    engine::Gestures::onFingerTap.Remove(tapSub_);
    engine::Gestures::onFingerHold.Remove(holdSub_);
    // Cleared so that no handle of an ended subscription is used again; the next OnEnable stores
    // new ones.
    tapSub_ = holdSub_ = 0;
    engine::ScriptedInput::RemoveTapTargetFinder(tapFinder_);
    tapFinder_ = 0;
    // Asked first, because without a profile there are no subscriptions to remove.
    if (NewPlayerData::HasInstance()) {
        auto& p = NewPlayerData::Instance();
        p.CoinChangeEvent.Remove(coinSub_);
        p.DaibiChangeEvent.Remove(daiSub_);
        p.JewelChangeEvent.Remove(jewelSub_);
        p.ClearAllEvent();
    }
    coinSub_ = daiSub_ = jewelSub_ = 0;
}

void SLGController::LateUpdate() {
    // every change of the front panel, whoever wrote it
    if (showUI != tracedUI_) {
        tracedUI_ = showUI;
        TownTrace::Window(showUI);
    }
}

void SLGController::OnApplicationQuit() { NewPlayerData::Instance().SaveData(); }

void SLGController::RefreshWindowButtons() {
    auto& l = links();
    // A button appears only if the window behind it exists, so a build without that window shows
    // no dead button.
    SetShown(characterButton, l.characterWindowExists());
    // the box button waits for the guide's third lesson
    SetShown(treasureBoxButton, l.treasureBoxWindowExists() &&
                                    SLGGuideUI::BoxButtonShown(NewPlayerData::Instance().GetGuideState()));
    SetShown(shopButton, l.shopExists());
    SetShown(settingButton, l.settingWindowExists());
    SetShown(dailyTaskButton, l.dailyMissionWindowExists());
    // Called after the visibility changes above, so the layout can take them into account.
    if (layoutDowns) layoutDowns();
}

void SLGController::SetCoinText(int num) {
    if (commonCoinText) commonCoinText->text = std::to_string(num);
    if (gemCoinText) gemCoinText->text = std::to_string(num);
}

void SLGController::SetDaiText(int num) {
    if (commonDaibiText) commonDaibiText->text = std::to_string(num);
    if (gemDaibiText) gemDaibiText->text = std::to_string(num);
}

engine::Routine SLGController::AutoOpen() {
    co_await engine::WaitSeconds(0.5f);
    auto* pd = PersistentData::Instance;
    if (!pd) co_return;
    // Both requests can be set at once; the box window is then asked for first. Each flag is
    // cleared after its call, so the next showing of the town does not repeat it.
    if (pd->openBox) {
        Button_OpenTBWindow();
        pd->openBox = false;
    }
    if (pd->openBuild) {
        Button_OpenTaskWindow();
        pd->openBuild = false;
    }
}

// ---------------------------------------------------------------- map taps

void SLGController::FindMapTargets(std::string_view name, std::vector<Vec2>& out) const {
    if (!MainCamere) return;
    float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    static std::vector<engine::Collider2D*> hits;
    // Offers a point only if a real tap there would reach the same building: it must be on the
    // screen, not under a window, and on a tagged collider that leads back to this building.
    for (auto* show : shows) {
        if (!show || !show->parentPivot || show->parentPivot->name() != name) continue;
        engine::GameObject& root = *show->parentPivot;
        if (!root.activeInHierarchy()) continue;
        auto* building = root.GetComponent<BaseSLGBuilding>();
        if (!building) continue;
        Vec3 at = root.transform().position();
        // The collider may lie away from the pivot, so the point is moved onto it by its offset.
        if (auto* c = root.GetComponent<engine::Collider2D>()) at += Vec3{c->offset, 0};
        Vec3 screen = MainCamere->WorldToScreenPoint(at);
        if (screen.x < 0 || screen.y < 0 || screen.x >= w || screen.y >= h) continue;
        Vec2 p{screen.x, screen.y};
        // under a window the tap would go to the window
        if (engine::Gestures::overInterface && engine::Gestures::overInterface(p)) continue;
        engine::Physics2D::OverlapPointAll(Vec2{at.x, at.y}, hits);
        bool reaches = false;
        for (auto* c : hits) reaches |= c && c->CompareTag("SLGBuilding") && GetClosestBase(&c->transform()) == building;
        // The camera counts y from the bottom and the finder's result from the top: on a screen
        // 1334 high, 300 becomes 1034.
        if (reaches) out.push_back(Vec2{screen.x, h - screen.y});
    }
}

// A collider may sit on a child of the building, so the search starts at the object hit and climbs
// through its parents. It returns null when none of them is a building.
BaseSLGBuilding* SLGController::GetClosestBase(engine::Transform* target) {
    for (engine::Transform* t = target; t; t = t->parent())
        if (auto* b = t->gameObject().GetComponent<BaseSLGBuilding>()) return b;
    return nullptr;
}

void SLGController::FingerTap(const engine::Finger& finger) {
    if (finger.startedOverGui) return;
    auto* role = SLGRoleController::instance;
    // While the hero is walking a tap is dropped whole: the building gets no click and the walk
    // keeps its goal.
    if (role && role->isMoving) return;
    if (!MainCamere) return;
    Vec3 w = MainCamere->ScreenToWorldPoint(Vec3{finger.screenPosition, 0});
    static std::vector<engine::Collider2D*> hits;
    engine::Physics2D::OverlapPointAll(Vec2{w.x, w.y}, hits);
    BaseSLGBuilding* walkTo = nullptr;
    for (auto* c : hits) {
        // An OnClick earlier in this loop could have destroyed a collider found before it, so each
        // one is checked just before use.
        if (!c || c->destroyed() || !c->CompareTag("SLGBuilding")) continue;
        if (auto* b = GetClosestBase(&c->transform())) {
            b->OnClick();
            if (!walkTo) walkTo = b;
        }
    }
    // the hero walks to the building tapped (the first, where buildings overlap)
    if (role && walkTo) role->MoveTo(walkTo);
}

void SLGController::FingerSet(const engine::Finger& finger) {
    if (changeLookMenuIsIn) return;
    // A finger that moved two pixels or more since the last frame is dragging the map, not holding
    // a building.
    if (glm::length(finger.screenDelta()) >= 2) return;
    // Here fingers on the interface count as well, so a second finger anywhere rules out a hold.
    if (engine::Gestures::GetFingers(false).size() != 1) return;
    if (finger.startedOverGui || !MainCamere) return;
    // A scripted camera move must not be replaced by the one this hold would start.
    if (auto* sc = SLGSceneCameraController::instance; sc && sc->scripted()) return;
    Vec3 w = MainCamere->ScreenToWorldPoint(Vec3{finger.screenPosition, 0});
    auto* hit = engine::Physics2D::OverlapPoint(Vec2{w.x, w.y});
    if (!hit || !hit->CompareTag("SLGBuilding")) return;
    auto* b = GetClosestBase(&hit->transform());
    if (!b) return;
    // Unlike a tap, a hold acts on a single building and brings the camera to it, not the hero.
    b->OnLongPress();
    Vec3 at = b->transform().position();
    if (auto* sc = SLGSceneCameraController::instance) sc->MoveToTarget(Vec3{at.x, at.y, -10}, 0.5f);
}

// ---------------------------------------------------------------- buttons

void SLGController::Button_Go() {
    // a run started mid-construction would end the presentation's routines with the town
    if (constructing_) return;
    auto* sm = TavrinSceneManager::Instance;
    if (!sm || sm->inRun()) return;
    // Set before the scene change, so a run entered from here starts with 3.
    GameReviveUI::resurgenceNum = 3;
    SendAnalytics(1);
    PlayUISound("se_104");
    sm->GotoRunScene();
}

void SLGController::Button_OpenTaskWindow() {
    if (constructing_) return;
    SendAnalytics(2);
    PlayUISound("se_101");
    auto* tc = TaskController::Instance;
    if (tc) tc->GetUnlockSubject();
    // Steps 1 to 48 open the task window; from 49 on every building is finished and a message
    // appears instead.
    if (NewPlayerData::Instance().GetScoreFactor() <= 48) {
        PlayUISound("se_102", 1, 0.5f);
        if (tc) tc->Show();
        SetShown(taskCamera, true);
    } else if (auto* w = SLGWarningController::instance) {
        w->OpenWarningPanel(WarningType::PopUp, 27);
    }
}

void SLGController::Button_OpenChangeCharacterWindow() {
    auto& l = links();
    if (!l.characterWindowExists() || constructing_) return;
    SendAnalytics(6);
    PlayUISound("se_101");
    PlayUISound("se_102", 1, 0.5f);
    SetShown(cats, true);
    SetShown(characterCamera, true);
    l.characterWindowShow();
    if (auto* role = SLGRoleController::instance) role->SetToIdle();
    CallLink(l.characterWindowInitRoles);
    CallLink(l.giftPopUpRandomGift, 2);
    PlayUIMusic("rolebkg", 0.5f);
    SetShopTags("HeroBuy", "HeroBuy");
}

void SLGController::Button_OpenTBWindow() {
    auto& l = links();
    if (!l.treasureBoxWindowExists() || constructing_) return;
    SendAnalytics(3);
    PlayUISound("se_101");
    PlayUISound("se_102", 1, 0.5f);
    auto& p = NewPlayerData::Instance();
    // The window gets its number before it is shown, so it does not open with an old one.
    CallLink(l.treasureBoxWindowSetNeedNum, std::to_string(p.GetMiaoBiNum() + p.SetBI()));
    l.treasureBoxWindowShow();
    SetShopTags("BoxOpen", "BoxOpen");
}

void SLGController::Button_Shop() {
    auto& l = links();
    if (!l.shopExists() || constructing_) return;
    SendAnalytics(5);
    PlayUISound("se_101");
    PlayUISound("se_102", 1, 0.5f);
    l.shopShow();
    SetShopTags("MainMenu", "Shop");
}

void SLGController::Button_OpenSettingWindow() {
    auto& l = links();
    // There is no test of constructing_ here: the settings can be opened during a construction
    // too.
    if (!l.settingWindowExists()) return;
    SendAnalytics(7);
    PlayUISound("se_101");
    PlayUISound("se_102", 1, 0.5f);
    l.settingWindowShow();
}

void SLGController::Button_OpenDailyTask() {
    auto& l = links();
    if (!l.dailyMissionWindowExists() || constructing_) return;
    SendAnalytics(4);
    PlayUISound("se_101");
    PlayUISound("se_102", 1, 0.5f);
    l.dailyMissionWindowShow();
    SetShopTags("Task", "RenWu");
}

// The part shared by the two shop buttons below. It leaves the tag at "MainMenu", which a caller
// replaces when it finds a window open.
void SLGController::RouteFirstStep() {
    auto& p = NewPlayerData::Instance();
    auto& l = links();
    CallLink(l.treasureBoxWindowSetNeedNum, std::to_string(p.GetMiaoBiNum() + p.SetBI()));
    PlayUISound("se_101");
    PlayUISound("se_102", 1, 0.5f);
    SetShown(characterCamera, false);
    CallLink(l.setSuit, p.GetChosenCharacter());
    SetShopTag("MainMenu");
}

void SLGController::Button_OpenShopWindowInMain() {
    RouteFirstStep();
    auto& l = links();
    auto* tc = TaskController::Instance;
    // These tests are not alternatives: each one looks at the state left by those before it, and
    // the last that applies decides the tag.
    if (tc && tc->shown()) {
        tc->Hide();
        SetShopTag("Build");
        CallLink(l.treasureBoxWindowShow);
    }
    if (TownLinks::Asks(l.treasureBoxWindowShown)) {
        CallLink(l.treasureBoxWindowShow);
        SetShopTag("Build");
    }
    if (TownLinks::Asks(l.dailyMissionWindowShown)) {
        CallLink(l.dailyMissionWindowHide);
        SetShopTag("Task");
    }
    if (TownLinks::Asks(l.characterWindowShown)) {
        CallLink(l.characterWindowHide);
        SetShopTag("HeroBuy");
        CallLink(l.treasureBoxWindowShow);
    }
}

void SLGController::Button_TBShop() {
    SendAnalytics(15);
    RouteFirstStep();
    auto& l = links();
    auto* tc = TaskController::Instance;
    // The shop opens only through one of these branches, each with the tag of the window it was
    // opened from. With none of the windows open the tag stays "MainMenu" and no shop is shown.
    if (tc && tc->shown()) {
        tc->Hide();
        SetShopTag("Build");
        CallLink(l.shopShow);
    }
    if (TownLinks::Asks(l.treasureBoxWindowShown)) {
        CallLink(l.shopShow);
        SetShopTag("BoxOpen");
        CallLink(l.treasureBoxWindowHide);
    }
    if (TownLinks::Asks(l.dailyMissionWindowShown)) {
        CallLink(l.dailyMissionWindowHide);
        SetShopTag("Task");
        CallLink(l.shopShow);
    }
    if (TownLinks::Asks(l.characterWindowShown)) {
        CallLink(l.characterWindowHide);
        SetShopTag("HeroBuy");
        CallLink(l.shopShow);
    }
}

void SLGController::ClickAdBtn() {
    if (auto* h = AdHelper::Instance) h->ShowVideoAd(1);
}

// Exchanges DaiBi for the coins missing to reach the given price, at 20 coins each. The price
// itself is not taken here.
void SLGController::NoTimeConstructButtonOnClick(int coin) {
    PlayUISound("se_101");
    PlayUISound("se_102", 1, 0.5f);
    auto& p = NewPlayerData::Instance();
    int shortfall = coin - p.GetCoinNum();
    auto* w = SLGWarningController::instance;
    if (shortfall > 0) {
        // Compared as fractions, because whole division would round the need down: 45 missing
        // coins are 2.25, so 2 DaiBi are too few and the shop opens.
        if (static_cast<float>(shortfall) / 20.f > static_cast<float>(p.GetDaiBiNum())) {
            CallLink(links().shopShow);
        } else {
            // Rounds up to whole units: 45 missing coins cost (45 + 19) / 20 = 3 and bring 60,
            // leaving 15 above the price.
            int n = (shortfall + 19) / 20;
            p.SetDaiBiNum(p.GetDaiBiNum() - n);
            p.SetCoinNum(p.GetCoinNum() + 20 * n);
            // Saved after both amounts have changed, so the stored profile has the payment
            // together with the coins.
            p.SaveData();
        }
    }
    // nothing is missing: nothing to exchange
    if (w) SetShown(w->DaiBiWarningPanel, false);
}

// ---------------------------------------------------------------- construction

void SLGController::playEffectAndChangeLook(const Task& task) {
    constructing_ = true;
    // Must follow the flag, since the hint badges read it.
    RefreshBadges();
    SetShown(Cats, false);
    SetShown(ChooseRoleTavrinSuitChange, false);
    StartRoutine(ChangeLook(task.buildingId, task.taskId, 2.5f));
    // EndBuild adds half a second to 5.5, so it finishes 6 s after the start, well after the look
    // has changed at 2.5 s.
    StartRoutine(EndBuild(task.finishConversationId, 5.5f));
}

// Goes straight to the closing steps: it starts no ChangeLook and leaves constructing_ alone.
void SLGController::PlayAndChangeLook(const Task& task) {
    SetShown(levelupEffect, false);
    SetShown(Cats, true);
    StartRoutine(EndBuildTask(task.finishConversationId, 0));
}

void SLGController::EndConstruction(const Task& task) {
    int b = task.buildingId;
    // Ids count from 1. A building or task outside the lists is turned away before constructing_
    // is set, because no EndBuild would follow to clear it.
    if (b < 1 || b > static_cast<int>(shows.size()) || !shows[static_cast<size_t>(b - 1)]) return;
    auto& looks = shows[static_cast<size_t>(b - 1)]->levelUpEvents;
    int index = task.taskId - 1;
    if (index < 0 || index >= static_cast<int>(looks.size())) return;
    auto& look = looks[static_cast<size_t>(index)];
    constructing_ = true;
    // The waits keep the new look ahead of the end: without an animation they are 1.5 s and 2.7 s,
    // with one of 2 s they are 2 s and 2.7 s, and with one of 3 s they are 3 s and 3.5 s.
    if (look.animTime > 0) {
        SetShown(look.upgrateEffect, true);
        StartRoutine(ChangeLook(b, task.taskId, look.animTime));
    } else {
        PlayUISound("buildHouse");
        SetShown(Cats, false);
        StartRoutine(ChangeLook(b, task.taskId, 0));
    }
    StartRoutine(EndBuild(task.finishConversationId, look.animTime > 0 ? look.animTime : 0));
}

engine::Routine SLGController::ChangeLook(int buildingId, int /*taskIndex*/, float animTime) {
    co_await engine::WaitSeconds(animTime > 0 ? animTime : 1.5f);
    // The look is picked by the level saved when the wait is over, not by the task given, so the
    // new level has to be stored by then.
    int level = TownLevel(buildingId);
    if (buildingId < 1 || buildingId > static_cast<int>(shows.size())) co_return;
    auto* show = shows[static_cast<size_t>(buildingId - 1)];
    if (!show || level >= static_cast<int>(show->levelUpEvents.size())) {
        LogLine(LogLevel::Error) << "town: building " << buildingId << " has no look for level " << level;
        co_return;
    }
    auto& look = show->levelUpEvents[static_cast<size_t>(level)];
    // Hiding comes first, so an object named in both lists ends up visible.
    for (auto* go : look.hideObjects)
        if (go) go->SetActive(false);
    for (auto* go : look.showObjects) {
        if (!go) continue;
        go->SetActive(true);
        StartRoutine(LeveUp());
    }
    TownTrace::Look(buildingId, level);
}

// Plays the score animation on the pop and on the badge, and writes the current score at the same
// moment, so the number changes together with the animation.
engine::Routine SLGController::LeveUp() {
    co_await engine::WaitSeconds(0.1f);
    if (jifen)
        if (auto* a = jifen->GetComponent<engine::Animator>()) a->Play("jifen_1");
    if (scoreBadge)
        if (auto* a = scoreBadge->GetComponent<engine::Animator>()) a->Play("jifen_1");
    if (auto* sm = TavrinSceneManager::Instance; sm && sm->ScoreText)
        sm->ScoreText->text = std::to_string(NewPlayerData::Instance().GetScoreFactor());
}

void SLGController::GrantUnlocks() {
    auto& p = NewPlayerData::Instance();
    int character = 0, textId = 0;
    // The score is read when the construction ends, so it must already include the finished step.
    if (!UnlockFor(p.GetScoreFactor(), character, textId)) return;
    // a character the player already owns keeps its upgrades
    if (!p.HasCharacterId(character)) {
        p.SetHadCharacters(CharacterData::Instance().GetCharacter(character));
        TownTrace::Unlock(character);
    }
    // Opened for an owned character too; only the grant is skipped.
    if (auto* w = SLGWarningController::instance) w->OpenWarningPanel(WarningType::Words, textId);
}

engine::Routine SLGController::EndBuild(int endConversation, float animTime) {
    // The camera starts to draw back at once, while the wait below is still running.
    if (auto* z = SLGCameraZoom::intance) z->BuildZoomOut();
    co_await engine::WaitSeconds(animTime > 2 ? animTime + 0.5f : 2.7f);
    SetShown(levelupEffect, false);
    // -1 means that no closing conversation follows, so the task window returns directly.
    // Otherwise BulidUp shows the end, and character unlocks are checked on this path alone.
    if (endConversation == -1) {
        if (auto* tc = TaskController::Instance) tc->Show();
    } else {
        StartRoutine(BulidUp());
        GrantUnlocks();
    }
    if (auto* sc = SLGSceneCameraController::instance) sc->EndMoveToTarget(false, 0.5f);
    if (auto* tc = TaskController::Instance) tc->RefreshThreeSlots();
    // Cleared before the badges are refreshed, or the hints would stay hidden after the
    // construction.
    constructing_ = false;
    RefreshBadges();
}

engine::Routine SLGController::BulidUp() {
    // Waits for the same half second that EndBuild gives the camera's return, so the end is shown
    // after it.
    co_await engine::WaitSeconds(0.5f);
    if (auto* tc = TaskController::Instance) tc->ShowEnd();
}

// The shorter ending used by PlayAndChangeLook: it checks no unlocks, and with a conversation id
// other than -1 it opens no window.
engine::Routine SLGController::EndBuildTask(int endConversation, float animTime) {
    if (auto* z = SLGCameraZoom::intance) z->BuildZoomOut();
    co_await engine::WaitSeconds(animTime);
    if (endConversation == -1) {
        SetShown(levelupEffect, false);
        if (auto* tc = TaskController::Instance) tc->Show();
    }
    // Passes 0 where EndBuild passes 0.5.
    if (auto* sc = SLGSceneCameraController::instance) sc->EndMoveToTarget(false, 0);
    if (auto* tc = TaskController::Instance) tc->RefreshThreeSlots();
}

} // namespace tavrin
