/*
 * Plays whole runs to the results panel and checks what happens to coins, daibi, revives and the
 * save file on each way out of it. RunAndGiveUp does the usual path from town to run, pause, quit
 * and results; other tests die and let the revive offer lapse. The tests then press a button of
 * the panel and compare the profile in memory with the file on disk, as the two may differ when a
 * save fails. Payment answers, reported events and interstitials are read from the fixture's
 * recordings.
 */
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "foundation/character_data.h"
#include "runflow/game_buy_db_ui.h"
#include "runflow/game_pause_ui.h"
#include "runflow/game_revive_ui.h"
#include "runflow/game_success_ui.h"
#include "runflow/save_notice.h"
#include "runflow/tavrin_scene_manager.h"
#include "tests/runflow/run_flow_fixture.h"

namespace tavrin::testing {
namespace {

class ResultsTest : public RunFlowTest {
protected:
    // Starting values for the profile. A test changes them before it loads the scene; later
    // changes have no effect on the profile in play.
    int daibi = 10, guide = 4, coins = 500;
    void PrepareProfile(NewPlayerData& p) override {
        p.SetGuideState(guide);
        p.SetDaiBiNum(daibi);
        p.SetCoinNum(coins);
    }
    GameSuccessUI& results() { return *GameSuccessUI::Instance; }
    // a run that gathers `runCoins`, then is given up from the pause panel
    void RunAndGiveUp(float runCoins) {
        LoadUIScene();
        StartRunFromTown();
        ASSERT_TRUE(UntilRunning());
        Seconds(1.f);
        GameMainUI_Pause();
        ASSERT_TRUE(GamePauseUI::Instance->isShowing());
        run().m_GetCoin = runCoins;  // frozen from here: no more coins
        Press(ButtonAt(GamePauseUI::Instance->gameObject(), "Card/QuitBtnClicked"));
        // The results open a moment after quitting, not in the same frame.
        Seconds(0.6f);
        ASSERT_TRUE(results().isShowing());
    }
    void GameMainUI_Pause();
    // Parses the file as it is on disk, so it shows what would survive if the game ended now. A
    // broken file throws and fails the test.
    nlohmann::json Saved() { return nlohmann::json::parse(savedText()); }
};

void ResultsTest::GameMainUI_Pause() { Press(ButtonAt(*ui().runRoot, "RunUI/GameMainUI/PauseBtnClicked")); }

// The price is the whole part of coins / 50, plus 2. For 149 coins that is 2 + 2 = 4, leaving 6 of
// 10 daibi and adding 298 coins. For 49.9 it is 0 + 2 = 2, and the fraction is dropped before
// doubling: 49 x 2 = 98.
TEST_F(ResultsTest, DoublingCoinsCostsCoinsOverFiftyPlusTwoAndCreditsTwiceInTotal) {
    const struct {
        float runCoins;
        const char* price;
        int daibiAfter;
        int coinsAfter;
    } cases[] = {{149, "4", 6, 500 + 298}, {0, "2", 8, 500}, {49.9f, "2", 8, 500 + 98}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.runCoins);
        // Gives every case its own profile and scene, so neither coins nor daibi carry over from
        // the one before.
        TearDown();
        SetUp();
        RunAndGiveUp(c.runCoins);
        EXPECT_EQ(results().doubleCoistT->text, c.price);
        // Drops what entering and ending the run reported, so the count of 63 at the end covers
        // only the steps from the doubling on.
        umeng.clear();
        Press(ButtonAt(results().gameObject(), "Card/ClickDoubleCoinBtn"));
        EXPECT_EQ(profile().GetDaiBiNum(), c.daibiAfter);
        EXPECT_FALSE(Shown(results().doubleCoinObj));
        EXPECT_EQ(results().coinNum->text, "+" + std::to_string(static_cast<int>(c.runCoins) * 2));
        EXPECT_EQ(Saved()["DaiBi"].get<int>(), c.daibiAfter) << "doubling saves at once";
        Press(ButtonAt(results().gameObject(), "Card/Buttons/ClickBackBtn"));
        EXPECT_EQ(profile().GetCoinNum(), c.coinsAfter);
        EXPECT_TRUE(Shown(ui().townRoot));
        EXPECT_FALSE(Shown(ui().runRoot));
        EXPECT_EQ(std::count(umeng.begin(), umeng.end(), 63), 1);
    }
}

// Doubling 149 coins costs 4 daibi and the profile has 3, so the press must lead to the shop
// without taking anything.
TEST_F(ResultsTest, TooFewDaibiOpensTheShopAndLeavesThePanelOpen) {
    daibi = 3;
    RunAndGiveUp(149);
    Press(ButtonAt(results().gameObject(), "Card/ClickDoubleCoinBtn"));
    auto& shop = *GameBuyDBUI::Instance;
    ASSERT_TRUE(shop.isShowing());
    EXPECT_EQ(shop.needDb->text, "4");
    EXPECT_TRUE(results().isShowing());
    EXPECT_EQ(profile().GetDaiBiNum(), 3);
    // a junk answer and a refusal grant nothing; the shop stays
    Press(ButtonAt(shop.gameObject(), "Card/ClickBuyBtn"));
    // Only the exact answer "1" counts as paid. "1 " and "11" would get through a check of the
    // first character, and the last entry is not valid UTF-8.
    for (const char* junk : {"0", "", "yes", "1 ", "11", "\xff\xfe"}) android->Reply(junk);
    EXPECT_EQ(profile().GetDaiBiNum(), 3);
    EXPECT_TRUE(shop.isShowing());
    // paid: the answer arrives twice and late (after the one-second block)
    Seconds(1.5f);
    Press(ButtonAt(shop.gameObject(), "Card/ClickBuyBtn"));
    // One request was refused and one is now open, so both presses reached the payment side.
    ASSERT_EQ(android->pays.size(), 2u);
    Seconds(2.f);
    android->Reply("1");
    // The repeated answer must find nothing left to grant: 3 + 50 = 53, not 103.
    android->Reply("1");
    EXPECT_EQ(profile().GetDaiBiNum(), 53) << "one pack of 50, granted once";
    EXPECT_FALSE(shop.isShowing());
    EXPECT_EQ(Saved()["DaiBi"].get<int>(), 53);
    Press(ButtonAt(results().gameObject(), "Card/ClickDoubleCoinBtn"));
    // The doubling refused earlier now goes through at the same price: 53 - 4 = 49.
    EXPECT_EQ(profile().GetDaiBiNum(), 49);
}

TEST_F(ResultsTest, ReplayResetsRevivesCreditsOnceAndRunsAgainWithoutTheOpeningMove) {
    daibi = 50;
    LoadUIScene();
    StartRunFromTown();
    ASSERT_TRUE(UntilRunning());
    run().AddCoin(30);
    DieAndWaitForOffer();
    Press(ButtonAt(GameReviveUI::Instance->gameObject(), "Card/ClickCoinRevive"));
    ASSERT_TRUE(UntilRunning());
    EXPECT_EQ(GameReviveUI::resurgenceNum, 2);
    // With no revives of the character's own left, the death leads to the offer again.
    run().reviveNum = 0;
    DieAndWaitForOffer();
    // The offer is left unanswered until it runs out and gives way to the results.
    Seconds(8.6f);
    ASSERT_TRUE(results().isShowing());
    Press(ButtonAt(results().gameObject(), "Card/Buttons/ClickRestartBtn"));
    EXPECT_FALSE(results().isShowing());
    // The paid revive had brought the count from 3 to 2; a replay starts again with 3.
    EXPECT_EQ(GameReviveUI::resurgenceNum, 3);
    EXPECT_EQ(run().reviveNum, CharacterData::Instance().GetResurrectionNum(profile().GetChosenCharacter()));
    // The 500 of the profile plus the 30 of the run. The next checks show the run's own count back
    // at 0, so these coins cannot be credited again.
    EXPECT_EQ(profile().GetCoinNum(), 530);
    EXPECT_EQ(Saved()["Coin"].get<int>(), 530);
    EXPECT_EQ(run().m_GetCoin, 0.f);
    EXPECT_EQ(results().coinNum->text, "+0");
    EXPECT_TRUE(Shown(ui().runRoot)) << "a replay stays in the run";
    // The two waits stand on either side of the 2 s delay: still paused at 1.9 s, running at 2.1
    // s.
    Seconds(1.9f);
    EXPECT_TRUE(run().pauseRun);
    Seconds(0.2f);
    EXPECT_FALSE(run().pauseRun) << "running again 2 s after the replay";
    // the next offer asks 10 again
    DieAndWaitForOffer();
    EXPECT_EQ(GameReviveUI::Instance->coinNumTex->text, "10");
}

TEST_F(ResultsTest, WhatIsSavedWhen) {
    coins = 100;
    RunAndGiveUp(40);
    auto s = Saved();
    EXPECT_EQ(s["RunLevel"].get<int>(), 1) << "the run level is saved when the results open";
    EXPECT_EQ(s["Score"].get<int>(), profile().GetScore());
    EXPECT_GT(profile().GetScore(), 0);
    EXPECT_EQ(s["Coin"].get<int>(), 140) << "the run's coins are saved with the run count, before any button";
    EXPECT_TRUE(Shown(results().gaofenImg ? &results().gaofenImg->gameObject() : nullptr)) << "a first score is a new best";
    Press(ButtonAt(results().gameObject(), "Card/Buttons/ClickBackBtn"));
    // Still 100 + 40: the coins were credited when the results opened, and leaving must not add
    // them a second time.
    EXPECT_EQ(Saved()["Coin"].get<int>(), 140);
    // Compares the whole list, so the order counts and a repeated interstitial would fail.
    EXPECT_EQ(interstitials, (std::vector<int>{4, 7}));
}

// Every way of leaving the results (or of the game ending there) keeps the run's coins,
// once, or twice for a paid doubling.
TEST_F(ResultsTest, NoWayOfLeavingLosesOrRepeatsTheRunsCoins) {
    // The run brings 37 coins on top of 100, giving 137, or 100 + 2 x 37 = 174 when doubled. Each
    // case names one way out.
    const struct {
        const char* how;
        bool doubled;
        int coinsAfter;
    } cases[] = {{"back", false, 137}, {"restart", false, 137}, {"box", false, 137},     {"build", false, 137},
                 {"quit", false, 137}, {"focus", false, 137},   {"killed", false, 137},  {"back", true, 174},
                 {"restart", true, 174}, {"quit", true, 174},   {"killed", true, 174}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.doubled ? " doubled" : ""));
        TearDown();
        SetUp();
        coins = 100;
        RunAndGiveUp(37);
        if (c.doubled) Press(ButtonAt(results().gameObject(), "Card/ClickDoubleCoinBtn"));
        const std::string how = c.how;
        if (how == "back") Press(ButtonAt(results().gameObject(), "Card/Buttons/ClickBackBtn"));
        else if (how == "restart") Press(ButtonAt(results().gameObject(), "Card/Buttons/ClickRestartBtn"));
        else if (how == "box") Press(ButtonAt(results().gameObject(), "Card/ClickTreasureBoxBtn"));
        else if (how == "build") Press(ButtonAt(results().gameObject(), "Card/Buttons/ClickBuildBtn"));
        else if (how == "quit") app().Quit(0);
        else if (how == "focus") app().SetPaused(true);
        // "killed": nothing more runs; the file is all that is left
        EXPECT_EQ(Saved()["Coin"].get<int>(), c.coinsAfter);
        EXPECT_EQ(Saved()["RunLevel"].get<int>(), 1);
        // Memory and file must agree, or the next save would change the player's coins.
        EXPECT_EQ(profile().GetCoinNum(), c.coinsAfter);
        if (how == "restart") {
            // the replay's own end credits only its own coins
            run().m_GetCoin = 5;
            // Both revive counts go to 0 so that nothing brings the hero back and the replay ends
            // in the results.
            run().reviveNum = 0;
            GameReviveUI::resurgenceNum = 0;
            ASSERT_TRUE(UntilRunning());
            DieAndWaitForOffer();
            Seconds(9.f);
            ASSERT_TRUE(results().isShowing());
            // Reads the run's count instead of using 5, because the hero may pick up more coins
            // before dying.
            EXPECT_EQ(Saved()["Coin"].get<int>(), c.coinsAfter + static_cast<int>(run().m_GetCoin));
            EXPECT_EQ(Saved()["RunLevel"].get<int>(), 2);
        }
    }
}

