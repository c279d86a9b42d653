// The town controller: start of the town, counters, taps on the map and scripted taps,
// window buttons and their routing, the auto-open after a run, the daibi exchange,
// the warning panels and the town's trace events.
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/language_data.h"
#include "platform/anim/animator.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "runflow/game_revive_ui.h"
#include "runflow/tavrin_scene_manager.h"
#include "runner/run_trace.h"
#include "tests/town/town_fixture.h"
#include "town/base_slg_building.h"
#include "town/persistent_data.h"
#include "town/town_links.h"

namespace tavrin::testing {
namespace {

// Runs the whole town and watches what it calls: windows are replaced by TownLinks callbacks that
// note their name in opened, and the fixture's umeng and interstitials lists hold the event and
// advertisement numbers. Input goes either through scripted taps, which need the button to be
// reachable on screen, or through Press and direct calls, which do not. Replaced links are set
// after LoadTown, because loading links the scene's own windows.
class ControllerTest : public TownTest {
protected:
    std::vector<std::string> opened;  // windows of other folders, in the order opened
    // The box window always answers that it is not shown, so code that asks before routing takes
    // the path of a closed window. The callbacks hold this fixture and must not be called after it
    // is gone.
    void FakeWindows() {
        auto& l = TownLinks::Get();
        l.treasureBoxWindowShow = [this] { opened.push_back("TB"); };
        l.treasureBoxWindowHide = [] {};
        l.treasureBoxWindowShown = [] { return false; };
        l.shopShow = [this] { opened.push_back("Shop"); };
    }
    // The script only takes effect as frames pass, so the count must reach past the last frame the
    // script names.
    void Play(const std::string& script, int frames) {
        engine::ScriptedInput::Play(engine::ScriptedInput::Parse(script));
        Frames(frames);
    }
    // a script line for `frames` from now
    static std::string At(int fromNow, const std::string& command) {
        // Scripts use absolute frame numbers, so the distance is added to the current frame: 1
        // means the next one.
        return std::to_string(engine::Time::frameCount + fromNow) + " " + command + "\n";
    }
};

TEST_F(ControllerTest, StartRestoresLooksCountersAndTheCameraOverTheDay) {
    NewPlayerData::Instance().SetBuildLevelStr("4;3;2;1;0;0;0;0;0;0;0;0");
    NewPlayerData::Instance().SetCurrentDay(13);  // read as 12
    LoadTown();
    // The stored levels 4, 3, 2, 1, 0 fall by one per building, so building b is expected to show
    // look 5 - b.
    for (int b = 1; b <= 5; ++b) EXPECT_EQ(LookShown(b), 5 - b > 4 ? 4 : std::max(0, 5 - b)) << b;
    // Day 12 belongs to index 11, whose navigation point the camera starts from.
    auto nav = town().shows[11]->tempNavPoint->position();
    auto cam = town().MainCamere->transform().position();
    EXPECT_NEAR(cam.x, std::clamp(nav.x, cam.x - 100, cam.x + 100), 1e-4f);
    EXPECT_EQ(cam.z, -10.f);
    profile().SetCoinNum(1234);
    EXPECT_EQ(town().commonCoinText->text, "1234");
    EXPECT_EQ(town().gemCoinText->text, "1234");
    profile().SetDaiBiNum(7);
    EXPECT_EQ(town().commonDaibiText->text, "7");
    // after a run the counters still follow the profile
    TavrinSceneManager::Instance->GotoRunScene();
    Frames(2);
    // Changed while the run scene is up, so the town's counter has to be right once it is back.
    // The 11 set afterwards shows that it still follows later changes.
    profile().SetCoinNum(10);
    TavrinSceneManager::Instance->GotoUIScene();
    Frames(2);
    EXPECT_EQ(town().commonCoinText->text, "10");
    profile().SetCoinNum(11);
    EXPECT_EQ(town().commonCoinText->text, "11");
}

TEST_F(ControllerTest, TapsOnTheMapClickTheBuildingUnderTheFinger) {
    LoadTown();
    auto targets = engine::ScriptedInput::FindTapTargets("Building1");
    if (targets.empty()) GTEST_SKIP() << "building 1 is off the start view";
    // the click hides and shows the building again: its animator restarts
    auto* anim = town().shows[0]->parentPivot->GetComponent<BaseSLGBuilding>()->anim;
    ASSERT_NE(anim, nullptr);
    // The animator is off until the building is clicked, which is what makes its state usable as
    // proof of the tap.
    EXPECT_FALSE(anim->enabled());
    Play(At(1, "tap Building1"), 4);
    EXPECT_TRUE(anim->enabled()) << "the tap reached the building through the finger path";
    // The click switches the building off and on again; it must end up on.
    EXPECT_TRUE(town().shows[0]->parentPivot->activeSelf());
}

TEST_F(ControllerTest, ScriptedTapsOpenAndCloseTheTaskWindow) {
    LoadTown();
    Play(At(1, "tap Button_OpenTaskWindow"), 6);
    EXPECT_TRUE(tasks().shown());
    EXPECT_EQ(town().showUI, "Build");
    // Tap targets are found only where a finger would reach them, so a button covered by a window
    // does not count although it is still in the scene.
    EXPECT_TRUE(engine::ScriptedInput::FindTapTargets("Button_OpenTaskWindow").empty()) << "under the window now";
    EXPECT_EQ(engine::ScriptedInput::FindTapTargets("NoTimeConstructButtonOnClick").size(), 3u);
    Play(At(1, "tap CloseTaskWindow"), 4);
    EXPECT_FALSE(tasks().shown());
    EXPECT_EQ(town().showUI, "Main");
    // Opening and closing together ask for exactly one interstitial, number 3.
    EXPECT_EQ(interstitials, (std::vector<int>{3}));
}

TEST_F(ControllerTest, ButtonsOfWindowsThatDoNotExistAreHidden) {
    LoadTown();
    // every window exists now: the characters, the treasure boxes, the daily missions, the shop
    // and the settings
    for (const char* n : {"Button_Go", "Button_OpenTaskWindow", "ClickAdBtn", "Button_OpenTBWindow", "Button_OpenDailyTask",
                          "Button_Shop", "Button_OpenSettingWindow", "Button_OpenChangeCharacterWindow"})
        EXPECT_EQ(engine::ScriptedInput::FindTapTargets(n).size(), 1u) << n;
    // a window that is gone hides its button at the next showing of the town, one that
    // exists shows it
    TownLinks::Get().characterWindowShow = nullptr;
    FakeWindows();
    // Which buttons are shown is decided when the town appears, so the changed links need a trip
    // to the run scene and back to take effect.
    TavrinSceneManager::Instance->GotoRunScene();
    Frames(1);
    TavrinSceneManager::Instance->GotoUIScene();
    Frames(2);
    EXPECT_TRUE(Shown(&TownButton("Button_OpenTBWindow").gameObject()));
    EXPECT_TRUE(Shown(&TownButton("Button_Shop").gameObject()));
    EXPECT_FALSE(Shown(&TownButton("Button_OpenChangeCharacterWindow").gameObject()));
    // Checked in both ways: the object is hidden, and a scripted finger finds nothing to tap.
    EXPECT_TRUE(engine::ScriptedInput::FindTapTargets("Button_OpenChangeCharacterWindow").empty());
    umeng.clear();
    TownButton("Button_Shop").Press();
    EXPECT_EQ(opened, (std::vector<std::string>{"Shop"}));
    EXPECT_EQ(umeng, (std::vector<int>{5}));
}

TEST_F(ControllerTest, WindowButtonsSendTheirEventAndOpenTheirWindow) {
    LoadTown();
    auto& l = TownLinks::Get();
    std::vector<std::string> tags, lastUIs;
    l.characterWindowShow = [this] { opened.push_back("Role"); };
    l.treasureBoxWindowShow = [this] { opened.push_back("TB"); };
    l.shopShow = [this] { opened.push_back("Shop"); };
    l.settingWindowShow = [this] { opened.push_back("Setting"); };
    l.dailyMissionWindowShow = [this] { opened.push_back("Mission"); };
    l.shopSetLastUITag = [&tags](const std::string& t) { tags.push_back(t); };
    l.shopSetLastUI = [&lastUIs](const std::string& t) { lastUIs.push_back(t); };
    std::vector<int> giftOffers;  // GiftPopUpRandomGift's conditions
    l.giftPopUpRandomGift = [&giftOffers](int condition) { giftOffers.push_back(condition); };
    // The links were replaced after loading, so the town is shown anew before its buttons are
    // looked for.
    TavrinSceneManager::Instance->GotoRunScene();
    Frames(1);
    TavrinSceneManager::Instance->GotoUIScene();
    Frames(2);
    // One row for each button: the event number it sends, the window it opens and the two marks it
    // leaves for the shop's way back. The marks can differ, as with "MainMenu" and "Shop". A null
    // tag means that the marks are not compared for that row.
    struct Case {
        const char* button;
        int event;
        const char* window;
        const char* tag;
        const char* lastUI;
    } cases[] = {{"Button_OpenChangeCharacterWindow", 6, "Role", "HeroBuy", "HeroBuy"},
                 {"Button_OpenTBWindow", 3, "TB", "BoxOpen", "BoxOpen"},
                 {"Button_Shop", 5, "Shop", "MainMenu", "Shop"},
                 {"Button_OpenSettingWindow", 7, "Setting", nullptr, nullptr},
                 {"Button_OpenDailyTask", 4, "Mission", "Task", "RenWu"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The lists are emptied before each press, so the comparisons with whole lists also catch
        // a second event or a second window.
        umeng.clear();
        opened.clear();
        tags.clear();
        lastUIs.clear();
        giftOffers.clear();
        ASSERT_EQ(engine::ScriptedInput::FindTapTargets(c.button).size(), 1u) << "shown once its window exists";
        TownButton(c.button).Press();
        EXPECT_EQ(umeng, (std::vector<int>{c.event}));
        // only the character window asks for a gift offer
        EXPECT_EQ(giftOffers, c.event == 6 ? std::vector<int>{2} : std::vector<int>{});
        EXPECT_EQ(opened, (std::vector<std::string>{c.window}));
        if (c.tag) {
            EXPECT_EQ(tags, (std::vector<std::string>{c.tag}));
            EXPECT_EQ(lastUIs, (std::vector<std::string>{c.lastUI}));
        }
    }
    // the task button's event, and the start button's
    umeng.clear();
    TownButton("Button_OpenTaskWindow").Press();
    // The task window is closed again before the start button is pressed, so the two events come
    // out in the order 2, 1.
    tasks().CloseTaskWindow();
    GameReviveUI::resurgenceNum = 0;
    TownButton("Button_Go").Press();
    EXPECT_EQ(umeng, (std::vector<int>{2, 1}));
    EXPECT_EQ(GameReviveUI::resurgenceNum, 3);
    EXPECT_TRUE(TavrinSceneManager::Instance->inRun());
}

TEST_F(ControllerTest, GoAndGetRoutesFromTheTaskWindowToTheBoxesOrTheShop) {
    LoadTown();  // with the scene's own treasure-box window
    auto& l = TownLinks::Get();
    ASSERT_TRUE(l.treasureBoxWindowExists());
    l.shopShow = [this] { opened.push_back("Shop"); };
    std::vector<std::string> tags;
    l.shopSetLastUITag = [&tags](const std::string& t) { tags.push_back(t); };
    town().Button_OpenTaskWindow();
    Frames(2);
    ASSERT_TRUE(tasks().shown());
    EXPECT_EQ(tags, (std::vector<std::string>{"Build"})) << "the window itself marks the shop's way back";
    // Opening the task window has left its own mark; it is removed so that the list below holds
    // only what the routing adds.
    tags.clear();
    town().Button_OpenShopWindowInMain();
    EXPECT_FALSE(tasks().shown());
    EXPECT_TRUE(TownLinks::Asks(l.treasureBoxWindowShown));
    // From the task window the route leads to the boxes: the task window closes, and the town now
    // counts the box window as the one on show.
    EXPECT_EQ(town().showUI, "TB");
    // each test sees the one before: the box window, shown by the first, is shown again
    EXPECT_EQ(tags, (std::vector<std::string>{"MainMenu", "Build", "Build"}));
    // from the task window to the shop
    l.treasureBoxWindowHide();
    town().Button_OpenTaskWindow();
    Frames(2);
    ASSERT_TRUE(tasks().shown());
    tags.clear();
    umeng.clear();
    // The same starting point with the other button: event 15 is sent, the task window closes and
    // the shop opens instead of the boxes.
    town().Button_TBShop();
    EXPECT_EQ(umeng, (std::vector<int>{15}));
    EXPECT_FALSE(tasks().shown());
    EXPECT_EQ(opened, (std::vector<std::string>{"Shop"}));
    EXPECT_EQ(tags, (std::vector<std::string>{"MainMenu", "Build"}));
}

TEST_F(ControllerTest, BackFromARunOpensTheBoxThenTheBuildWindowHalfASecondLater) {
    struct Case {
        bool box, build;
        std::vector<std::string> windows;
        bool taskShown;
    } cases[] = {{true, false, {"TB"}, false}, {false, true, {}, true}, {true, true, {"TB"}, true}, {false, false, {}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.box) + std::to_string(c.build));
        // TearDown and SetUp give each case a new town, but the fixture object stays the same.
        // That is why opened, a member of this class, has to be cleared by hand.
        TearDown();
        SetUp();
        opened.clear();
        LoadTown();
        FakeWindows();  // over the scene's own box window
        TavrinSceneManager::Instance->GotoRunScene();
        Frames(1);
        // Set while the run is on, as these flags ask the town to open windows on the way back.
        PersistentData::Instance->openBox = c.box;
        PersistentData::Instance->openBuild = c.build;
        umeng.clear();
        TavrinSceneManager::Instance->BackToUIScene();
        // 0.45 s and then 0.1 s more enclose the half second: nothing may be open before it, and
        // everything asked for must be open after it.
        Seconds(0.45f);
        EXPECT_TRUE(opened.empty());
        EXPECT_FALSE(tasks().shown());
        Seconds(0.1f);
        EXPECT_EQ(opened, c.windows);
        EXPECT_EQ(tasks().shown(), c.taskShown);
        // Both windows are due at the same moment, so the order is read from the events: 3 for the
        // boxes, then 2 for the build window.
        if (c.box && c.build) { EXPECT_EQ(umeng, (std::vector<int>{3, 2})) << "the box first"; }
        // The flags are used up, so a later return does not open the windows again.
        EXPECT_FALSE(PersistentData::Instance->openBox);
        EXPECT_FALSE(PersistentData::Instance->openBuild);
    }
}

TEST_F(ControllerTest, DaibiExchangeTakesWholeDaibiOrOpensTheShop) {
    // One daibi is worth 20 coins and the shortfall is rounded up to whole ones: 41 coins need 3
    // daibi and bring 60. With only 2 the shop opens and nothing is exchanged, not even the part
    // that could be covered. A shortfall of 0 does nothing at all.
    struct Case {
        int shortfall, daibi;
        bool shop;
        int daibiAfter, coinsAdded;
    } cases[] = {{41, 3, false, 0, 60}, {41, 5, false, 2, 60}, {41, 2, true, 2, 0}, {40, 2, false, 0, 40},
                 {1, 1, false, 0, 20}, {0, 0, false, 0, 0}};
    LoadTown();
    FakeWindows();  // over the scene's own shop
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shortfall);
        opened.clear();
        profile().SetCoinNum(100);
        profile().SetDaiBiNum(c.daibi);
        warnings().OpenWarningPanel(WarningType::DaiBiPop, "", nullptr);
        // The argument is the full price, not the shortfall: with 100 coins held, 141 leaves 41 to
        // be exchanged.
        town().NoTimeConstructButtonOnClick(100 + c.shortfall);
        EXPECT_EQ(profile().GetDaiBiNum(), c.daibiAfter);
        EXPECT_EQ(profile().GetCoinNum(), 100 + c.coinsAdded);
        EXPECT_EQ(opened.size(), c.shop ? 1u : 0u);
        // The panel closes in every case, also when the shop opens instead of an exchange.
        EXPECT_FALSE(Shown(warnings().DaiBiWarningPanel));
    }
}

