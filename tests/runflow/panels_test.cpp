/*
 * Covers the screen-size factor and the small panels around a run: the daibi shop, the count-down,
 * the transition overlay and play with adverts that never load. Apart from the plain calculation,
 * each test loads the scene and enters the run from the town, then moves game time just short of
 * and just past a deadline to pin down when the pause ends.
 */
#include "foundation/pay_data.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "runflow/game_buy_db_ui.h"
#include "runflow/game_start_count_ui.h"
#include "runflow/game_trans_ui.h"
#include "runflow/tavrin_scene_manager.h"
#include "tests/runflow/run_flow_fixture.h"

namespace tavrin::testing {
namespace {

TEST(SceneManagerMath, AdjustorForTallScreens) {
    const struct {
        // The tall cases fit height over width divided by the same ratio of a 750 x 1334 screen:
        // 2340/1080 = 2.1667, and 2.1667/1.7787 = 1.2181. Screens no taller than that give 0.
        float w, h, adjustor;
    } cases[] = {{1080, 2340, 1.2181f}, {1080, 1920, 0}, {750, 1334, 0}, {405, 720, 0}, {720, 1600, 1.2493f}};
    for (auto& c : cases) EXPECT_NEAR(TavrinSceneManager::AdjustorFor(c.w, c.h), c.adjustor, 1e-3f) << c.w << "x" << c.h;
}

class PanelsTest : public RunFlowTest {
protected:
    void PrepareProfile(NewPlayerData& p) override { p.SetGuideState(4); }
};

TEST_F(PanelsTest, DaibiShopOffersTheSmallPackWhenItCovers) {
    LoadUIScene();
    StartRunFromTown();  // a screen of the run
    auto& shop = *GameBuyDBUI::Instance;
    // Taken from the data, so the cases stay on the edge of the small pack if its size changes:
    // exactly enough, one less and one more.
    int small = PayData::Instance().GetCommodityData(1).getNum;
    const struct {
        int need, pack;
    } cases[] = {{small, 1}, {small - 1, 1}, {small + 1, 2}, {0, 1}};
    for (auto& c : cases) {
        shop.InitUIInfo(c.need);
        EXPECT_EQ(shop.payId(), c.pack) << c.need;
        EXPECT_EQ(shop.needDb->text, std::to_string(c.need));
        EXPECT_EQ(shop.buyNum->text, std::to_string(PayData::Instance().GetCommodityData(c.pack).getNum));
        // The literals are split because a hex escape takes in every hex digit after it, and would
        // swallow the 0 or 4 of the price.
        EXPECT_EQ(shop.priceNum->text, c.pack == 1 ? "\xe2\x82\xac" "0.99" : "\xe2\x82\xac" "4.99");
    }
    // a refused payment changes nothing and leaves the shop open
    shop.InitUIInfo(10);
    shop.Show();
    shop.ClickBuyBtn();
    android->Reply("0");
    EXPECT_TRUE(shop.isShowing());
    EXPECT_EQ(std::count(umeng.begin(), umeng.end(), 64), 0);
    // Waits out the one-second block on the buy button left by the first press.
    Seconds(1.2f);
    shop.ClickBuyBtn();
    android->Reply("1");
    EXPECT_FALSE(shop.isShowing());
    EXPECT_EQ(std::count(umeng.begin(), umeng.end(), 64), 1);
}

TEST_F(PanelsTest, CountDownShowsFourToOneThenStartsTheRun) {
    LoadUIScene();
    StartRunFromTown();
    ASSERT_TRUE(UntilRunning());
    run().pauseRun = true;
    auto& count = *GameStartCountUI::Instance;
    // Joins the names of all active digits, so two shown at once would read as "43" and fail.
    auto shown = [&] {
        std::string s;
        for (auto* c : count.transform().children())
            if (c->gameObject().activeSelf()) s += c->gameObject().name();
        return s;
    };
    count.Show();
    EXPECT_EQ(shown(), "4");
    for (const char* n : {"3", "2", "1"}) {
        Seconds(1.f);
        EXPECT_EQ(shown(), n);
        EXPECT_TRUE(run().pauseRun);
    }
    Seconds(1.02f);
    EXPECT_FALSE(count.gameObject().activeSelf());
    EXPECT_FALSE(run().pauseRun) << "the run starts after 4 s";
}

TEST_F(PanelsTest, TransitionOverlayStartsTheRunTwoSecondsLaterOnce) {
    LoadUIScene();
    StartRunFromTown();
    ASSERT_TRUE(UntilRunning());
    run().pauseRun = true;
    auto& t = *GameTransUI::Instance;
    t.Show();
    // The first count would have ended at 2 s, which is 1 s from here. Still being paused 1.95 s
    // after this call shows that it was dropped.
    Seconds(1.f);
    t.Show();  // shown again: the count starts over
    EXPECT_TRUE(t.isShowing());
    EXPECT_TRUE(t.transform().GetChild(0).gameObject().activeSelf()) << "a 405 x 720 window is not a tall screen";
    Seconds(1.95f);
    EXPECT_TRUE(run().pauseRun);
    Seconds(0.1f);
    EXPECT_FALSE(run().pauseRun);
    EXPECT_FALSE(t.isShowing());
}

TEST_F(PanelsTest, InterstitialsThatNeverLoadLockNothing) {
    ads->holdLoads = true;
    LoadUIScene();
    // The second round shows that an advert still waiting from the first keeps neither the town
    // nor the next run from opening.
    for (int round = 0; round < 2; ++round) {
        StartRunFromTown();
        ASSERT_TRUE(UntilRunning());
        Press(ButtonAt(*ui().runRoot, "RunUI/GameMainUI/PauseBtnClicked"));
        Press(ButtonAt(*ui().runRoot, "RunUI/GamePauseUI/Card/QuitBtnClicked"));
        Seconds(0.6f);
        Press(ButtonAt(*ui().runRoot, "RunUI/GameSuccessUI/Card/Buttons/ClickBackBtn"));
        EXPECT_TRUE(Shown(ui().townRoot));
    }
    EXPECT_EQ(ads->interstitialShows, 0);
    EXPECT_GE(ads->interstitialUnits.size(), 2u);
}

} // namespace
} // namespace tavrin::testing