// A save that cannot be written must not keep the player on the results: the game goes on,
// says so once, and the next save point tries again.
TEST_F(ResultsTest, AFailedSaveLeavesTheResultsAndIsToldOnce) {
    coins = 100;
    RunAndGiveUp(20);
    ASSERT_NE(SaveNotice::Instance, nullptr);
    EXPECT_FALSE(SaveNotice::Instance->isShowing());
    // something in the way of the file being written: every save fails from here
    const std::filesystem::path blocker = dataDir() + "NewPlayerData.tmp";
    // A directory with the temporary file's name keeps that file from being opened for writing, so
    // saves fail while the old save stays as it was.
    std::filesystem::create_directories(blocker);
    Press(ButtonAt(results().gameObject(), "Card/ClickDoubleCoinBtn"));
    EXPECT_TRUE(profile().saveFailing());
    ASSERT_TRUE(SaveNotice::Instance->isShowing());
    const std::string told = SaveNotice::Instance->text();
    EXPECT_EQ(told, "Your progress cannot be saved: the save file cannot be written.");
    // Lets the notice close by itself, so that a second one would be noticed after the next failed
    // save.
    Seconds(SaveNotice::kShowSeconds + 0.5f);
    EXPECT_FALSE(SaveNotice::Instance->isShowing());
    Press(ButtonAt(results().gameObject(), "Card/Buttons/ClickBackBtn"));
    EXPECT_FALSE(results().isShowing()) << "the results were left";
    EXPECT_TRUE(Shown(ui().townRoot));
    EXPECT_FALSE(SaveNotice::Instance->isShowing()) << "told once, not at every failed save";
    // The paid doubling holds in memory, 100 + 2 x 20 = 140, while the file still has the 100 + 20
    // written when the results opened.
    EXPECT_EQ(profile().GetCoinNum(), 140);
    EXPECT_EQ(Saved()["Coin"].get<int>(), 120) << "the file keeps the last save that worked";
    // room again: the next save point writes everything
    std::filesystem::remove(blocker);
    StartRunFromTown();
    ASSERT_TRUE(UntilRunning());
    // Pausing the app is a save point, and here the first that can succeed since the directory was
    // removed.
    app().SetPaused(true);
    EXPECT_FALSE(profile().saveFailing());
    EXPECT_EQ(Saved()["Coin"].get<int>(), 140);
    // A completed save leaves no temporary copy of the backup behind.
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "NewPlayerData.bak.tmp"));
}