TEST_F(ControllerTest, WarningPanelsWireTheirButtonsOnce) {
    LoadTown();
    int called = 0;
    // PopUp: the callback runs once, after the shortage is forgotten, and the panel closes
    warnings().monyeLessType = 3;
    warnings().OpenWarningPanel(WarningType::PopUp, "x", [&] {
        EXPECT_EQ(warnings().monyeLessType, 0);
        ++called;
    });
    EXPECT_TRUE(Shown(warnings().popUpWarningPanel));
    warnings().confirmButton->Press();
    // The first press has taken the listener away, so the second finds nothing to call.
    warnings().confirmButton->Press();
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(Shown(warnings().popUpWarningPanel));
    // obtain before the guide is over: no go-and-get button
    profile().SetGuideState(3);
    warnings().OpenWarningPanel(WarningType::obtain, 39);
    // At guide state 3 the notice appears without the button; state 4 is the first tried here that
    // shows it.
    EXPECT_FALSE(Shown(&warnings().ObtainButton->gameObject()));
    warnings().CloseObtain();
    profile().SetGuideState(4);
    warnings().OpenWarningPanel(WarningType::obtain, 39);
    EXPECT_TRUE(Shown(&warnings().ObtainButton->gameObject()));
    warnings().CloseObtain();
    EXPECT_EQ(warnings().ObtainButton->onClick.GetListenerCount(), 0) << "closing forgets the go-and-get";
    // Words: a notice without buttons that goes by itself
    warnings().OpenWarningPanel(WarningType::Words, 25);
    EXPECT_TRUE(Shown(warnings().wordsWarningPanel));
    // Words has no button to press, so only passing time can close it.
    Seconds(3);
    EXPECT_FALSE(Shown(warnings().wordsWarningPanel));
    // daibi: opened twice, pressed once, the callback runs once
    called = 0;
    warnings().OpenWarningPanel(WarningType::DaiBiPop, "a", [&] { ++called; });
    // Opening again must replace the first callback and not add to it; otherwise one press would
    // count 2. The text of the later call wins as well.
    warnings().OpenWarningPanel(WarningType::DaiBiPop, "b", [&] { ++called; });
    warnings().DaiBiButton->Press();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(warnings().DaiText->text, "b");
}

