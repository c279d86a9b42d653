/*
 * Shows what a run earned and leads out of it. Show fills the panel from GameData and the player's
 * profile, then adds the mission block, the building hint and, by guide state, the exit buttons.
 * The treasure-box and building exits leave a request in RunFlowLinks and then go through
 * ClickBackBtn, which saves and returns to the town scene. Replay instead resets the run's
 * counters and starts the player again in place. doubled_ limits the coin doubling to one purchase
 * for each Show.
 */
#include "runflow/game_success_ui.h"
#include "platform/audio/audio_listener.h"

#include <charconv>
#include <cmath>

#include "foundation/character_data.h"
#include "foundation/language_data.h"
#include "foundation/task_data.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "runflow/game_buy_db_ui.h"
#include "runflow/game_revive_ui.h"
#include "runflow/run_flow_links.h"
#include "runflow/run_ui_common.h"
#include "runflow/tavrin_scene_manager.h"
#include "runner/game_data.h"
#include "runner/player_controller.h"
#include "track/curver_control.h"
#include "track/items_create_manager.h"

namespace tavrin {

using engine::SpriteResources;

// A linked getUnlockSubject has the last word. Without it the largest group is tried first, and a
// group counts only if every building up to it has reached level 4: with buildings 1 to 6 at level
// 4 and building 7 at level 2 the result is 6.
int CurrentConstructionGroup() {
    auto& l = RunFlowLinks::Get();
    if (l.getUnlockSubject) return l.getUnlockSubject();
    auto& p = NewPlayerData::Instance();
    auto done = [&p](int upTo) {
        for (int b = 1; b <= upTo; ++b)
            if (p.GetBuildLevelById(b) < 4) return false;
        return true;
    };
    if (done(9)) return 9;
    if (done(6)) return 6;
    if (done(3)) return 3;
    return 0;
}

// Both the cast and the division drop the remainder: 120 coins cost 120 / 50 + 2 = 4 daibi, and
// anything under 50 coins costs 2.
int GameSuccessUI::DoubleCoinPrice(float runCoins) { return static_cast<int>(runCoins) / 50 + 2; }

GameSuccessUI::GameSuccessUI() {
    for (auto* path : {&highScorePath_, &doublePath_, &restartPath_}) path->reserve(48);
}

void GameSuccessUI::OnEnable() {
    auto picture = [](engine::ui::Image* img, std::string& path, const char* name) {
        if (!img) return;
        LanImageInto(path, name);
        img->sprite = SpriteResources::Get(path);
    };
    picture(highScoreImg, highScorePath_, "gaofen");
    picture(doubleImg, doublePath_, "doubleBtm");
    picture(restartImg, restartPath_, "replay");
}

void GameSuccessUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool GameSuccessUI::isShowing() const { return gameObject().activeInHierarchy(); }

void GameSuccessUI::Show(bool gao) {
    doubled_ = false;
    gameObject().SetActive(true);
    // the ended offer's dim has held the scene until now
    if (auto* r = GameReviveUI::Instance; r && r->gameObject().activeSelf() && !r->isShowing()) r->Hide();
    if (gaofenImg) gaofenImg->gameObject().SetActive(gao);
    SetShown(doubleCoinObj, true);
    auto& gd = *GameData::Instance();
    auto& p = NewPlayerData::Instance();
    if (m_ScoreText) {
        // 24 characters hold any long long with its sign, so to_chars cannot run out of room. It
        // writes no terminating zero, which is why append is given the length.
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(gd.m_GameScore)).ptr;
        m_ScoreText->text.assign(LanguageData::Instance().GetLanguageById(51)).append(digits, static_cast<size_t>(end - digits));
    }
    if (coinNum) coinNum->text = "+" + std::to_string(static_cast<int>(gd.m_GetCoin));
    if (m_ScoreFactorText) m_ScoreFactorText->text = std::to_string(p.GetScoreFactor());
    if (doubleCoistT) doubleCoistT->text = std::to_string(DoubleCoinPrice(gd.m_GetCoin));
    PlayUISound("success");
    InitMissionInfo();
    SetShown(successRole, true);
    SetShown(buildHint, ShowBuildTips());
    int guide = p.GetGuideState();
    auto& l = RunFlowLinks::Get();
    // Up to guide state 3 the treasure box is shown and the ordinary buttons are held back, which
    // leaves the player the box to press.
    if (guide <= 3) {
        SetShown(boxObj, true);
        if (l.setShopLastUI) l.setShopLastUI("YinDao");
    } else if (l.setShopLastUI) {
        l.setShopLastUI("");
    }
    SetShown(buttonsObj, guide > 3);
    StopUIMusic();
}

void GameSuccessUI::Hide() {
    SetShown(successRole, false);
    gameObject().SetActive(false);
    RequestNextInterstitial();
}

// The mission block and the missoinCompleted text take each other's place, so each branch sets
// both. A mission list that is too short gives 0 for the missing id or day.
void GameSuccessUI::InitMissionInfo() {
    if (MissionBlock::HasCurrentMission()) {
        if (missAni) missAni->set_enabled(true);
        SetShown(missionObj, true);
        auto info = MissionBlock::MissionInfo();
        m_choosedDmId = info.size() > 0 ? info[0] : 0;
        m_choosedDmDay = info.size() > 1 ? info[1] : 0;
        mission.Fill();
        if (missoinCompleted) missoinCompleted->gameObject().SetActive(false);
    } else {
        if (missAni) missAni->set_enabled(false);
        SetShown(missionObj, false);
        if (missoinCompleted) {
            missoinCompleted->gameObject().SetActive(true);
            missoinCompleted->text = LanguageData::Instance().GetLanguageById(78);
        }
    }
}

