// What a run does now and then (a box picked up, the daily mission completed, the revive
// offer's texts, the hero blinking) allocates nothing once the run is under way.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "foundation/daily_mission_data.h"
#include "platform/core/heap_count_hook.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"
#include "profile/new_player_data.h"
#include "rewards/daily_mission_manager.h"
#include "runflow/game_pause_ui.h"
#include "runflow/game_revive_ui.h"
#include "runflow/game_success_ui.h"
#include "tests/runflow/run_flow_fixture.h"
#include "track/new_item_base_props.h"
#include "track/new_item_type.h"

namespace tavrin::testing {
namespace {

class RunAllocationsTest : public RunFlowTest {
protected:
    void PrepareProfile(NewPlayerData& p) override {
        p.SetGuideState(4);
        p.SetBackgroundSaving(true);  // as the game runs: its save points hand over to the saver thread
    }
    void SetUp() override {
        RunFlowTest::SetUp();
        ASSERT_TRUE(engine::HeapCount::counted());
        LoadUIScene();
        StartRunFromTown();
        ASSERT_TRUE(UntilRunning());
        Seconds(2.f);
        profile().SaveData();  // the saver's buffers as a run has them
        Frames(2);
    }
    // allocations of this thread while `act` runs
    static long AllocationsOf(const std::function<void()>& act) {
        const long before = engine::HeapCount::ThisThread();
        act();
        return engine::HeapCount::ThisThread() - before;
    }
    // an open mission of the table's first row, one short of done
    void OneShortOfMission() {
        auto& t = DailyMissionData::Instance();
        const int id = 1;
        profile().SetDailyMissionInfo("1;" + std::to_string(DateTime::Now().DayOfYear()) + ";1;1000");
        profile().SetTodayGet(0);
        auto& m = *DailyMissionManager::Instance;
        m.ClearAllDailyNums();
        m.DmnList[static_cast<size_t>(t.GetDailyMissionType(id) - 1)] = t.GetMissonNeedNum(id) - 1;
        ASSERT_EQ(m.CurrentMissionId(), id);
    }
    static const char* MissionName(int type) {
        static const char* names[] = {"",
                                      "Mission_BroleNums",
                                      "Mission_FlyNums",
                                      "Mission_MagnetNums",
                                      "Mission_DoubleCoinNums",
                                      "Mission_CoinNums",
                                      "Mission_RunTime",
                                      "Mission_JumpNums",
                                      "Mission_RollNums"};
        return names[type];
    }
};

TEST_F(RunAllocationsTest, BoxPickupsUpToAFullRackAllocateNothing) {
    ASSERT_NE(DailyMissionManager::Instance, nullptr);
    auto& box = scene().CreateObject("Box").AddComponent<NewItemBaseProps>();
    box.itemType = BigBox;
    // a box already waiting with its clock started, as the town leaves one
    profile().SetText("HangonTBList", "4&2024-03-05 11:59:00");
    for (int n = 2; n <= 4; ++n) {
        EXPECT_EQ(AllocationsOf([&] { box.GetItem(hero().transform()); }), 0) << "box " << n;
        Frames(1);
    }
    EXPECT_EQ(profile().GetHangonTBText(), "4&2024-03-05 11:59:00;2&;2&;2&");
    // a full rack takes no more and still allocates nothing
    EXPECT_EQ(AllocationsOf([&] { box.GetItem(hero().transform()); }), 0) << "full rack";
    EXPECT_EQ(profile().GetHangonTBText(), "4&2024-03-05 11:59:00;2&;2&;2&");
}

TEST_F(RunAllocationsTest, CountingAndCompletingTheDailyMissionAllocateNothing) {
    ASSERT_NE(DailyMissionManager::Instance, nullptr);
    const int type = DailyMissionData::Instance().GetDailyMissionType(1);
    const int other = type % 8 + 1;
    const DateTime yesterday = DateTime::Now().Date() - std::chrono::hours(24);
    char older[32];  // the date form of older saves
    std::snprintf(older, sizeof older, "%d/%d/%d 20:05:09", yesterday.Year(), yesterday.Month(), yesterday.Day());
    struct Case {
        std::string lastGet;  // the day of the last completion as stored
        int streakBefore, streakAfter;
    };
    for (const Case& c : {Case{"", 0, 1}, Case{older, 4, 5}, Case{yesterday.ToString().substr(0, 10), 6, 7}}) {
        profile().SetText("LastGetDate", c.lastGet);
        profile().SetLianji(c.streakBefore);
        OneShortOfMission();
        Frames(1);
        const int coins = profile().GetCoinNum();
        // another counter grows its text past what a string holds by itself, and a save point
        // writes it into the profile
        EXPECT_EQ(AllocationsOf([&] {
                      RunLinks::Get().addDailyNums(MissionName(other), 1234567);
                      profile().SaveData();
                  }),
                  0)
            << c.lastGet;
        EXPECT_NE(profile().GetDailyNumsStr().find("1234567"), std::string::npos) << profile().GetDailyNumsStr();
        EXPECT_EQ(AllocationsOf([&] { RunLinks::Get().addDailyNums(MissionName(type), 1); }), 0)
            << "completion after " << c.lastGet;
        EXPECT_EQ(profile().GetCoinNum(), coins + 1000) << "the reward came";
        EXPECT_EQ(profile().GetDailyMissoinInfo(), "") << "the mission is done";
        EXPECT_EQ(profile().GetLianji(), c.streakAfter) << c.lastGet;
        EXPECT_EQ(profile().GetText("LastGetDate"), DateTime::Now().Date().ToString().substr(0, 10));
        EXPECT_EQ(DailyMissionManager::Instance->CurrentMissionId(), 0);
    }
}

TEST_F(RunAllocationsTest, TheReviveOfferSetsItsTextsWithoutNewOnes) {
    auto* offer = GameReviveUI::Instance;
    ASSERT_NE(offer, nullptr);
    ASSERT_NE(offer->Tips1, nullptr);
    // its first showing in a run
    EXPECT_EQ(AllocationsOf([&] { offer->ShowTexts(); }), 0);
    EXPECT_FALSE(offer->Tips1->text.empty());
}

TEST_F(RunAllocationsTest, BlinkingTheHeroAllocatesNothing) {
    std::vector<engine::MeshRenderer*> figure;
    hero().gameObject().GetComponentsInChildren<engine::MeshRenderer>(figure);
    auto shown = [&] {
        int n = 0;
        for (auto* r : figure) n += r->enabled ? 1 : 0;
        return n;
    };
    const int all = shown();
    ASSERT_GT(all, 0);
    struct Case {
        bool visible, shownOnly;
        bool fewer;  // fewer renderers on than at the start
    };
    for (Case c : {Case{false, true, true}, Case{true, true, false}, Case{false, false, true}, Case{true, false, false}}) {
        EXPECT_EQ(AllocationsOf([&] { hero().SetBodyPartsVisible(c.visible, c.shownOnly); }), 0)
            << c.visible << " " << c.shownOnly;
        EXPECT_EQ(shown() < all, c.fewer) << c.visible << " " << c.shownOnly;
    }
}

TEST_F(RunAllocationsTest, ThePauseAndResultsPanelsWithTheDaysMissionAllocateNothing) {
    ASSERT_NE(GamePauseUI::Instance, nullptr);
    ASSERT_NE(GameSuccessUI::Instance, nullptr);
    OneShortOfMission();
    Frames(1);
    struct Case {
        const char* panel;
        std::function<void()> show;
        engine::ui::Text* name;  // the mission block's line it fills
    };
    for (const Case& c : {Case{"pause", [] { GamePauseUI::Instance->Show(); }, GamePauseUI::Instance->mission.nameText},
                          Case{"results", [] { GameSuccessUI::Instance->Show(false); },
                               GameSuccessUI::Instance->mission.nameText}}) {
        EXPECT_EQ(AllocationsOf(c.show), 0) << c.panel;
        ASSERT_NE(c.name, nullptr) << c.panel;
        EXPECT_NE(c.name->text.find(std::to_string(DailyMissionData::Instance().GetMissonNeedNum(1))), std::string::npos)
            << c.panel << ": " << c.name->text;
    }
}

} // namespace
} // namespace tavrin::testing