TEST_F(ControllerTest, TheTraceTellsWindowsNoticesBuildsLooksAndScenes) {
    testing::TempDir dir;
    std::string path = (dir.path() / "trace.jsonl").string();
    LoadTown();
    // Exactly enough for building 1's first step at 150, and too little for building 2's at 400,
    // so the order of the two taps below gives one notice and then one build.
    profile().SetCoinNum(150);
    RunTrace trace;
    ASSERT_TRUE(trace.Open(path));
    trace.Install();
    Frames(1);
    Play(At(1, "tap Button_OpenTaskWindow"), 4);
    // The suffix #2 picks the second target of that name; without a suffix the first one is taken,
    // as in the next tap.
    Play(At(1, "tap NoTimeConstructButtonOnClick#2"), 4);  // building 2: 400 coins, too dear
    Play(At(1, "tap NoTimeConstructButtonOnClick"), 4);
    // Long enough for the whole presentation, which ends after about 6 s, so the change of look is
    // in the file.
    Seconds(7);
    // Closed before the file is read back, so that it is complete.
    trace.Close();
    std::ifstream in(path);
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(in, line);) {
        // Parsed strictly: a malformed line throws and fails the test. Lines without an "event"
        // key are valid and are left out.
        auto j = nlohmann::json::parse(line);
        if (j.contains("event")) events.push_back(j);
    }
    auto find = [&](const std::string& ev) {
        std::vector<nlohmann::json> out;
        for (auto& e : events)
            if (e["event"] == ev) out.push_back(e);
        return out;
    };
    ASSERT_EQ(find("scene").size(), 1u);
    EXPECT_EQ(find("scene")[0]["name"], "UIScene");
    auto windows = find("window");
    // Only a lower limit, as the task window comes back after the presentation; the first entry is
    // the opening that was tapped.
    ASSERT_GE(windows.size(), 1u);
    EXPECT_EQ(windows[0]["name"], "Build");
    auto notices = find("notice");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]["type"], "Words");
    EXPECT_EQ(notices[0]["text"], 25);
    auto builds = find("build");
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_EQ(builds[0]["building"], 1);
    EXPECT_EQ(builds[0]["level"], 1);
    auto looks = find("look");
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(looks[0]["level"], 1);
    // 2.5 s at 60 frames a second are 150 frames; one frame less is allowed for rounding.
    EXPECT_GE(looks[0]["frame"].get<int>() - builds[0]["frame"].get<int>(), 149) << "the look changes 2.5 s later";
    // One built step makes a score of 2, far below the first unlock at 25.
    EXPECT_TRUE(find("unlock").empty());
}

} // namespace
} // namespace tavrin::testing
