// Daily missions: the refresh at the first launch of a day, the biased draw, counters fed
// by the run's hooks, the 1000 coins once, the streak and its claims, and the clock moved.
#include <gtest/gtest.h>

#include "foundation/daily_mission_data.h"
#include "foundation/language_data.h"
#include "platform/core/random.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "profile/new_player_data.h"
#include "rewards/daily_mission_manager.h"
#include "rewards/daily_mission_ui.h"
#include "rewards/rewards_scene.h"
#include "runflow/run_flow_links.h"
#include "runner/run_links.h"
#include "tests/rewards/rewards_fixture.h"

namespace tavrin::testing {
namespace {

class DailyMissionsTest : public RewardsTest {
protected:
    DailyMissionManager& Launch() {
        DailyMissionManager::Destroy();
        auto& m = DailyMissionManager::Create();
        InstallRewardRunLinks();
        return m;
    }
    // gives today's open mission a known id
    void Force(int id) {
        profile().SetDailyMissionInfo(std::to_string(id) + ";" + std::to_string(Now().DayOfYear()) + ";1;1000");
    }
    // the run's hook, as a pickup, a jump or a second of running calls it
    void Run(const char* mission, int n) { RunLinks::Get().addDailyNums(mission, n); }
    // completes today's mission through the run's hooks
    void Complete() {
        auto& t = DailyMissionData::Instance();
        int id = DailyMissionManager::Instance->CurrentMissionId();
        ASSERT_GT(id, 0);
        static const char* names[] = {"", "Mission_BroleNums", "Mission_FlyNums", "Mission_MagnetNums",
                                      "Mission_DoubleCoinNums", "Mission_CoinNums", "Mission_RunTime",
                                      "Mission_JumpNums", "Mission_RollNums"};
        Run(names[t.GetDailyMissionType(id)], t.GetMissonNeedNum(id));
    }
};

TEST_F(DailyMissionsTest, TheFirstLaunchOfADayDrawsAMissionWorthOneThousandCoins) {
    profile().SetVideoRewardNum(3);
    profile().SetDailyNumsStr("1;2;3;4;5;6;7;8");
    auto& m = Launch();
    auto info = profile().GetDailyMissoinInfo();
    EXPECT_TRUE(info.ends_with(";1;1000")) << info;
    EXPECT_EQ(info.substr(info.find(';') + 1), std::to_string(Now().DayOfYear()) + ";1;1000");
    EXPECT_EQ(profile().GetDailyNumsStr(), "0;0;0;0;0;0;0;0");
    EXPECT_EQ(profile().GetVideoRewardNum(), 0);
    EXPECT_EQ(profile().GetLoginDay(), Now().DayOfYear());
    EXPECT_GT(m.CurrentMissionId(), 0);
    // a second launch the same day keeps it
    Launch();
    EXPECT_EQ(profile().GetDailyMissoinInfo(), info);
}

TEST_F(DailyMissionsTest, TheLastCoinOfARunCompletesTheMissionAndCreditsOnce) {
    Launch();
    Force(5);  // pick up 300 coins
    profile().SetCoinNum(0);
    Run("Mission_CoinNums", 150);
    Run("Mission_JumpNums", 3);  // another kind counts on its own
    Run("Mission_CoinNums", 149);
    EXPECT_EQ(profile().GetCoinNum(), 0);
    EXPECT_EQ(RunFlowLinks::Get().dailyNumsByType(5), 299) << "the run's mission panel reads the same counter";
    EXPECT_EQ(Traced("\"event\":\"mission\",\"id\":5,\"count\":299,\"target\":300"), 1);
    Run("Mission_CoinNums", 1);  // the last coin of the run
    EXPECT_EQ(profile().GetCoinNum(), 1000);
    EXPECT_EQ(Traced("\"event\":\"mission_done\",\"id\":5"), 1);
    EXPECT_EQ(profile().GetTodayGet(), 1);
    EXPECT_EQ(profile().GetDailyMissoinInfo(), "");
    // done for today: later pickups, jumps and runs change nothing
    Run("Mission_CoinNums", 500);
    Run("Mission_JumpNums", 1);
    EXPECT_EQ(profile().GetCoinNum(), 1000);
    EXPECT_EQ(profile().GetDailyNumsStr(), "0;0;0;0;0;0;0;0");
    EXPECT_EQ(Traced("mission_done"), 1);
    // and it was saved with the coins
    NewPlayerData::ResetInstance();
    EXPECT_EQ(profile().GetCoinNum(), 1000);
    EXPECT_EQ(profile().GetTodayGet(), 1);
}

TEST_F(DailyMissionsTest, ASecondLaunchAfterCompletingShowsTheNoMissionPageWithTheTimeToMidnight) {
    Launch();
    Complete();
    SetNow(2024, 3, 5, 21, 30);
    Launch();
    EXPECT_EQ(profile().GetDailyMissoinInfo(), "");
    EXPECT_EQ(profile().GetDailyNumsStr(), "0;0;0;0;0;0;0;0");
    auto& canvas = engine::ui::CreateCanvas("Town");
    auto r = RewardsScene::Build(canvas.transform());
    r.dailyUI->Show();
    Frames(1);
    EXPECT_TRUE(r.dailyUI->noMision->activeInHierarchy());
    EXPECT_FALSE(r.dailyUI->hasMisson->activeInHierarchy());
    EXPECT_EQ(r.dailyUI->noTime->text, "02:30:00");
}

TEST_F(DailyMissionsTest, TheDrawFavoursEasyMissions) {
    auto& m = Launch();
    auto& t = DailyMissionData::Instance();
    engine::Random::Seed(7);
    int stars[4] = {};
    const int n = 20200;
    for (int i = 0; i < n; ++i) ++stars[t.GetMissionStar(m.GetDailyMissionId(false))];
    // 66/101, 25/101, 10/101
    EXPECT_NEAR(stars[1] / double(n), 66 / 101.0, 0.02);
    EXPECT_NEAR(stars[2] / double(n), 25 / 101.0, 0.02);
    EXPECT_NEAR(stars[3] / double(n), 10 / 101.0, 0.015);
}

TEST_F(DailyMissionsTest, TheStreakGrowsOnConsecutiveDaysAndRestartsAfterAMissedOne) {
    struct Case {
        DateTime first, second;
        int lianji;
    } cases[] = {
        {DateTime::FromCivil(2024, 3, 5, 9), DateTime::FromCivil(2024, 3, 6, 9), 2},
        {DateTime::FromCivil(2024, 3, 5, 9), DateTime::FromCivil(2024, 3, 8, 9), 1},
        {DateTime::FromCivil(2024, 1, 31, 9), DateTime::FromCivil(2024, 2, 1, 9), 2},
        {DateTime::FromCivil(2024, 1, 20, 9), DateTime::FromCivil(2024, 2, 5, 9), 1},  // a month apart is no streak
        {DateTime::FromCivil(2023, 12, 31, 23), DateTime::FromCivil(2024, 1, 1, 0), 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.first.ToString() + " then " + c.second.ToString());
        ClearTrace();
        profile().SetLianji(0);
        profile().SetLastGetDay(0);
        profile().SetText("LastGetDate", "");
        profile().SetText("LoginDate", "");
        profile().SetLoginDay(0);
        SetNow(c.first);
        Launch();
        Complete();
        EXPECT_EQ(profile().GetLianji(), 1);
        SetNow(c.second);
        Launch();
        Complete();
        EXPECT_EQ(profile().GetLianji(), c.lianji);
        EXPECT_EQ(Traced("\"event\":\"streak\",\"days\":" + std::to_string(c.lianji)), c.lianji == 1 ? 2 : 1);
    }
}

TEST_F(DailyMissionsTest, SavesWithoutWholeDatesKeepTheDayOfMonthRule) {
    profile().SetLianji(3);
    profile().SetLastGetDay(4);
    SetNow(2024, 3, 5, 9);
    Launch();
    Complete();
    EXPECT_EQ(profile().GetLianji(), 4);
    EXPECT_EQ(profile().GetText("LastGetDate"), "2024-03-05");
}

class StreakClaimTest : public DailyMissionsTest {
protected:
    void SetUp() override {
        DailyMissionsTest::SetUp();
        Launch();
        auto& canvas = engine::ui::CreateCanvas("Town");
        r = RewardsScene::Build(canvas.transform());
        r.dailyUI->Show();
        Frames(1);
    }
    RewardsScene r;
};

TEST_F(StreakClaimTest, AClaimNeedsTheThresholdAndGrantsItsRewardOnce) {
    struct Case {
        int lianji, index;
        bool granted;
        int rewardId, nextIndex;
    } cases[] = {
        {1, 0, false, 0, 0},
        {2, 0, true, 10001, 1},  // the reward at day 2
        {4, 1, false, 0, 1},     // threshold 5
        {5, 1, true, 10002, 2},
        {30, 4, true, 10005, 0},  // after the 30-day reward the next one needs 2 again
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.lianji * 10 + c.index);
        ClearTrace();
        warnings.clear();
        profile().SetLianji(c.lianji);
        profile().SetLianjiReward(c.index);
        const int coins = profile().GetCoinNum();
        r.dailyUI->ClickGetLianjiReward();
        r.dailyUI->ClickGetLianjiReward();  // a double tap
        if (!c.granted) {
            ASSERT_GE(warnings.size(), 1u);
            EXPECT_EQ(warnings[0].textId, 17);
            EXPECT_EQ(Traced("\"event\":\"reward\""), 0);
            EXPECT_EQ(profile().GetLianjiReward(), c.index);
            continue;
        }
        EXPECT_GE(Traced("\"id\":" + std::to_string(c.rewardId)), 1);
        EXPECT_EQ(Traced("\"kind\":\"coin\""), 1) << "one coin entry, credited once";
        EXPECT_GT(profile().GetCoinNum(), coins);
        EXPECT_EQ(profile().GetLianjiReward(), c.nextIndex);
        EXPECT_EQ(profile().GetLianji(), c.lianji) << "claiming does not reset the streak";
        EXPECT_TRUE(r.dailyUI->LianRewardPanel->activeInHierarchy());
        Frames(70);
        EXPECT_FALSE(r.dailyUI->LianRewardPanel->activeInHierarchy());
    }
}

// A clock set back never draws today's mission again or grants a streak day twice; set
// forward it starts the new day a real wait would.
TEST_F(DailyMissionsTest, TheClockMovedBackOrForward) {
    SetNow(2024, 3, 6, 9);
    Launch();
    const std::string drawn = profile().GetDailyMissoinInfo();
    SetNow(2024, 3, 5, 9);  // back a day
    Launch();
    EXPECT_EQ(profile().GetDailyMissoinInfo(), drawn) << "not drawn again";
    Complete();
    EXPECT_EQ(profile().GetLianji(), 1);
    SetNow(2024, 3, 4, 9);  // further back
    Launch();
    EXPECT_EQ(profile().GetDailyMissoinInfo(), "") << "done today; no new mission";
    SetNow(2024, 3, 6, 22);  // the real day again
    Launch();
    EXPECT_EQ(profile().GetDailyMissoinInfo(), "");
    EXPECT_EQ(profile().GetLianji(), 1);
    SetNow(2024, 3, 7, 8);  // forward to the next day: a new mission, and the streak grows
    Launch();
    EXPECT_NE(profile().GetDailyMissoinInfo(), "");
    Complete();
    EXPECT_EQ(profile().GetLianji(), 2);
    SetNow(2024, 3, 9, 8);  // forward two days: the streak restarts
    Launch();
    Complete();
    EXPECT_EQ(profile().GetLianji(), 1);
    EXPECT_EQ(Traced("mission_done"), 3);
}

TEST_F(DailyMissionsTest, ARunLeftGoingAcrossMidnightKeepsYesterdaysMissionUntilTheNextLaunch) {
    SetNow(2024, 3, 5, 23, 59);
    Launch();
    const std::string drawn = profile().GetDailyMissoinInfo();
    SetNow(2024, 3, 6, 0, 1);
    Run("Mission_JumpNums", 1);
    EXPECT_EQ(profile().GetDailyMissoinInfo(), drawn);
    EXPECT_EQ(DailyMissionManager::GetRemainingTimeSpan(), std::chrono::hours(24) - std::chrono::minutes(1));
}

} // namespace
} // namespace tavrin::testing