// Errors about space, quota or file size give text 106, those about missing permission or a
// read-only disk give 107, and everything else, an empty reason included, gives 108.
TEST(SaveNoticeTest, TheReasonIsOneThePlayerCanRead) {
    const struct {
        int error;
        int text;
    } cases[] = {{ENOSPC, 106}, {EFBIG, 106}, {EDQUOT, 106}, {EROFS, 107}, {EACCES, 107},
                 {EPERM, 107},  {EISDIR, 108}, {EIO, 108},    {0, 108}};
    for (auto& c : cases) {
        // The message is built with this system's own strerror, so the cases do not depend on one
        // fixed wording.
        const std::string why = "cannot create temporary file for /d/NewPlayerData: " + std::string(std::strerror(c.error));
        EXPECT_EQ(SaveNotice::ReasonText(why), c.text) << why;
    }
    EXPECT_EQ(SaveNotice::ReasonText(""), 108);
}

// In guide states 1 and 3 the treasure box is the only way on, and from state 4 the ordinary
// buttons take its place; the two groups are never shown together.
TEST_F(ResultsTest, DuringTheTutorialOnlyTheBoxExitShows) {
    const struct {
        int guide;
        bool box, buttons;
    } cases[] = {{1, true, false}, {3, true, false}, {4, false, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.guide);
        TearDown();
        SetUp();
        guide = c.guide;
        RunAndGiveUp(0);
        EXPECT_EQ(Shown(results().boxObj), c.box);
        EXPECT_EQ(Shown(results().buttonsObj), c.buttons);
    }
}

