/*
 * Drives the in-run display inside a live scene: power-up icons and their bars, coin, score and
 * score-factor texts, pop-ups, the treasure box strip and the pause panel. The fixture loads the
 * UI scene, starts a run from the town and waits until it is running, so each test begins with a
 * run under way. The tests call the display directly or press its buttons by path, let game time
 * pass with Seconds or Frames, and then read the state of the display, the hero, the run and the
 * audio.
 */
#include "foundation/daily_mission_data.h"
#include "foundation/power_upgrade_data.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_toolkit.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "runflow/game_main_ui.h"
#include "runflow/game_pause_ui.h"
#include "runflow/run_flow_links.h"
#include "tests/runflow/run_flow_fixture.h"

namespace tavrin::testing {
namespace {

class HudTest : public RunFlowTest {
protected:
    // State 4 is past the tutorial; in the tutorial the game opens straight in the run, without a
    // pause button.
    void PrepareProfile(NewPlayerData& p) override { p.SetGuideState(4); }
    void SetUp() override {
        RunFlowTest::SetUp();
        LoadUIScene();
        StartRunFromTown();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a run
        // that never began.
        ASSERT_TRUE(UntilRunning());
    }
    GameMainUI& hud() { return *GameMainUI::Instance; }
    float x(engine::ui::Image* icon) { return icon->transform().localPosition().x; }
};

// The icons keep a fixed order whatever order the clocks start in, and a shown icon sits at its
// place in the row times 170. Starting the brole last therefore moves the magnet from 0 to 170 and
// double coins from 170 to 340.
TEST_F(HudTest, IconsOfRunningClocksSitInARowAndCloseUpWhenOneEnds) {
    hud().StartUsePropTime(2);
    hud().StartUsePropTime(4);
    EXPECT_TRUE(Shown(&hud().magnetImg->gameObject()));
    EXPECT_TRUE(Shown(&hud().doubleCoinImg->gameObject()));
    EXPECT_EQ(x(hud().magnetImg), 0.f);
    EXPECT_EQ(x(hud().doubleCoinImg), 170.f);
    hud().StartUsePropTime(1);  // brole goes first in the order
    EXPECT_EQ(x(hud().broleImg), 0.f);
    EXPECT_EQ(x(hud().magnetImg), 170.f);
    EXPECT_EQ(x(hud().doubleCoinImg), 340.f);
    hud().StopBroleProp();
    hud().ResetPropsImgPos();
    // the magnet runs out first: its clock ends the power-up and the icon row closes up
    hud().doubleCoinFullTime = 100;
    // With a full time of 1 s the bar reads about 0.5 after half a second and is full before 1.1
    // s. The 100 given to double coins makes that clock outlast the magnet.
    hud().mangetfullTime = 1.f;
    hero().StartMagnetCheck();
    Seconds(0.5f);
    EXPECT_NEAR(hud().magnetBar->fillAmount, 0.5f, 0.05f);
    Seconds(0.6f);
    EXPECT_FALSE(Shown(&hud().magnetImg->gameObject()));
    EXPECT_FALSE(hero().m_magnetState) << "a full bar ends the power-up";
    EXPECT_EQ(x(hud().doubleCoinImg), 0.f);
}

TEST_F(HudTest, ASecondPickupRestartsItsBarWithOneIcon) {
    hud().StartUsePropTime(2);
    Seconds(2.f);
    float before = hud().magnetBar->fillAmount;
    // The bar must have moved first, or the zero checked after the second pickup would prove
    // nothing.
    ASSERT_GT(before, 0.05f);
    hud().StartUsePropTime(2);
    // No frame passes between the call and this check, so the value is exactly 0 and needs no
    // tolerance.
    EXPECT_EQ(hud().magnetBar->fillAmount, 0.f);
    EXPECT_EQ(hud().mangetTime, 0.f);
    EXPECT_EQ(x(hud().magnetImg), 0.f);
}

TEST_F(HudTest, PausingHoldsTheBarsWhileTheMissionTimeRuns) {
    int left = 3600;
    RunFlowLinks::Get().dailyMissionExists = [] { return true; };
    // The lambda reads left by reference, so setting it to 3599 later moves the mission time to
    // 00:59:59 while the game is paused.
    RunFlowLinks::Get().dailyMissionRemaining = [&left] { return TimeSpan(std::chrono::seconds(left)); };
    RunFlowLinks::Get().dailyNumsByType = [](int) { return 3; };
    profile().SetDailyMissionInfo("1;1;1;100");
    hud().StartUsePropTime(4);
    Seconds(1.f);
    Press(ButtonAt(*ui().runRoot, "RunUI/GameMainUI/PauseBtnClicked"));
    ASSERT_TRUE(GamePauseUI::Instance->isShowing());
    EXPECT_TRUE(run().pauseRun);
    float bar = hud().doubleCoinBar->fillAmount;
    left = 3599;
    Seconds(2.f);
    // Exact equality is meant: two paused seconds must not add even one frame to the bar.
    EXPECT_EQ(hud().doubleCoinBar->fillAmount, bar);
    EXPECT_NE(hud().dailyTime->text.find("00:59:59"), std::string::npos) << hud().dailyTime->text;
    EXPECT_NE(GamePauseUI::Instance->remainTimeL->text.find("00:59:59"), std::string::npos);
    EXPECT_TRUE(Shown(GamePauseUI::Instance->missionObj));
    // The title stands at 360 to make room for the mission block and drops to 90 when there is
    // none.
    EXPECT_EQ(GamePauseUI::Instance->titleT->localPosition().y, 360.f);
    EXPECT_EQ(GamePauseUI::Instance->mission.missionTip->text, "3/" + std::to_string(DailyMissionData::Instance().GetMissonNeedNum(1)));
    // continue: frozen until 0.1 s later
    Press(ButtonAt(GamePauseUI::Instance->gameObject(), "Card/BackBtnClicked"));
    EXPECT_TRUE(run().pauseRun);
    Seconds(0.12f);
    EXPECT_FALSE(run().pauseRun);
    EXPECT_FALSE(GamePauseUI::Instance->isShowing());
    Seconds(0.5f);
    EXPECT_GT(hud().doubleCoinBar->fillAmount, bar);
}

TEST_F(HudTest, WithoutADailyMissionTheTimeIsEmptyAndThePauseTitleSitsLow) {
    profile().SetDailyMissionInfo("");  // today's mission is done
    Frames(2);
    EXPECT_EQ(hud().dailyTime->text, "");
    hud().PauseBtnClicked();
    EXPECT_FALSE(Shown(GamePauseUI::Instance->missionObj));
    EXPECT_EQ(GamePauseUI::Instance->titleT->localPosition().y, 90.f);
    hud().PauseBtnClicked();  // frozen now: a second press does nothing more
    EXPECT_TRUE(GamePauseUI::Instance->isShowing());
}

TEST_F(HudTest, PauseSilencesTheRunUntilContinue) {
    auto& audio = engine::AudioToolkit::Get();
    // Gives the volume of the first music voice, or -1 if there is none. That tells music held at
    // volume 0 from music that was stopped, which would fail the check for 0.
    auto runMusicVolume = [&audio] {
        for (auto& v : audio.Voices())
            if (v.music) return v.volume;
        return -1.f;
    };
    audio.PlayMusic("xibu_bkg", 0.5f);
    Frames(1);
    ASSERT_GT(runMusicVolume(), 0.f);
    EXPECT_TRUE(audio.hearing());
    Press(ButtonAt(*ui().runRoot, "RunUI/GameMainUI/PauseBtnClicked"));
    EXPECT_FALSE(audio.hearing()) << "the run camera's listener is off while paused";
    EXPECT_EQ(runMusicVolume(), 0.f) << "the music holds its place, silent";
    Press(ButtonAt(GamePauseUI::Instance->gameObject(), "Card/BackBtnClicked"));
    EXPECT_TRUE(audio.hearing());
    EXPECT_GT(runMusicVolume(), 0.f);
}

TEST_F(HudTest, ScoreFactorBadgeDoublesWithDoubleScore) {
    // The badge shows the town score times the double-score factor: 7 alone, then 7 x 2 = 14.
    for (int b = 1; b <= 6; ++b) profile().SetBuildLevel(b, 1);  // town score 7
    hud().SetScoreFactor();
    EXPECT_EQ(hud().m_ScoreFactorText->text, "7");
    hero().StartDoubleScore();
    Frames(1);
    EXPECT_EQ(hud().m_ScoreFactorText->text, "14");
    EXPECT_TRUE(hud().jifenAni->GetCurrentAnimatorStateInfo(0).IsName("jifen_1"));
    EXPECT_TRUE(Shown(&hud().doubleScoreImg->gameObject()));
}

TEST_F(HudTest, CoinsAndScoreFollowTheRunAndPopUpsHideThemselves) {
    run().AddCoin(12);
    // The expected texts are read from the run and cut to whole numbers, as the display shows
    // them.
    EXPECT_EQ(hud().m_CoinNum->text, std::to_string(static_cast<int>(run().m_GetCoin)));
    EXPECT_EQ(hud().m_ScoreText->text, std::to_string(static_cast<int>(run().m_GameScore)));
    hud().ShowMissionReward(150);
    EXPECT_EQ(hud().dailyCoinNum->text, "+150");
    EXPECT_TRUE(Shown(hud().huodeObj));
    hud().ShowBaiPing();
    EXPECT_TRUE(Shown(hud().baiPing));
    Seconds(0.25f);
    EXPECT_FALSE(Shown(hud().baiPing));
    // Adds up to 5.15 s since the reward was shown, by when it has hidden itself; the white flash
    // was already gone after 0.25 s.
    Seconds(4.9f);
    EXPECT_FALSE(Shown(hud().huodeObj));
}

TEST_F(HudTest, BoxStripShowsHangingBoxesAndPopsBackAfterThreeSeconds) {
    ASSERT_TRUE(profile().GetTB(TBType::BigTB));
    ASSERT_TRUE(profile().GetTB(TBType::FreeTB));
    hud().UpdateBoxShow();
    // Leaves time for the strip to grow to full size before its scale is read.
    Seconds(0.6f);
    EXPECT_NEAR(hud().treasureBox->localScale().x, 1.f, 0.01f);
    EXPECT_TRUE(hud().boxListTrans[0]->GetChild(0).gameObject().activeSelf());
    EXPECT_TRUE(hud().boxListTrans[1]->GetChild(0).gameObject().activeSelf());
    EXPECT_FALSE(hud().boxListTrans[2]->GetChild(0).gameObject().activeSelf());
    hud().SetBoxShow(4, 2);  // no fifth slot: nothing drawn, the strip still pops
    // Covers the three seconds on show and the shrinking back to scale 0 that follows.
    Seconds(3.6f);
    EXPECT_NEAR(hud().treasureBox->localScale().x, 0.f, 0.01f);
}

TEST_F(HudTest, DeathClearsEveryPowerUp) {
    hud().StartUsePropTime(2);
    hud().StartUsePropTime(5);
    hero().PlayerDead(1, false);
    // Goes through all five icons, including those this test never started, so a death that
    // wrongly shows one is caught too.
    for (auto* i : {hud().broleImg, hud().magnetImg, hud().planeImg, hud().doubleCoinImg, hud().doubleScoreImg})
        EXPECT_FALSE(Shown(&i->gameObject()));
    EXPECT_FALSE(hud().checkManget || hud().checkDoubleScore);
    EXPECT_EQ(run().doubleScoreFactor, 1);
}

} // namespace
} // namespace tavrin::testing
