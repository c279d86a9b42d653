// The construction presentation after a paid step, character unlocks, the looks
// restored from the profile, and the designer's step-through.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "foundation/building_data.h"
#include "foundation/language_data.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "town/base_slg_building.h"
#include "runflow/game_revive_ui.h"
#include "runflow/tavrin_scene_manager.h"
#include "tests/town/town_fixture.h"
#include "town/slg_scene_camera_controller.h"

namespace tavrin::testing {
namespace {

// Expected notices are looked up by id, so the tests follow the language table and hold no copy of
// its wording.
std::string Lang(int id) { return LanguageData::Instance().GetLanguageById(id); }

// Paying a step raises the level and takes the price at once, while the visible side follows over
// about six seconds: the effect, the new look, the score, then a character if one is due and the
// task window again. The tests therefore pay through PayNext and step the clock with Seconds,
// comparing the profile, the save and the looks on either side of each moment.
class ConstructionTest : public TownTest {
protected:
    // Pays building b's next step through its slot.
    void PayNext(int b) {
        // The slots are read two frames after the window opens, so that it has had time to fill
        // them. The slot is then found by building and not by position. The failure at the end is
        // reached only when no slot matched, and it leaves just this helper, so the calling test
        // goes on.
        town().Button_OpenTaskWindow();
        Frames(2);
        for (auto* s : Slots())
            if (s->myBuildId() == b) {
                s->buildButton->Press();
                return;
            }
        FAIL() << "no slot for building " << b;
    }
};

TEST_F(ConstructionTest, TimelineOfOnePaidStep) {
    // Set before LoadTown, since the town takes its looks from the profile when it starts. The
    // levels add up to 9 steps, so the score is 10 and the next step is the tenth.
    NewPlayerData::Instance().SetBuildLevelStr("4;4;1;0;0;0;0;0;0;0;0;0");
    LoadTown();
    profile().SetCoinNum(5000);
    auto* sm = TavrinSceneManager::Instance;
    std::string scoreBefore = sm->ScoreText->text;
    EXPECT_EQ(scoreBefore, "10");
    PayNext(3);  // step 10 raises building 3 to level 2
    // The stored level is already 2 while the look shown is still 1: the two differ on purpose
    // until the presentation changes the look.
    EXPECT_EQ(profile().GetBuildLevelById(3), 2);
    EXPECT_EQ(LookShown(3), 1) << "the look waits for the presentation";
    Frames(2);
    EXPECT_TRUE(Shown(town().levelupEffect)) << "the effect shows once the camera is placed";
    EXPECT_TRUE(SLGSceneCameraController::instance->scripted());
    // The waits add up from the payment, and the times in the comments are these sums. Each moment
    // is caught between two checks, here just before and just after 2.5 s.
    Seconds(2.4f);
    EXPECT_EQ(LookShown(3), 1);
    Seconds(0.2f);  // 2.6 s
    EXPECT_EQ(LookShown(3), 2);
    Seconds(0.1f);
    EXPECT_EQ(sm->ScoreText->text, "11") << "the score animation writes the raised town score";
    // The next pair of checks encloses the end of the presentation at about 6 s.
    Seconds(3.2f);  // 5.9 s
    EXPECT_TRUE(Shown(town().levelupEffect));
    EXPECT_TRUE(town().constructing());
    Seconds(0.2f);  // 6.1 s
    EXPECT_FALSE(Shown(town().levelupEffect));
    EXPECT_FALSE(town().constructing());
    EXPECT_FALSE(SLGSceneCameraController::instance->scripted()) << "drag and zoom are back";
    // The task window does not return together with the end of the effect but up to half a second
    // later.
    EXPECT_FALSE(tasks().shown());
    Seconds(0.5f);  // 6.6 s
    EXPECT_TRUE(tasks().shown()) << "the window is back";
    EXPECT_EQ(Slots().at(2)->myTaskID, 10);
}

TEST_F(ConstructionTest, CharactersUnlockAtExactlyTwentyFiveThirtySevenAndFortyNine) {
    // Each row holds the levels before the payment. The score is the steps built plus one: the
    // first row has 23 steps, and the paid one makes 24 and a score of 25. The second row goes one
    // past that threshold and must grant nothing.
    struct Case {
        const char* levels;
        int building;     // the step paid
        int character;    // granted, 0 none
        int notice;
    } cases[] = {
        {"4;4;4;4;4;3;0;0;0;0;0;0", 6, 1002, 28},   // 24th step: score 25
        {"4;4;4;4;4;4;0;0;0;0;0;0", 7, 0, 0},       // 25th step: score 26
        {"4;4;4;4;4;4;4;4;3;0;0;0", 9, 1003, 29},   // score 37
        {"4;4;4;4;4;4;4;4;4;4;4;3", 12, 1005, 30},  // the 48th step: score 49
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        // The fixture is rebuilt by hand for each row, so that characters granted in one case are
        // not owned in the next.
        TearDown();
        SetUp();
        NewPlayerData::Instance().SetBuildLevelStr(c.levels);
        LoadTown();
        profile().SetCoinNum(100000);
        profile().SetJewelNum(1000);
        PayNext(c.building);
        // 5.9 s and then 0.3 s more lie on either side of the end, which is when the character is
        // granted.
        Seconds(5.9f);
        if (c.character) { EXPECT_FALSE(profile().HasCharacterId(c.character)) << "granted at the end only"; }
        Seconds(0.3f);
        // All three ids are checked each time. At a score of 37 only 1003 may appear: 1002 is not
        // made up for, although its threshold of 25 lies below.
        for (int id : {1002, 1003, 1005}) EXPECT_EQ(profile().HasCharacterId(id), id == c.character) << id;
        if (c.character) {
            EXPECT_TRUE(Shown(warnings().wordsWarningPanel));
            EXPECT_EQ(warnings().wordsWarningText->text, Lang(c.notice));
            EXPECT_NE(Saved().characters.find(std::to_string(c.character)), std::string::npos) << "and saved";
        }
    }
}

TEST_F(ConstructionTest, QuittingMidPresentationKeepsPaymentAndLevelTogether) {
    LoadTown();
    profile().SetCoinNum(1000);
    PayNext(1);
    for (float t : {0.f, 1.f, 2.5f, 5.f}) {
        SCOPED_TRACE(t);
        // Read from the save and not from the running profile, so level 1 and the 850 coins left
        // of 1000 must have been written together.
        auto saved = Saved();  // what a launch after quitting now would see
        EXPECT_EQ(saved.levels, "1;0;0;0;0;0;0;0;0;0;0;0");
        EXPECT_EQ(saved.coins, 850);
        Seconds(t > 0 ? 1.f : 0.f);
    }
    // the next launch shows the raised look
    app().Shutdown();
    // Drops the profile held in memory, so the town loaded next has only the save to go by.
    NewPlayerData::ResetInstance();
    LoadTown();
    EXPECT_EQ(profile().GetCoinNum(), 850);
    EXPECT_EQ(LookShown(1), 1);
    EXPECT_EQ(LookShown(2), 0);
}

TEST_F(ConstructionTest, TheStartButtonWaitsForThePresentation) {
    LoadTown();
    profile().SetCoinNum(1000);
    PayNext(1);
    Frames(5);
    town().Button_Go();
    // Pressed five frames after the payment, the button must not start a run.
    EXPECT_FALSE(TavrinSceneManager::Instance->inRun());
    Seconds(7);
    // Cleared after the refused press, so the count below covers the accepted one alone.
    umeng.clear();
    // Any value other than 3 would do: it makes the reset by the start button visible.
    GameReviveUI::resurgenceNum = 1;
    town().Button_Go();
    EXPECT_TRUE(TavrinSceneManager::Instance->inRun());
    EXPECT_EQ(GameReviveUI::resurgenceNum, 3) << "the start button resets the revives";
    EXPECT_EQ(std::count(umeng.begin(), umeng.end(), 1), 1);
}

struct BadLevels {
    const char* stored;
    std::vector<int> looks;  // per building
};

// Four kinds of bad list are covered: a short one is filled up with zeros, a long one is cut to
// twelve, one with an unreadable entry gives all zeros, and out-of-range levels are clamped, so 9
// becomes 4 and -3 becomes 0.
TEST_F(ConstructionTest, BadStoredLevelsStartWithALogLineAndSaneLooks) {
    const BadLevels cases[] = {
        {"2;1", {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"1;1;1;1;1;1;1;1;1;1;1;1;3;3", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"1;x;2", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"9;-3;2;0;0;0;0;0;0;0;0;0", {4, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TearDown();
        SetUp();
        // Has to exist before LoadTown, as the message is expected while the town starts. It is
        // local to the loop, so no case can pass on the line of an earlier one.
        engine::LogCapture log;
        NewPlayerData::Instance().SetBuildLevelStr(c.stored);
        LoadTown();
        EXPECT_TRUE(log.Contains("building levels")) << "a developer line names the problem";
        for (int b = 1; b <= 12; ++b) EXPECT_EQ(LookShown(b), c.looks[static_cast<size_t>(b - 1)]) << "building " << b;
        // the rest of the town reads twelve levels of 0..4 from here on
        EXPECT_NO_THROW(tasks().GetUnlockSubject());
        EXPECT_GE(profile().GetScoreFactor(), 1);
        // Twelve buildings of four levels are 48 steps, and the score starts at 1.
        EXPECT_LE(profile().GetScoreFactor(), 49);
    }
}

TEST_F(ConstructionTest, ExecuteIndexClampsAndTheStepThroughUndoes) {
    LoadTown();
    auto& show = *town().shows.at(0);
    // An index outside the looks takes the nearest valid one: -3 gives look 0, and 9 gives look 4.
    show.ExecuteIndex(-3);
    EXPECT_EQ(LookShown(1), 0);
    show.ExecuteIndex(9);
    EXPECT_EQ(LookShown(1), 4);
    show.ExecuteIndex(0);
    show.testId = 0;
    for (int k = 0; k < 5; ++k) {
        // Shows the look numbered testId and then raises it, so after five calls look 4 is on and
        // testId is 5, one past the end.
        show.TestOneByOne();
        EXPECT_EQ(LookShown(1), k);
        EXPECT_EQ(show.testId, k + 1);
    }
    show.TestOneByOne();  // past the last look: only a log line
    EXPECT_EQ(show.testId, 5);
    EXPECT_EQ(LookShown(1), 4);
    show.ReTestOneByOne();  // undoes look 4: its object hidden, the others shown again
    EXPECT_EQ(show.testId, 4);
    EXPECT_FALSE(show.levelUpEvents[4].showObjects[0]->activeSelf());
    EXPECT_TRUE(show.levelUpEvents[3].showObjects[0]->activeSelf());
    EXPECT_TRUE(show.levelUpEvents[4].IfAnimTimeDaYu0() == false);
}

} // namespace
} // namespace tavrin::testing

namespace tavrin::testing {
namespace {

TEST_F(ConstructionTest, DesignerToolsOfALookAndABuilding) {
    LoadTown();
    auto& show = *town().shows.at(2);
    // a site's hidden objects greyed for a preview
    auto& look = show.levelUpEvents[1];
    auto* sprite = look.hideObjects[0]->GetComponent<engine::SpriteRenderer>();
    // The object may come without a sprite; one is added so that there is a colour to check.
    if (!sprite) sprite = &look.hideObjects[0]->AddComponent<engine::SpriteRenderer>();
    look.SetBuildingToConstructing();
    EXPECT_EQ(sprite->color, engine::Color(0.5f, 0.5f, 0.5f, 1));
    // the stand point from the look list's navigation point
    auto& building = *show.parentPivot->GetComponent<BaseSLGBuilding>();
    // The child hangs under the building's pivot so that its search can reach a look list from
    // there; the object without a parent below shows the failing case.
    auto& child = show.parentPivot->scene().CreateObject("Part", &show.parentPivot->transform());
    auto& inner = child.AddComponent<BaseSLGBuilding>();
    inner.SetTempNavPoint();
    ASSERT_EQ(inner.PointOffsets().size(), 1u);
    // Offsets are kept relative to the building's own position, with z dropped. As there is just
    // one, GetClosestPoint returns it, moved back to world coordinates, wherever the query lies.
    engine::Vec3 d = show.tempNavPoint->position() - child.transform().position();
    EXPECT_EQ(inner.PointOffsets()[0], (engine::Vec2{d.x, d.y}));
    EXPECT_EQ(inner.GetClosestPoint({0, 0}), (engine::Vec2{child.transform().position().x + d.x,
                                                          child.transform().position().y + d.y}));
    // no look list within reach: a log line and the offsets kept
    auto& lonely = show.parentPivot->scene().CreateObject("Lonely");
    auto& alone = lonely.AddComponent<BaseSLGBuilding>();
    engine::LogCapture log;
    alone.SetTempNavPoint();
    EXPECT_TRUE(log.Contains("no parent"));
    EXPECT_TRUE(alone.PointOffsets().empty());
    // the table written back with the object's name and three placeholder lines
    testing::TempDir dir;
    auto file = dir.path() / "BuildingData.csv";
    // SaveData writes to the file it is given, so it gets a copy and the content folder stays as
    // it is.
    std::filesystem::copy_file(std::string(TAVRIN_SOURCE_CONTENT) + "/NewData/BuildingData.csv", file);
    building.SaveData(file.string());
    EXPECT_EQ(building.name, "Building3");
    ASSERT_EQ(building.words.size(), 3u);
    EXPECT_EQ(building.words[2], "这是Building3的3");
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_NE(ss.str().find("这是Building3的1"), std::string::npos);
    BuildingData::ResetInstance();  // the shipped table again for whatever runs next
}

} // namespace
} // namespace tavrin::testing
