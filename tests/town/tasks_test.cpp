// The task window: the group on offer, the slots' marks and prices, and every branch
// of the build button.
#include <gtest/gtest.h>

#include "foundation/language_data.h"
#include "foundation/task_data.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/town/town_fixture.h"

namespace tavrin::testing {
namespace {

// Writes building levels into the profile, opens the task window and checks which buildings it
// offers, what their next steps cost and what a press of the build button charges. The level
// string holds twelve buildings with 0 to 4 finished steps each, and steps are numbered 1 to 48
// through the whole town: building b owns 4 * (b - 1) + 1 to 4 * b. Tests of a given group set the
// levels before LoadTown and the money after it. Paying starts a presentation during which nothing
// more can be paid, so tests that go on building let it run out first.
std::string Lang(int id) { return LanguageData::Instance().GetLanguageById(id); }

// `group` is the number of buildings before the three on offer: group 3 offers 4, 5 and 6. The
// title's text id rises by one per group, 34 + group / 3, so group 9 has 37.
struct Levels {
    const char* name;
    std::string buildLevel;
    int group;
    int titleText;
    std::vector<int> slotBuildings;
};

class TaskWindowTest : public TownTest {
protected:
    // Calls the button's handler directly, without a tap, then runs two frames so callers can read
    // the slots.
    void OpenTasks() {
        town().Button_OpenTaskWindow();
        Frames(2);
    }
};

TEST_F(TaskWindowTest, GroupTitleAndSlotsFollowTheLevels) {
    // A group gives way only when all three of its buildings stand at 4: building 6 at 3 holds the
    // second group back, although 4 and 5 are complete.
    const Levels cases[] = {
        {"fresh", "0;0;0;0;0;0;0;0;0;0;0;0", 0, 34, {1, 2, 3}},
        {"first group complete", "4;4;4;0;0;0;0;0;0;0;0;0", 3, 35, {4, 5, 6}},
        {"one short of the second", "4;4;4;4;4;3;0;0;0;0;0;0", 3, 35, {4, 5, 6}},
        {"third group", "4;4;4;4;4;4;0;0;0;0;0;0", 6, 36, {7, 8, 9}},
        {"last group", "4;4;4;4;4;4;4;4;4;1;0;0", 9, 37, {10, 11, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh engine and profile. The levels must go in after SetUp, which
        // resets the profile, and before LoadTown. The framework's own TearDown then matches the
        // last SetUp.
        TearDown();
        SetUp();
        NewPlayerData::Instance().SetBuildLevelStr(c.buildLevel);
        LoadTown();
        EXPECT_EQ(tasks().GetUnlockSubject(), c.group);
        OpenTasks();
        EXPECT_TRUE(tasks().shown());
        EXPECT_EQ(town().showUI, "Build");
        EXPECT_EQ(tasks().progressTitle->text, Lang(c.titleText));
        auto slots = Slots();
        ASSERT_EQ(slots.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(slots[i]->myBuildId(), c.slotBuildings[i]);
        EXPECT_EQ(tasks().firstSlotController, slots[0]);
    }
}

TEST_F(TaskWindowTest, FreshProfileShowsFirstStepPricesAndNoMarks) {
    LoadTown();
    OpenTasks();
    auto slots = Slots();
    ASSERT_EQ(slots.size(), 3u);
    auto& td = TaskData::Instance();
    for (auto* s : slots) {
        int b = s->myBuildId();
        SCOPED_TRACE(b);
        // Building 2 starts at step 4 * (2 - 1) + 1 = 5.
        EXPECT_EQ(s->NeedCoin->text, std::to_string(td.GetCoinNum(4 * (b - 1) + 1)));
        EXPECT_TRUE(Shown(s->needCoin));
        EXPECT_FALSE(Shown(s->needJewel));
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(Shown(s->ok[static_cast<size_t>(i)])) << "step " << i + 1;
    }
}

TEST_F(TaskWindowTest, BuildingFiveAtLevelTwoMarksItsFirstTwoSteps) {
    NewPlayerData::Instance().SetBuildLevelStr("4;4;4;0;2;0;0;0;0;0;0;0");
    LoadTown();
    OpenTasks();
    auto slots = Slots();
    ASSERT_EQ(slots.size(), 3u);
    TaskSlotController* five = slots[1];
    ASSERT_EQ(five->myBuildId(), 5);
    // The last finished step, not the next one: 4 * (5 - 1) + 2 = 18.
    EXPECT_EQ(five->myTaskID, 18);
    const bool done[4] = {true, true, false, false};  // steps 17, 18 done; 19, 20 not
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Shown(five->ok[static_cast<size_t>(i)]), done[i]) << "step " << 17 + i;
        // Each step has two pictures, of which one shows: icon1 once the step is done, icon until
        // then.
        EXPECT_EQ(Shown(&five->icon1[static_cast<size_t>(i)]->gameObject()), done[i]);
        EXPECT_EQ(Shown(&five->icon[static_cast<size_t>(i)]->gameObject()), !done[i]);
    }
    // The price is that of the next step, one past myTaskID.
    EXPECT_EQ(five->NeedCoin->text, std::to_string(TaskData::Instance().GetCoinNum(19)));
}

TEST_F(TaskWindowTest, PayingAStepChargesRaisesAndSavesOnce) {
    LoadTown();
    profile().SetCoinNum(1000);
    profile().SetJewelNum(3);
    OpenTasks();
    auto* first = Slots().at(0);
    first->buildButton->Press();
    // No frame runs between the two presses, so the second must be refused at once. 1000 - 150 =
    // 850 is then the only charge.
    first->buildButton->Press();  // the second tap of a double tap
    Frames(1);
    EXPECT_EQ(profile().GetBuildLevelById(1), 1);
    EXPECT_EQ(profile().GetCoinNum(), 850);
    EXPECT_EQ(profile().GetJewelNum(), 3);
    auto saved = Saved();
    EXPECT_EQ(saved.levels, "1;0;0;0;0;0;0;0;0;0;0;0");
    EXPECT_EQ(saved.coins, 850);
    EXPECT_FALSE(tasks().shown()) << "the window makes way for the presentation";
    EXPECT_FALSE(Shown(town().Downs));
    EXPECT_TRUE(town().constructing());
    // a tap on another slot's button during the presentation pays nothing
    Slots().at(1)->NoTimeConstructButtonOnClick(0);
    town().Button_OpenTaskWindow();
    Frames(1);
    // 850 coins would cover the 400 of building 2's first step, so it is the running presentation
    // that refuses, not a lack of money.
    EXPECT_EQ(profile().GetCoinNum(), 850);
    EXPECT_EQ(profile().GetBuildLevelById(2), 0);
}

TEST_F(TaskWindowTest, TheGuidedFirstBuildChargesOnlyJewels) {
    // building 1 at level 3: its next step (4) costs jewels only, so start one lower with coins
    NewPlayerData::Instance().SetBuildLevelStr("3;0;0;0;0;0;0;0;0;0;0;0");
    LoadTown();
    profile().SetCoinNum(50);
    profile().SetJewelNum(7);
    OpenTasks();
    // -100 is the argument that marks the guided build; the ordinary calls in these tests pass 0.
    // With 50 coins against a price of 400, the raised level proves that coins are not even
    // checked.
    Slots().at(1)->NoTimeConstructButtonOnClick(-100);  // building 2, step 5: 400 coins, no jewels
    EXPECT_EQ(profile().GetBuildLevelById(2), 1) << "the guided step is free of coins";
    EXPECT_EQ(profile().GetCoinNum(), 50);
    // Lets the presentation run out, since a press during it pays nothing.
    Seconds(7);
    OpenTasks();
    Slots().at(0)->NoTimeConstructButtonOnClick(-100);  // building 1, step 4: 0 coins, 5 jewels
    EXPECT_EQ(profile().GetBuildLevelById(1), 4);
    EXPECT_EQ(profile().GetJewelNum(), 2) << "the guided step still takes the jewels";
}

TEST_F(TaskWindowTest, ShortOfCoinsOrJewelsPaysNothing) {
    NewPlayerData::Instance().SetBuildLevelStr("3;0;0;0;0;0;0;0;0;0;0;0");
    LoadTown();
    profile().SetCoinNum(100);
    profile().SetJewelNum(2);
    OpenTasks();
    // coins short (building 2 costs 400): the Words notice 25
    Slots().at(1)->buildButton->Press();
    EXPECT_TRUE(Shown(warnings().wordsWarningPanel));
    EXPECT_EQ(warnings().wordsWarningText->text, Lang(25));
    // jewels short (building 1 step 4 costs 5): the obtain panel with the missing three
    Slots().at(0)->buildButton->Press();
    EXPECT_TRUE(Shown(warnings().ObtainWarningPanel));
    // 5 jewels needed less 2 held leaves 3, which is put after the text.
    EXPECT_EQ(warnings().obtainWarningText->text, Lang(39) + " 3");
    EXPECT_EQ(warnings().monyeLessType, 2);
    EXPECT_TRUE(Shown(warnings().TiShi));
    EXPECT_TRUE(Shown(tasks().Jewels));
    EXPECT_FALSE(Shown(tasks().coins));
    EXPECT_TRUE(Shown(&warnings().ObtainButton->gameObject())) << "past the guide the go-and-get button shows";
    EXPECT_EQ(profile().GetBuildLevelById(1), 3);
    EXPECT_EQ(profile().GetBuildLevelById(2), 0);
    EXPECT_EQ(profile().GetCoinNum(), 100);
    EXPECT_EQ(profile().GetJewelNum(), 2);
    // go and get: analytics 73, the listeners go with the press
    umeng.clear();
    warnings().ObtainButton->Press();
    EXPECT_EQ(std::count(umeng.begin(), umeng.end(), 73), 1);
    // A listener left behind would run again on a later press of this button.
    EXPECT_EQ(warnings().ObtainButton->onClick.GetListenerCount(), 0);
    EXPECT_FALSE(Shown(warnings().ObtainWarningPanel));
    EXPECT_EQ(warnings().monyeLessType, 0);
}

TEST_F(TaskWindowTest, AfterTheLastStepTheSlotShowsStep48AndAnswersNotice38) {
    // 47 of the 48 steps are done, so one press finishes the town.
    NewPlayerData::Instance().SetBuildLevelStr("4;4;4;4;4;4;4;4;4;4;4;3");
    LoadTown();
    profile().SetJewelNum(100);
    OpenTasks();
    Slots().at(2)->buildButton->Press();
    // One more than the 48 steps now finished.
    EXPECT_EQ(profile().GetScoreFactor(), 49);
    Seconds(7);
    // the window came back with the complete group; the last slot prices step 48
    ASSERT_EQ(Slots().size(), 3u);
    // The slots are fetched again after the presentation, not kept from before it.
    auto* last = Slots().at(2);
    EXPECT_EQ(last->myBuildId(), 12);
    // There is no step 49, so the slot stays on the price of 48 and shows its Ok mark in place of
    // the need.
    EXPECT_EQ(last->NeedJewel->text, std::to_string(TaskData::Instance().GetJewelNum(48)));
    EXPECT_TRUE(Shown(last->Ok));
    EXPECT_FALSE(Shown(last->Need));
    int jewels = profile().GetJewelNum();
    last->NoTimeConstructButtonOnClick(0);
    EXPECT_EQ(warnings().wordsWarningText->text, Lang(38));
    EXPECT_EQ(profile().GetJewelNum(), jewels);
    // the town's task button now answers with the PopUp notice 27
    tasks().Hide();
    town().Button_OpenTaskWindow();
    EXPECT_TRUE(Shown(warnings().popUpWarningPanel));
    EXPECT_EQ(warnings().popUpWarningText->text, Lang(27));
    EXPECT_FALSE(tasks().shown());
}

TEST_F(TaskWindowTest, SaveCallBackRecordsAFinishedStepAndItsProgress) {
    LoadTown();
    profile().SetCurrentProgress(80);
    tasks().SaveCallBack(1);  // 25 progress points
    EXPECT_EQ(profile().GetFinishedTasksStr(), "1");
    // 80 + 25 = 105 ends the day. The surplus is dropped, so progress restarts at 0 and not at 5,
    // and the next 25 points give exactly 25.
    EXPECT_EQ(profile().GetCurrentProgress(), 0);
    EXPECT_EQ(profile().GetCurrentDay(), 2);
    tasks().SaveCallBack(2);
    EXPECT_EQ(profile().GetFinishedTasksStr(), "1;2");
    EXPECT_EQ(profile().GetCurrentProgress(), 25);
}

TEST_F(TaskWindowTest, TheBuildHintFollowsWhatThePlayerCanPay) {
    LoadTown();
    profile().SetCoinNum(100);
    Frames(2);
    EXPECT_FALSE(Shown(tasks().XianShi));
    // Exactly the price is enough; the 100 coins before it were not.
    profile().SetCoinNum(150);  // step 1 costs 150
    Frames(2);
    EXPECT_TRUE(Shown(tasks().XianShi));
    EXPECT_TRUE(TaskController::CanBuildSomething());
    profile().SetCoinNum(0);
    // 0 held + 150 passed in = 150, again just the price of step 1.
    EXPECT_TRUE(TaskController::CanBuildSomething(150)) << "the results screen counts the run's coins as held";
    profile().SetBuildLevelStr("4;4;4;4;4;4;4;4;4;4;4;4");
    // Far more than any step needs here, so only the finished levels can keep the hint away.
    profile().SetCoinNum(100000);
    Frames(2);
    EXPECT_FALSE(Shown(tasks().XianShi)) << "a complete town hints nothing";
}

} // namespace
} // namespace tavrin::testing
