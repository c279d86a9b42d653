// The town guide in the real town scene: which lesson each guide state starts, the
// screens' numbers, the guided build's price, and that quick taps, a run in between or
// quitting mid-lesson neither pay nor grant anything twice.
#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/character_data.h"
#include "foundation/language_data.h"
#include "foundation/task_data.h"
#include "platform/input/scripted_input.h"
#include "platform/time/time.h"
#include "rewards/get_objects_show.h"
#include "rewards/tb_window_controller.h"
#include "runflow/tavrin_scene_manager.h"
#include "platform/ui/button.h"
#include "runner/run_trace.h"
#include "tests/town/town_fixture.h"
#include "town/persistent_data.h"
#include "town/slg_guide_ui.h"

namespace tavrin::testing {
namespace {

class GuideTest : public TownTest {
protected:
    int startState = 1;
    void PrepareProfile(NewPlayerData& p) override { p.SetGuideState(startState); }
    void Load(int state) {
        startState = state;
        LoadTown();
        Frames(2);
    }
    // Quits and launches again on the same save (the guide state as saved).
    void Relaunch() {
        app().Shutdown();
        NewPlayerData::ResetInstance();
        startState = NewPlayerData::Instance().GetGuideState();
        LoadTown();
        Frames(2);
    }
    SLGGuideUI& guide() { return *SLGGuideUI::Instance; }
    // the screen up now, 0 for none
    int Screen() { return guide().showing() ? guide().m_guideId : 0; }
    // A scripted tap by name next frame ("tap?" when it may find nothing to tap).
    void Tap(const std::string& name, int frames = 2, const char* how = "tap") {
        engine::ScriptedInput::Play(engine::ScriptedInput::Parse(std::to_string(engine::Time::frameCount + 1) + " " +
                                                                 how + " " + name + "\n"));
        Frames(frames);
    }
    // the guide button of the screen up now
    engine::ui::Button& GuideButton() {
        auto* screen = guide().showList.at(static_cast<size_t>(guide().m_guideId - SLGGuideUI::kFirstScreen));
        return *screen->transform().Find("ClickGuideBtn")->gameObject().GetComponent<engine::ui::Button>();
    }
    // Taps the guide's button and waits until the next screen is up (or `seconds` pass).
    void Next(float seconds = 8) {
        const int before = Screen();
        Tap("ClickGuideBtn", 2);  // pressed next frame, released (clicked) the frame after
        for (int f = 0; f < static_cast<int>(seconds * 60) && (!guide().waitingForTap() || Screen() == before); ++f)
            Frames(1);
    }
    int Tappable(const std::string& name) { return static_cast<int>(engine::ScriptedInput::FindTapTargets(name).size()); }
    static int SavedGuideState() {
        NewPlayerData next;  // loads the file, as a launch does
        return next.GetGuideState();
    }
    // Reveals the opened box's four items and closes the reward display.
    void CloseRewards() {
        Seconds(3);
        for (int i = 0; i < 4; ++i) Tap("Button_image", 10, "tap?");
        Tap("Button_CloseTruelyOpenPanel", 5);
    }
};

TEST_F(GuideTest, EachStateStartsItsLessonAndNoneOutsideThem) {
    const struct {
        int state, screen;
    } cases[] = {{0, 0}, {1, 6}, {2, 11}, {3, 16}, {4, 21}, {5, 0}, {6, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        TearDown();
        SetUp();
        Load(c.state);
        // a new player goes to the run first; the town shown anyway shows no lesson
        if (!Shown(town().Downs)) TavrinSceneManager::Instance->GotoUIScene();
        Frames(2);
        EXPECT_EQ(Screen(), c.screen);
        EXPECT_EQ(Tappable("ClickGuideBtn"), c.screen ? 1 : 0);
        // a lesson covers the town: its own buttons take no taps
        EXPECT_EQ(Tappable("Button_Go"), c.screen ? 0 : 1);
        EXPECT_EQ(Shown(town().treasureBoxButton), c.state >= 3) << "the box button waits for the third lesson";
    }
}

TEST_F(GuideTest, ScreensShowTheirNumbers) {
    Load(1);
    profile().SetCoinNum(345);
    guide().Show(8);
    EXPECT_EQ(guide().g8CoinNum->text, "345");
    profile().SetBuildLevelStr("2;1;0;0;0;0;0;0;0;0;0;0");
    guide().Show(10);
    EXPECT_EQ(guide().g10ScaleFactor->text, "4");
    // the mission's coin reward is the fourth number; no mission leaves the label alone
    profile().SetDailyMissionInfo("3;1;0;250;0");
    guide().Show(12);
    EXPECT_EQ(guide().g12RewardCoinNum->text, "X250");
    profile().SetDailyMissionInfo("");
    guide().Show(12);
    EXPECT_EQ(guide().g12RewardCoinNum->text, "X250");
    // the shield's first upgrade from the table: held / price
    profile().SetMat_BroleNum(7);
    guide().Show(22);
    Character c = CharacterData::Instance().GetCharacter(1001);
    int price = c.costEachUpgrade * (static_cast<int>(c.originalAndMax[0].x) + 1);
    EXPECT_EQ(guide().g22NeeNum->text, "7/" + std::to_string(price));
    // the captions speak the player's language
    EXPECT_EQ(guide().g8T->text, LanguageData::Instance().GetLanguageById(59));
    EXPECT_EQ(guide().g22T->text, LanguageData::Instance().GetLanguageById(66));
    EXPECT_EQ(guide().hintT->text, LanguageData::Instance().GetLanguageById(13));
}

TEST_F(GuideTest, ScreenNineteenPicturesTheOtherWaitingBoxes) {
    for (int boxes : {0, 1, 3}) {
        SCOPED_TRACE(boxes);
        TearDown();
        SetUp();
        Load(3);
        for (int i = 0; i < boxes; ++i) profile().GetTB(TBType::BigTB);
        guide().Show(19);
        int pictured = 0;
        for (auto* b : guide().g17BoxList) pictured += Shown(b);
        EXPECT_EQ(pictured, std::max(0, boxes - 1));
    }
}

TEST_F(GuideTest, TheGuidedBuildChargesJewelsOnlyAndQuickTapsBuildOnce) {
    // the first step priced in coins and jewels, so that both are seen
    struct Price {  // the shipped price again for whatever runs next
        std::string was = TaskData::Instance().GetProperty("CostJewelNum", 1);
        ~Price() { TaskData::Instance().SetProperty("CostJewelNum", 1, was); }
    } keep;
    TaskData::Instance().SetProperty("CostJewelNum", 1, "3");
    Load(1);
    profile().SetCoinNum(500);
    profile().SetJewelNum(10);
    ASSERT_EQ(Screen(), 6);
    Next();
    ASSERT_EQ(Screen(), 7);
    // two presses in one frame, taps in the next frames and a call while the next screen
    // is on its way: one step paid
    auto& button = GuideButton();
    button.Press();
    button.Press();
    for (int i = 0; i < 2; ++i) Tap("ClickGuideBtn", 1, "tap?");
    guide().ClickGuideBtn();
    EXPECT_EQ(Screen(), 0) << "the town builds under no guide screen";
    Seconds(9);
    EXPECT_EQ(Screen(), 8);
    EXPECT_EQ(profile().GetCoinNum(), 500) << "no coins for the guided step";
    EXPECT_EQ(profile().GetJewelNum(), 7) << "but its jewels";
    EXPECT_EQ(Saved().levels, "1;0;0;0;0;0;0;0;0;0;0;0");
    EXPECT_EQ(Saved().coins, 500);
    EXPECT_EQ(Saved().jewels, 7);
    EXPECT_TRUE(tasks().shown()) << "screen 8 points into the window the construction handed back";
}

TEST_F(GuideTest, ALessonCutShortStartsAgainWithoutPayingOrGrantingTwice) {
    Load(1);
    profile().SetCoinNum(500);
    Next();
    Next(10);  // screen 7: the step is built
    ASSERT_EQ(Screen(), 8);
    const int coins = profile().GetCoinNum(), jewels = profile().GetJewelNum();
    // quitting on screen 8: the lesson starts again at 6, and 7 finds its step standing
    Relaunch();
    EXPECT_EQ(Screen(), 6);
    Next();
    Next();
    EXPECT_EQ(Screen(), 8);
    EXPECT_EQ(Saved().levels, "1;0;0;0;0;0;0;0;0;0;0;0");
    EXPECT_EQ(profile().GetCoinNum(), coins);
    EXPECT_EQ(profile().GetJewelNum(), jewels);
    Next();  // 9
    Next();  // 10
    Next();  // 11: state 2, kept at once
    EXPECT_EQ(Screen(), 11);
    EXPECT_EQ(SavedGuideState(), 2);

    // leaving the town while a screen waits to show: none shows in the run, the lesson
    // starts again on the way back
    Tap("ClickGuideBtn", 2);  // opens the missions; screen 12 comes 0.05 s later
    TavrinSceneManager::Instance->GotoRunScene();
    Seconds(1);
    EXPECT_EQ(Screen(), 0);
    TavrinSceneManager::Instance->BackToUIScene();
    Frames(2);
    EXPECT_EQ(Screen(), 11);
}

TEST_F(GuideTest, TheLessonsBoxOpensOnceEvenWhenTheLessonStartsAgain) {
    Load(3);
    profile().GetTB(TBType::BigTB);
    profile().GetTB(TBType::BigTB);
    profile().SaveData();
    for (int s : {16, 17, 18}) {
        ASSERT_EQ(Screen(), s);
        Next();
    }
    ASSERT_EQ(Screen(), 19);
    const int coins = profile().GetCoinNum();
    auto& button = GuideButton();
    button.Press();
    button.Press();  // a quick second tap
    Tap("ClickGuideBtn", 1, "tap?");
    EXPECT_EQ(profile().GetHangonTBList().size(), 1u) << "one box opened";
    const int granted = profile().GetCoinNum();
    EXPECT_GT(granted, coins) << "the tutorial box always holds coins";
    // quitting during the reveal: the box and what it held are kept, and the lesson
    // starting again opens no second box
    Relaunch();
    EXPECT_EQ(profile().GetCoinNum(), granted);
    for (int s : {16, 17, 18, 19}) {
        ASSERT_EQ(Screen(), s);
        Next();
    }
    EXPECT_EQ(Screen(), 20);
    EXPECT_EQ(profile().GetHangonTBList().size(), 1u);
    EXPECT_EQ(profile().GetCoinNum(), granted);
    Next();
    EXPECT_EQ(Screen(), 21);
    EXPECT_EQ(SavedGuideState(), 4);
    // and the last lesson starts again too
    Relaunch();
    EXPECT_EQ(Screen(), 21);
}

TEST_F(GuideTest, TheFourLessonsLeadFromOneToFiveAndTraceEveryScreen) {
    testing::TempDir dir;
    std::string path = (dir.path() / "trace.jsonl").string();
    Load(1);
    RunTrace trace;
    ASSERT_TRUE(trace.Open(path));
    trace.Install();
    // lessons 1 and 2, up to the run
    for (int i = 0; i < 9 && Screen() && Screen() < 15; ++i) Next(10);
    ASSERT_EQ(Screen(), 15);
    Next(1);
    EXPECT_TRUE(TavrinSceneManager::Instance->inRun());
    EXPECT_EQ(SavedGuideState(), 3);
    // back through the results screen's box button: the lesson, not the box window, comes first
    PersistentData::Instance->openBox = true;
    TavrinSceneManager::Instance->BackToUIScene();
    Seconds(1);
    EXPECT_EQ(Screen(), 16);
    EXPECT_FALSE(TBWindowController::Instance->shown());
    for (int i = 0; i < 3 && Screen() && Screen() < 19; ++i) Next();
    ASSERT_EQ(Screen(), 19);
    Tap("ClickGuideBtn");
    CloseRewards();
    ASSERT_EQ(Screen(), 20) << "the reward display hands back to the guide";
    Next();
    Next();
    ASSERT_EQ(Screen(), 22);
    Seconds(0.6f);  // the character window pops open under the spotlight first
    Next(1);
    EXPECT_EQ(Screen(), 0);
    EXPECT_EQ(SavedGuideState(), 5);
    trace.Close();

    std::ifstream in(path);
    std::vector<int> screens;
    std::vector<int> states;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (j.value("event", "") != "guide") continue;
        screens.push_back(j["screen"].get<int>());
        states.push_back(j["state"].get<int>());
    }
    std::vector<int> want;  // every screen once, in order (6 showed before the trace)
    for (int s = 7; s <= 22; ++s) want.push_back(s);
    EXPECT_EQ(screens, want);
    ASSERT_EQ(states.size(), want.size());
    EXPECT_EQ(states.front(), 1);
    EXPECT_EQ(states.back(), 4) << "screen 22 shows at state 4; its tap makes it 5";
}

} // namespace
} // namespace tavrin::testing
