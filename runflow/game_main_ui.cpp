/*
 * Drives the in-run display: coin and score labels, the daily mission countdown, the clocks of
 * five timed power-ups and the pop-up strip of collected boxes. Coin and score changes arrive
 * through GameData events, while the countdown and the clocks are advanced by Update. A power-up
 * starts in StartUsePropTime, fills its bar frame by frame, and on expiry is switched off on the
 * hero through EndProp. The clocks stand still while the run is paused. Short-lived displays are
 * closed by named routines, which are stopped and restarted whenever the display is shown again.
 */
#include "runflow/game_main_ui.h"
#include "platform/audio/audio_listener.h"

#include <algorithm>

#include "foundation/language_data.h"
#include "foundation/power_upgrade_data.h"
#include "foundation/time_tool.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/time/time.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "runflow/game_pause_ui.h"
#include "runflow/mission_block.h"
#include "runflow/run_flow_links.h"
#include "runflow/run_ui_common.h"
#include "runner/game_data.h"
#include "runner/player_controller.h"

namespace tavrin {

using engine::Vec3;


void GameMainUI::OnEnable() {
    // one subscription for the panel's life: re-enabling does not stack copies
    auto* gd = GameData::Instance();
    // coinSub_ stands for both subscriptions: they are added together, and 0 means neither exists
    // yet.
    if (gd && coinSub_ == 0) {
        coinSub_ = gd->CoinEvent.Add([this](float v) { SetCoinNum(v); });
        scoreSub_ = gd->ScoreEvent.Add([this](float v) { SetScoreNum(v); });
    }
    Show();
    if (jf2Img) jf2Img->sprite = engine::SpriteResources::Get(LanImage("jfx2"));
}

void GameMainUI::OnDestroy() {
    // Both handlers capture this panel, so they have to be gone before it is destroyed.
    if (auto* gd = GameData::Existing()) {
        gd->CoinEvent.Remove(coinSub_);
        gd->ScoreEvent.Remove(scoreSub_);
    }
    if (Instance == this) Instance = nullptr;
}

// The table holds pointers to the panel's own fields, so writing through a returned copy changes
// the real clock. Row order must follow the PropType values from PropType_Brole on, because
// StartUsePropTime and Update convert between row and type by arithmetic alone.
std::array<GameMainUI::Clock, 5> GameMainUI::Clocks() {
    return {{{broleImg, broleBar, &checkBrole, &broleTime, &broleFullTime},
             {magnetImg, magnetBar, &checkManget, &mangetTime, &mangetfullTime},
             {planeImg, planeBar, &checkPlane, &planeTime, &planeFullTime},
             {doubleCoinImg, doubleCoinBar, &checkDoubleCoin, &doubleCoinTime, &doubleCoinFullTime},
             {doubleScoreImg, doubleScoreBar, &checkDoubleScore, &doubleScoreTime, &doubleScoreFullTime}}};
}

void GameMainUI::Show() {
    gameObject().SetActive(true);
    // The pause keys in Update need this button active, so hiding it at guide state 0 disables
    // them too.
    SetShown(pauseObj, NewPlayerData::Instance().GetGuideState() > 0);
    auto& pu = PowerUpgradeData::Instance();
    broleFullTime = pu.GetBroleTime();
    mangetfullTime = pu.GetMagTime();
    planeFullTime = pu.GetPlaneTime();
    doubleCoinFullTime = pu.GetDoubleCoinTime();
    // The one duration that does not come from PowerUpgradeData; it is in seconds, like the delta
    // time added to the clocks.
    doubleScoreFullTime = 18;
    UpdateBoxShow();
    SetScoreFactor();
}

void GameMainUI::Hide() { gameObject().SetActive(false); }

void GameMainUI::SetCoinNum(float coin) {
    if (m_CoinNum) m_CoinNum->text = NumberText(coin);
}

void GameMainUI::SetScoreNum(float score) {
    if (m_ScoreText) m_ScoreText->text = NumberText(score);
}

// The label shows the profile's factor times the run's: 3 in the profile with a run factor of 2
// reads 6. Without GameData the run's factor counts as 1.
void GameMainUI::SetScoreFactor() {
    int factor = GameData::Instance() ? GameData::Instance()->doubleScoreFactor : 1;
    if (jifenAni) jifenAni->Play(factor == 2 ? "jifen_1" : "jifen_2_3");
    if (m_ScoreFactorText) m_ScoreFactorText->text = std::to_string(NewPlayerData::Instance().GetScoreFactor() * factor);
}

void GameMainUI::Update() {
    if (dailyTime) {
        auto& l = RunFlowLinks::Get();
        if (MissionBlock::HasCurrentMission() && l.dailyMissionRemaining) {
            TimeSpan left = l.dailyMissionRemaining();
            long long secs = std::chrono::duration_cast<std::chrono::seconds>(left).count();
            // Whole seconds are compared, so the text is rebuilt about once a second and not every
            // frame.
            if (secs != dailyTimeShown_) {
                dailyTimeShown_ = secs;
                // written into the label's own text: its room is kept from second to second
                dailyTime->text.assign(LanguageData::Instance().GetLanguageById(76));
                dailyTime->text += TimeTool::GetTimeStrByTimeSpan(left);
            }
        } else if (!dailyTime->text.empty()) {
            dailyTime->text.clear();
            // Forgetting the last value makes the next mission's countdown appear at once.
            dailyTimeShown_ = -1;
        }
    }
    // desktop keys press the pause button (only while it is there to press)
    if (pauseObj && pauseObj->activeInHierarchy() &&
        (engine::Input::GetKeyDown(engine::KeyCode::Escape) || engine::Input::GetKeyDown(engine::KeyCode::P)))
        PauseBtnClicked();
    auto* gd = GameData::Instance();
    // Only the power-up clocks below stop with the run; the mission countdown above keeps going.
    if (!gd || gd->pauseRun) return;
    float dt = engine::Time::deltaTime;
    auto clocks = Clocks();
    for (int i = 0; i < 5; ++i) {
        Clock& c = clocks[static_cast<size_t>(i)];
        if (!*c.check) continue;
        *c.time += dt;
        // The bar grows from empty to full: 4.5 s of an 18 s clock gives 0.25. A duration of zero
        // or less counts as already over, which also avoids the division.
        float fill = *c.full > 0 ? std::clamp(*c.time / *c.full, 0.f, 1.f) : 1.f;
        if (c.bar) c.bar->fillAmount = fill;
        if (fill >= 1.f) {
            if (c.img) c.img->gameObject().SetActive(false);
            *c.check = false;
            EndProp(i + 1);
            // Has to follow the clearing of the check flag, since only running clocks are given a
            // place in the row.
            ResetPropsImgPos();
        }
    }
}

void GameMainUI::EndProp(int type) {
    auto* pc = PlayerController::Instance;
    if (!pc) return;
    switch (type) {
    case PropType_Brole: pc->EndBroleState(); break;
    case PropType_Magnet: pc->EndCancle(); break;
    case PropType_Plane: break;  // the flight ends itself
    case PropType_DoubleCoin: pc->EndDoubleCoin(); break;
    case PropType_DoubleScore: pc->EndDoubleScore(); break;
    }
}

// Picking up a power-up that is already running restarts its clock from zero; the remaining time
// is not added. A type outside the range starts nothing.
void GameMainUI::StartUsePropTime(int type) {
    if (type >= PropType_Brole && type <= PropType_DoubleScore) {
        Clock c = Clocks()[static_cast<size_t>(type - PropType_Brole)];
        if (c.img) c.img->gameObject().SetActive(true);
        if (c.bar) c.bar->fillAmount = 0;
        *c.time = 0;
        *c.check = true;
    }
    ResetPropsImgPos();
}

void GameMainUI::StopBroleProp() {
    if (broleImg) broleImg->gameObject().SetActive(false);
    if (broleBar) broleBar->fillAmount = 0;
    checkBrole = false;
}

// Clearing the check flags keeps Update from expiring these clocks later and ending the same
// effects a second time.
void GameMainUI::RemoveAllPropEffect() {
    for (auto& c : Clocks()) {
        if (c.img) c.img->gameObject().SetActive(false);
        if (c.bar) c.bar->fillAmount = 0;
        *c.check = false;
    }
    if (auto* pc = PlayerController::Instance) {
        pc->EndDoubleScore();
        pc->EndCancle();
        pc->EndDoubleCoin();
    }
}

// Packs the running icons from the left in table order. With magnet and double coin running,
// magnet sits at 0 and double coin at kPropSpacing.
void GameMainUI::ResetPropsImgPos() {
    float x = 0;
    for (auto& c : Clocks()) {
        if (!*c.check || !c.img) continue;
        c.img->transform().set_localPosition(Vec3(x, 0, 0));
        x += kPropSpacing;
    }
}

void GameMainUI::UpdateBoxShow() {
    // read in place: a box pickup copies no list
    const std::string_view list = NewPlayerData::Instance().GetHangonTBText();
    NewPlayerData::HangonTBEntry box;
    int i = 0;
    // An empty list never reaches SetBoxShow, so the strip does not pop up.
    for (size_t at = 0; NewPlayerData::NextHangonTB(list, at, box); ++i) SetBoxShow(i, static_cast<int>(box.type));
}

void GameMainUI::SetBoxShow(int boxIndex, int boxType) {
    if (boxIndex >= 0 && boxIndex <= 3) {
        if (auto* slot = boxListTrans[static_cast<size_t>(boxIndex)]; slot && slot->childCount() > 0) {
            auto& first = slot->GetChild(0);
            first.gameObject().SetActive(true);
            // The big box icon is loaded last and so serves as the mark that all three are
            // present.
            if (!bigTBIcon_) PrepareBoxIcons();
            const std::shared_ptr<engine::Sprite>* icon = nullptr;
            switch (static_cast<TBType>(boxType)) {
            case TBType::CoinTB: icon = &coinTBIcon_; break;
            case TBType::FreeTB: icon = &freeTBIcon_; break;
            case TBType::BigTB: icon = &bigTBIcon_; break;
            }
            // An unknown box type leaves the slot's picture as it was.
            if (icon)
                if (auto* img = first.gameObject().GetComponentInChildren<engine::ui::Image>(true)) img->sprite = *icon;
        }
        // Index 3 is the last slot, so the lights come on when the strip is full.
        if (boxIndex == 3) SetShown(boxLights, true);
    }
    if (treasureBox) {
        // Stops a shrink that may still be under way from working against the new growth.
        // Restarting the routine gives the latest box its full three seconds, and several boxes
        // set in a row lead to one shrink.
        engine::Tweens::Kill(treasureBox);
        engine::Tweens::Scale(*treasureBox, Vec3(1), 0.5f);
        StopRoutine("ShrinkBoxStrip");
        StartRoutine("ShrinkBoxStrip", ShrinkBoxStrip());
    }
}

void GameMainUI::PrepareBoxIcons() {
    coinTBIcon_ = engine::SpriteResources::Get("GameSceneUI/TB/CoinTBIcon");
    freeTBIcon_ = engine::SpriteResources::Get("GameSceneUI/TB/FreeTBIcon");
    bigTBIcon_ = engine::SpriteResources::Get("GameSceneUI/TB/BigTBIcon");
}

engine::Routine GameMainUI::ShrinkBoxStrip() {
    // The wait includes the half second of growing, so the strip stays at full size for about 2.5
    // seconds.
    co_await engine::WaitSeconds(3.f);
    if (treasureBox) engine::Tweens::Scale(*treasureBox, Vec3(0), 0.5f);
}

void GameMainUI::ShowMissionReward(int num) {
    if (dailyCoinNum) dailyCoinNum->text = "+" + std::to_string(num);
    SetShown(huodeObj, true);
    // Without this, the timer of an earlier reward would hide the new one too soon.
    StopRoutine("HideHuode");
    StartRoutine("HideHuode", HideHuode());
}

engine::Routine GameMainUI::HideHuode() {
    co_await engine::WaitSeconds(5.f);
    SetShown(huodeObj, false);
}

void GameMainUI::ShowBaiPing() {
    SetShown(baiPing, true);
    StopRoutine("HideBaiPing");
    StartRoutine("HideBaiPing", HideBaiPing());
}

engine::Routine GameMainUI::HideBaiPing() {
    co_await engine::WaitSeconds(0.2f);
    SetShown(baiPing, false);
}

void GameMainUI::PauseBtnClicked() {
    auto* gd = GameData::Instance();
    if (!gd || gd->pauseRun) return;
    if (auto* p = GamePauseUI::Instance) p->Show();
    // Nothing in this panel's code enables the listener again, so each way of resuming the run has
    // to account for it.
    if (mainCameraListener) mainCameraListener->set_enabled(false);
    if (auto* pc = PlayerController::Instance) pc->OnExitRunAnimation();
}

} // namespace tavrin
