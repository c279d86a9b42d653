/*
 * Plays whole runs up to a death and checks what the revive offer does next: a daibi payment or a
 * finished advert takes the hero back into the run, while a countdown that runs out leads to the
 * results panel. StartRun loads the scene and waits until the hero is running. The countdown
 * follows the game's clock, so the cases step frames at 60 per second and look shortly before and
 * after the main time limits.
 */
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "runflow/game_buy_db_ui.h"
#include "runflow/game_main_ui.h"
#include "runflow/game_pause_ui.h"
#include "runflow/game_revive_ui.h"
#include "runflow/game_success_ui.h"
#include "services/pay_manager.h"
#include "tests/runflow/run_flow_fixture.h"

namespace tavrin::testing {
namespace {

class ReviveTest : public RunFlowTest {
protected:
    // Read by PrepareProfile while the scene loads, so a case that wants another balance must set
    // it before StartRun.
    int daibi = 100;
    void PrepareProfile(NewPlayerData& p) override {
        p.SetGuideState(1);
        p.SetDaiBiNum(daibi);
    }
    void SetUp() override {
        RunFlowTest::SetUp();
    }
    // the town's start button, then the opening move
    void StartRun() {
        LoadUIScene();
        ASSERT_TRUE(Shown(ui().townRoot));
        StartRunFromTown();
        Frames(1);
        ASSERT_TRUE(UntilRunning());
    }
    GameReviveUI& offer() { return *GameReviveUI::Instance; }
    bool offerShown() { return offer().isShowing(); }
    bool resultsShown() { return GameSuccessUI::Instance->isShowing(); }
    std::string price() { return offer().coinNumTex->text; }
    void BackToRunning() { ASSERT_TRUE(UntilRunning(4.f)); }
};

TEST_F(ReviveTest, OfferOpensAfterOneAndAHalfSecondsAndEndsTheRunAfterEight) {
    StartRun();
    hero().PlayerDead(1, false);
    // 87 frames, just short of the 90 that make 1.5 s; the 6 after it reach 93, just past.
    Seconds(1.45f);
    EXPECT_FALSE(offerShown());
    Frames(6);
    ASSERT_TRUE(offerShown());
    EXPECT_EQ(offer().countTimeText->text, "8");
    EXPECT_NEAR(offer().progressImg->fillAmount, 1.f, 0.02f);
    EXPECT_EQ(price(), "10");
    EXPECT_EQ(offer().dbNum->text, "100");
    Seconds(4.f);
    EXPECT_EQ(offer().countTimeText->text, "4");
    EXPECT_NEAR(offer().progressImg->fillAmount, 0.5f, 0.03f);
    // About 7.9 s of the 8 are gone after this; the next 0.2 s carries the countdown over its end.
    Seconds(3.9f);
    EXPECT_TRUE(offerShown());
    Seconds(0.2f);
    EXPECT_FALSE(offerShown());
    EXPECT_EQ(interstitials, std::vector<int>{6});
    EXPECT_FALSE(resultsShown());
    // The results follow the closed offer by half a second, so they are still absent above and
    // present after 0.55 s more.
    Seconds(0.55f);
    EXPECT_TRUE(resultsShown());
    EXPECT_EQ(profile().GetDaiBiNum(), 100) << "declining costs nothing";
}

TEST_F(ReviveTest, PricesRiseTenTwentyFortyAndTheFourthDeathSkipsTheOffer) {
    StartRun();
    // resurgenceNum starts at 3 and each paid revive takes one: at 3 the price is 10, at 2 it is
    // 20, at 1 it is 40, and at 0 no offer opens. The balance goes 100 - 10 = 90, 90 - 20 = 70, 70
    // - 40 = 30.
    const struct {
        const char* price;
        int daibiAfter;
    } deaths[] = {{"10", 90}, {"20", 70}, {"40", 30}};
    for (auto& d : deaths) {
        SCOPED_TRACE(d.price);
        DieAndWaitForOffer();
        ASSERT_TRUE(offerShown());
        EXPECT_EQ(price(), d.price);
        Press(ButtonAt(offer().gameObject(), "Card/ClickCoinRevive"));
        EXPECT_FALSE(offerShown());
        EXPECT_EQ(profile().GetDaiBiNum(), d.daibiAfter);
        Frames(1);
        EXPECT_TRUE(run().pauseRun) << "the overlay holds the run";
        BackToRunning();
    }
    EXPECT_EQ(GameReviveUI::resurgenceNum, 0);
    // Counted rather than compared as a list, because other events may be recorded too; one 62
    // belongs to each paid revive.
    EXPECT_EQ(std::count(umeng.begin(), umeng.end(), 62), 3);
    hero().PlayerDead(1, false);
    // With the 2 frames below this makes 92, past the usual opening at 90; 24 more stop at 116,
    // before the 2 s mark of 120, and the last 9 reach 125.
    Seconds(1.5f);
    Frames(2);
    EXPECT_FALSE(offerShown());
    Seconds(0.4f);
    EXPECT_FALSE(resultsShown());
    Seconds(0.15f);
    EXPECT_TRUE(resultsShown()) << "1.5 s + 0.5 s after the fourth death";
    EXPECT_EQ(profile().GetDaiBiNum(), 30);
}

TEST_F(ReviveTest, ShortOfDaibiOpensTheShopAndHoldsTheClockUntilItCloses) {
    daibi = 15;
    StartRun();
    GameReviveUI::resurgenceNum = 2;  // a second death: price 20
    DieAndWaitForOffer();
    ASSERT_EQ(price(), "20");
    Seconds(1.f);
    Press(ButtonAt(offer().gameObject(), "Card/ClickCoinRevive"));
    auto& shop = *GameBuyDBUI::Instance;
    ASSERT_TRUE(shop.isShowing());
    EXPECT_EQ(shop.needDb->text, "20");
    EXPECT_EQ(shop.payId(), 1) << "the 50 pack covers 20";
    EXPECT_EQ(GameReviveUI::resurgenceNum, 2);
    // The 12 s below would outlast the whole 8 s countdown, so an open offer with the same
    // m_pastTime shows that the clock stood still.
    float held = offer().m_pastTime;
    Seconds(12.f);
    EXPECT_TRUE(offerShown()) << "the clock stays held while the shop is open";
    EXPECT_FLOAT_EQ(offer().m_pastTime, held);

    // buying: the scripted store says yes
    Press(ButtonAt(shop.gameObject(), "Card/ClickBuyBtn"));
    ASSERT_EQ(android->pays.size(), 1u);
    EXPECT_EQ(android->pays[0].payId, 1);
    android->Reply("1");
    EXPECT_FALSE(shop.isShowing());
    // 15 + 50 = 65. The purchase alone does not revive: the offer stays open, its balance text is
    // refreshed, and a second press pays 20, leaving 45.
    EXPECT_EQ(profile().GetDaiBiNum(), 65);
    EXPECT_EQ(offer().dbNum->text, "65");
    Seconds(1.f);
    EXPECT_GT(offer().m_pastTime, held + 0.9f) << "closing the shop resumes the clock";
    Press(ButtonAt(offer().gameObject(), "Card/ClickCoinRevive"));
    EXPECT_FALSE(offerShown());
    EXPECT_EQ(profile().GetDaiBiNum(), 45);
    EXPECT_EQ(GameReviveUI::resurgenceNum, 1);
}

TEST_F(ReviveTest, ClosingTheShopWithoutBuyingResumesTheClockAndTheRunEnds) {
    daibi = 0;
    StartRun();
    DieAndWaitForOffer();
    Press(ButtonAt(offer().gameObject(), "Card/ClickCoinRevive"));
    ASSERT_TRUE(GameBuyDBUI::Instance->isShowing());
    Seconds(3.f);
    Press(ButtonAt(GameBuyDBUI::Instance->gameObject(), "Card/ClickCloseBtn"));
    EXPECT_FALSE(offer().timeHeld());
    // Longer than the full 8 s, so the countdown ends however much of it had passed before the
    // shop opened.
    Seconds(8.2f);
    EXPECT_FALSE(offerShown());
    Seconds(0.6f);
    EXPECT_TRUE(resultsShown());
}

TEST_F(ReviveTest, PauseDuringTheOfferDoesNothingAndTheOfferStillEnds) {
    StartRun();
    DieAndWaitForOffer();
    ASSERT_TRUE(offerShown());
    GameMainUI::Instance->PauseBtnClicked();
    Frames(2);
    EXPECT_FALSE(GamePauseUI::Instance->isShowing()) << "the run is frozen: pause is ignored";
    app().SetPaused(true);  // the window loses focus for a while
    Frames(30);
    app().SetPaused(false);
    Seconds(8.f);
    EXPECT_FALSE(offerShown());
    Seconds(0.6f);
    EXPECT_TRUE(resultsShown());
    EXPECT_EQ(profile().GetRunLevel(), 1);
}

// ---- the advert revive (its button is hidden in the shipped flow, its handler stays) ----

TEST_F(ReviveTest, VideoWatchedToTheEndRevivesOnceClosedEarlyOnlyResumes) {
    StartRun();
    DieAndWaitForOffer();
    ASSERT_TRUE(ads->videoLoaded());
    offer().ClickAdReviveBtn();
    EXPECT_TRUE(ads->videoShowing());
    EXPECT_EQ(engine::Time::timeScale, 0.f) << "the game's clock stands while a video plays";
    float t = offer().m_pastTime;
    Frames(60);
    EXPECT_FLOAT_EQ(offer().m_pastTime, t);
    ads->CloseVideoEarly();
    EXPECT_EQ(engine::Time::timeScale, 1.f);
    EXPECT_TRUE(offerShown()) << "an unfinished video pays nothing";
    Frames(30);
    EXPECT_GT(offer().m_pastTime, t);

    // the next video was requested on close; this one is watched to the end
    ASSERT_TRUE(ads->videoLoaded());
    offer().ClickAdReviveBtn();
    ads->WatchVideoToEnd();
    EXPECT_EQ(engine::Time::timeScale, 1.f);
    EXPECT_FALSE(offerShown());
    EXPECT_EQ(GameReviveUI::resurgenceNum, 3) << "an advert revive is not a paid one";
    BackToRunning();
    ads->WatchVideoToEnd();  // a repeated report changes nothing
    EXPECT_EQ(hero().playerState, PlayerState_Run);
    EXPECT_FALSE(offerShown());
}

TEST_F(ReviveTest, AVideoThatNeverLoadsLeavesTheOfferRunning) {
    // Set before the scene loads, so that video requests stay pending until FinishVideoLoad
    // answers them.
    ads->holdLoads = true;
    StartRun();
    DieAndWaitForOffer();
    ASSERT_FALSE(ads->videoLoaded());
    offer().ClickAdReviveBtn();
    EXPECT_FALSE(ads->videoShowing());
    EXPECT_EQ(engine::Time::timeScale, 1.f);
    ads->FinishVideoLoad(false);  // the load fails
    offer().ClickAdReviveBtn();   // only asks for a new one
    // Two in all: the load that failed and the one the second press asked for.
    EXPECT_EQ(ads->videoLoads.size(), 2u);
    Seconds(8.1f);
    EXPECT_FALSE(offerShown());
    Seconds(0.6f);
    EXPECT_TRUE(resultsShown());
}

} // namespace
} // namespace tavrin::testing