// The hint needs saved and new coins to reach 150 together: 100 + 40 = 140 is too little, 100 + 60
// = 160 is enough. The last case has plenty of coins but nothing left to build.
TEST_F(ResultsTest, BuildingHintCountsThisRunsCoinsAndNeverShowsForACompleteTown) {
    const struct {
        int profileCoins;
        float runCoins;
        bool complete;
        bool hint;
    } cases[] = {{100, 40, false, false}, {100, 60, false, true}, {200, 0, false, true}, {100000, 500, true, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.profileCoins + c.runCoins);
        TearDown();
        SetUp();
        coins = c.profileCoins;
        NewPlayerData::Instance();
        // Twelve buildings at level 4 make the town complete. They are set before the run, since
        // the hint is read when the results have opened.
        if (c.complete)
            for (int b = 1; b <= 12; ++b) NewPlayerData::Instance().SetBuildLevel(b, 4);
        RunAndGiveUp(c.runCoins);
        EXPECT_EQ(Shown(results().buildHint), c.hint);  // the first step costs 150 coins
    }
}

// Goes round twice, because only the second entry shows that going back to the town put the hero
// and the revive count in order.
TEST_F(ResultsTest, TheTownStartButtonResetsRevivesAndBackToTownReinitialisesTheHero) {
    LoadUIScene();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // A value other than 3, so that the check after entering proves the start button reset it.
        GameReviveUI::resurgenceNum = 1;
        StartRunFromTown();
        EXPECT_EQ(GameReviveUI::resurgenceNum, 3);
        EXPECT_TRUE(Shown(ui().runRoot));
        Frames(1);
        EXPECT_LT(hero().transform().localPosition().z, -40.f) << "each entry plays the opening move";
        ASSERT_TRUE(UntilRunning());
        GameMainUI_Pause();
        Press(ButtonAt(GamePauseUI::Instance->gameObject(), "Card/QuitBtnClicked"));
        Seconds(0.6f);
        Press(ButtonAt(results().gameObject(), "Card/Buttons/ClickBackBtn"));
        EXPECT_TRUE(Shown(ui().townRoot));
        // The exact starting place of the opening move, which the next entry relies on to play it
        // from the beginning.
        EXPECT_EQ(hero().transform().localPosition().z, -55.f);
    }
    // Each is reported once per round, so two rounds give two.
    EXPECT_EQ(std::count(umeng.begin(), umeng.end(), 1), 2);
    EXPECT_EQ(std::count(umeng.begin(), umeng.end(), 65), 2);
}

} // namespace
} // namespace tavrin::testing