// Looks at the three buildings after the current group and returns true at the first one that is
// below level 4 and whose next task the player can pay in both coins and jewels. With group 3
// these are buildings 4, 5 and 6.
bool GameSuccessUI::ShowBuildTips() {
    auto& p = NewPlayerData::Instance();
    auto& l = RunFlowLinks::Get();
    int a = CurrentConstructionGroup();
    for (int k = 0; k < 3; ++k) {
        int b = a + 1 + k;
        // Past this score factor there is no hint, whatever the player could afford, and the
        // linked task hint is switched off too.
        if (p.GetScoreFactor() > 48) {
            if (l.setTaskHint) l.setTaskHint(false);
            return false;
        }
        int level = p.GetBuildLevelById(b);
        if (level < 4) {
            // Tasks are numbered from 1, four to a building, one for each level: building 5 at
            // level 2 gives (5 - 1) * 4 + 1 + 2 = 19.
            int task = (b - 1) * 4 + 1 + level;
            auto& td = TaskData::Instance();
            // the run's coins were credited when the run ended
            if (p.GetCoinNum() >= td.GetCoinNum(task) && p.GetJewelNum() >= td.GetJewelNum(task)) return true;
        }
    }
    return false;
}

// Hide makes isShowing false, so a second tap cannot save and change scene twice.
void GameSuccessUI::ClickBackBtn() {
    if (!isShowing()) return;
    PlayUISound("se_101");
    NewPlayerData::Instance().SaveData();
    if (auto* c = CurverControl::Instance) c->PianYi();
    Hide();
    if (auto* sm = TavrinSceneManager::Instance) sm->BackToUIScene();
    ShowInterstitialCondition(7);
}

void GameSuccessUI::ClickDoubleCoinBtn() {
    if (!isShowing() || doubled_) return;
    auto& gd = *GameData::Instance();
    if (coinNum) coinNum->text = "+" + std::to_string(static_cast<int>(gd.m_GetCoin));
    SendAnalytics(63);
    PlayUISound("se_101");
    int price = DoubleCoinPrice(gd.m_GetCoin);
    auto& p = NewPlayerData::Instance();
    // With too little daibi nothing is charged and doubled_ stays false, so the button works again
    // after a visit to the shop.
    if (p.GetDaiBiNum() < price) {
        if (auto* shop = GameBuyDBUI::Instance) {
            shop->InitUIInfo(price);
            shop->Show();
        }
        return;
    }
    // The run's coins are added once more and the profile is saved straight after the charge.
    // m_GetCoin itself stays as it was, so the label does the doubling: 120 coins cost 4 daibi and
    // show "+240".
    p.SetDaiBiNum(p.GetDaiBiNum() - price);
    p.AddCoin(static_cast<int>(gd.m_GetCoin));
    p.SaveData();
    doubled_ = true;
    if (coinNum) coinNum->text = "+" + std::to_string(static_cast<int>(gd.m_GetCoin) * 2);
    SetShown(doubleCoinObj, false);
}

void GameSuccessUI::ClickRestartBtn() {
    if (!isShowing()) return;
    // This count is static and outlives the panel, so without the reset a new run would start with
    // the paid revives the last one had left.
    GameReviveUI::resurgenceNum = 3;
    auto& p = NewPlayerData::Instance();
    p.SaveData();
    PlayUISound("se_101");
    Hide();
    auto* pc = PlayerController::Instance;
    // The player is brought back by the same call a revive uses; what makes this a new run is the
    // resetting of mission data, road difficulty and part count that follows.
    if (pc) pc->PlayerRevive();
    auto& gd = *GameData::Instance();
    gd.InitMissionData();
    if (coinNum) coinNum->text = "+0";
    if (m_ScoreText) m_ScoreText->text.clear();
    if (pc) pc->PlayerResumeAnimation();
    if (mainCameraListener) mainCameraListener->set_enabled(true);
    gd.roadDifficulty = 1;
    if (auto* items = ItemsCreateManager::Instance) items->pastPartNum = 0;
    PlayUIMusic("xibu_bkg", 0.5f);
    // Free revives depend on the character chosen, so they are read again for the new run.
    gd.reviveNum = CharacterData::Instance().GetResurrectionNum(p.GetChosenCharacter());
}

void GameSuccessUI::ClickTreasureBoxBtn() {
    if (!isShowing()) return;
    auto& l = RunFlowLinks::Get();
    // The request is set before ClickBackBtn leaves the scene. If a link is not set or there is no
    // persistent data, the button is a plain return to town.
    if (l.persistentDataExists && l.persistentDataExists() && l.setOpenBox) l.setOpenBox();
    ClickBackBtn();
}

void GameSuccessUI::ClickBuildBtn() {
    if (!isShowing()) return;
    auto& l = RunFlowLinks::Get();
    if (l.persistentDataExists && l.persistentDataExists() && l.setOpenBuild) l.setOpenBuild();
    ClickBackBtn();
}

} // namespace tavrin