namespace tavrin::testing {
namespace {

class LeaveEarlyTest : public RunFlowTest {
    void PrepareProfile(NewPlayerData& p) override { p.SetGuideState(4); }
};

// Leaves the run while the hero is still being brought in, when the end of the opening move would
// normally start the run. Going back to the town must cancel that, or the hero would run on
// unseen.
TEST_F(LeaveEarlyTest, ARunLeftDuringItsOpeningMoveStaysStillInTheTown) {
    LoadUIScene();
    StartRunFromTown();
    Frames(10);
    // Makes sure the opening move is still going on; quitting after it would not test the
    // cancelling.
    ASSERT_LT(hero().transform().localPosition().z, -40.f);
    Press(ButtonAt(*ui().runRoot, "RunUI/GameMainUI/PauseBtnClicked"));
    Press(ButtonAt(GamePauseUI::Instance->gameObject(), "Card/QuitBtnClicked"));
    Seconds(0.6f);
    ASSERT_TRUE(GameSuccessUI::Instance->isShowing());
    Press(ButtonAt(GameSuccessUI::Instance->gameObject(), "Card/Buttons/ClickBackBtn"));
    // Long enough for a move that was not cancelled to finish and clear the pause flag.
    Seconds(3.f);
    EXPECT_EQ(hero().transform().localPosition().z, -55.f);
    EXPECT_TRUE(run().pauseRun) << "the opening camera move did not start a run behind the town";
    // and the next entry plays the whole opening move again
    StartRunFromTown();
    Seconds(1.f);
    // A full second in, the hero is still well short of the end, so the move began again at -55
    // and did not go on from where it was left.
    EXPECT_LT(hero().transform().localPosition().z, -10.f);
    EXPECT_TRUE(UntilRunning());
}

} // namespace
} // namespace tavrin::testing
