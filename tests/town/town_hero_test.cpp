// The town hero and its speech cloud: the line a repeated send says, a send during a
// walk, a building without lines, no way there, facing and turning, greetings, the
// cloud's 3 s, the picture of the equipped character and the drawing order; then in
// the real town, headless: a tap on a building walks the hero there along the streets
// and its line appears, while taps during the walk are ignored.
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/building_data.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/input/scripted_input.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/time/time.h"
#include "platform/ui/sprite_resources.h"
#include "runner/run_trace.h"
#include "tests/town/town_fixture.h"
#include "town/base_slg_building.h"
#include "town/role_cloud_controller.h"
#include "town/slg_role_controller.h"
#include "town/town_art.h"
#include "town/town_map.h"
#include "town/town_map_layout.h"
#include "town/town_nav_mesh.h"
#include "town/town_role_prefab.h"

namespace tavrin::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

// The hero and its cloud as the town assembles them, beside buildings of our own:
// each with one stand point (so a send to it finds the hero there again) and its lines.
class HeroTest : public EngineTest {
protected:
    SLGRoleController* role = nullptr;
    RoleCloudController* cloud = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        NewPlayerData::ResetInstance();
        auto& camGo = scene().CreateObject("Camera");
        camGo.transform().set_position(Vec3{0, 0, -10});
        auto& cam = camGo.AddComponent<engine::Camera>();
        cam.orthographic = true;
        cam.orthographicSize = 3.6f;
        auto& map = scene().CreateObject("Map");
        auto& canvas = scene().CreateObject("Canvas");
        TownRoleObjects objects = BuildTownRole(scene(), map.transform(), canvas.transform(), cam);
        role = objects.role;
        cloud = objects.cloud;
        role->navMesh = nullptr;  // straight walks, unless a test gives a mesh
        Frames(1);
    }
    void TearDown() override {
        EngineTest::TearDown();
        NewPlayerData::ResetInstance();
    }
    BaseSLGBuilding& Building(const std::string& name, Vec2 at, std::vector<std::string> words, Vec2 stand = {0, -0.5f}) {
        auto& go = scene().CreateObject(name);
        go.transform().set_position(Vec3{at, 0});
        auto& b = go.AddComponent<BaseSLGBuilding>();
        b.words = std::move(words);
        b.SetPointOffsets({stand});
        return b;
    }
    Vec2 At() const { return {role->transform().position().x, role->transform().position().y}; }
    // walks until the walk ends (false when it does not within a minute)
    bool Arrive() {
        for (int i = 0; i < 3600 && role->isMoving; ++i) Frames(1);
        return !role->isMoving;
    }
    // the line the cloud shows, as an index into `words` (-1: the cloud is hidden)
    int Line(const std::vector<std::string>& words) const {
        if (!cloud->shown()) return -1;
        for (size_t i = 0; i < words.size(); ++i)
            if (cloud->text() == words[i]) return static_cast<int>(i);
        return -2;
    }
};

const std::vector<std::string> kLines = {"line 0", "line 1", "line 2"};

TEST_F(HeroTest, RepeatedSendsSayLinesZeroOrOneThenZeroToTwoThenTwo) {
    auto& cafe = Building("Cafe", {1, 0}, kLines);
    auto& park = Building("Park", {-1, 0}, {"elsewhere"});
    // lines seen at each send after the walk there (send 1 is the walk)
    std::vector<std::set<int>> seen(15);
    for (int trial = 0; trial < 40; ++trial) {
        role->MoveTo(&park);
        ASSERT_TRUE(Arrive());
        role->MoveTo(&cafe);
        ASSERT_TRUE(role->isMoving);
        ASSERT_TRUE(Arrive());
        EXPECT_EQ(role->sendsInARow(), 1);
        EXPECT_GE(Line(kLines), 0) << "the walk ends with a line";
        for (int send = 2; send < 15; ++send) {
            cloud->Hide();
            role->MoveTo(&cafe);
            EXPECT_FALSE(role->isMoving) << "it already stands there";
            EXPECT_EQ(role->sendsInARow(), send);
            int line = Line(kLines);
            ASSERT_GE(line, 0) << "send " << send;
            seen[static_cast<size_t>(send)].insert(line);
        }
    }
    for (int send = 2; send < 15; ++send) {
        std::set<int> want = send <= 5 ? std::set<int>{0, 1} : send <= 8 ? std::set<int>{0, 1, 2} : std::set<int>{2};
        EXPECT_EQ(seen[static_cast<size_t>(send)], want) << "send " << send;
    }
}

TEST_F(HeroTest, ABuildingWithFewerLinesSaysItsLastOneAndOneWithoutLinesIsSilent) {
    EXPECT_EQ(role->RepeatedLine(12, 0), -1);
    for (int send = 1; send < 12; ++send) EXPECT_EQ(role->RepeatedLine(send, 1), 0) << send;
    auto& one = Building("One", {1, 0}, {"only line"});
    auto& mute = Building("Mute", {-1, 0}, {});
    role->MoveTo(&one);
    ASSERT_TRUE(Arrive());
    for (int send = 2; send < 12; ++send) {
        role->MoveTo(&one);
        EXPECT_EQ(cloud->text(), "only line") << send;
    }
    cloud->Hide();
    role->MoveTo(&mute);
    ASSERT_TRUE(role->isMoving);
    ASSERT_TRUE(Arrive());
    EXPECT_FALSE(cloud->shown()) << "a walk to a building without lines ends silently";
    EXPECT_LT(glm::length(At() - Vec2(-1, -0.5f)), 0.01f) << "but it does get there";
    role->MoveTo(&mute);
    EXPECT_FALSE(cloud->shown()) << "and a send while standing there says nothing";
    EXPECT_EQ(role->sendsInARow(), 2);
}

TEST_F(HeroTest, ASendDuringAWalkIsIgnored) {
    auto& far = Building("Far", {3, 0}, {"far"});
    auto& near = Building("Near", {-1, 0}, {"near"});
    role->moveSpeed = 1;
    role->MoveTo(&far);
    Frames(30);
    ASSERT_TRUE(role->isMoving);
    role->MoveTo(&near);
    EXPECT_EQ(role->target(), &far);
    ASSERT_TRUE(Arrive());
    EXPECT_LT(glm::length(At() - Vec2(3, -0.5f)), 0.01f);
    EXPECT_EQ(cloud->text(), "far");
}

TEST_F(HeroTest, WithNoWayThereTheHeroStaysAndSaysNothing) {
    // two squares that do not touch: the hero on one, the building's stand point on the other
    TownNavMesh islands({{{-2, -2}, {-1, -2}, {-1, -1}, {-2, -1}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}});
    role->navMesh = &islands;
    role->SetTo(Vec3{-1.5f, -1.5f, 0});
    auto& across = Building("Across", {1.5f, 2.f}, kLines);
    testing::TempDir dir;
    std::string path = (dir.path() / "trace.jsonl").string();
    RunTrace trace;
    ASSERT_TRUE(trace.Open(path));
    trace.Install();
    role->MoveTo(&across);
    EXPECT_FALSE(role->isMoving);
    Frames(60);
    EXPECT_LT(glm::length(At() - Vec2(-1.5f, -1.5f)), 1e-4f);
    EXPECT_FALSE(cloud->shown());
    // on the same square it walks as usual, along the mesh
    auto& beside = Building("Beside", {-1.2f, -1.f}, kLines);
    role->MoveTo(&beside);
    EXPECT_TRUE(role->isMoving);
    ASSERT_TRUE(Arrive());
    trace.Close();
    std::ifstream in(path);
    std::vector<std::string> events;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (j.contains("event") && j["event"].get<std::string>().rfind("hero_", 0) == 0)
            events.push_back(j["event"].get<std::string>());
    }
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], "hero_no_path");
    EXPECT_EQ(events[1], "hero_walk");
    EXPECT_EQ(events[2], "hero_arrive");
    EXPECT_EQ(events[3], "hero_line");
}

TEST_F(HeroTest, FacingTurnsThePictureAndPlacingFacesTheBuilding) {
    struct Case {
        Vec2 target;
        float angle;
    };
    const Case cases[] = {{{1, 0}, 90}, {{-1, 0}, -90}, {{0, 1}, 0}, {{0, -1}, 180}, {{0, 0}, 90}, {{1, 1}, 45}};
    role->SetTo(Vec3{0, 0, 0});
    for (const Case& c : cases) {
        role->ThreeDLookAtTwoD(c.target);
        float a = role->facingAngle();
        EXPECT_NEAR(std::fmod(a + 720.f, 360.f), std::fmod(c.angle + 720.f, 360.f), 1e-3f) << c.target.x << "," << c.target.y;
    }
    // pictures that look to the left: turned right they are flipped, turned left they are not
    role->figureFacesLeft = role->fallbackFacesLeft = true;
    role->SetTo(Vec3{0, 0, 0});
    NewPlayerData::Instance().SetChosenCharacter(1003);  // dressed again: the new facing applies
    role->ThreeDLookAtTwoD({1, 0});
    Frames(1);
    EXPECT_TRUE(role->figure->flipX);
    role->ThreeDLookAtTwoD({-1, 0});
    Frames(1);
    EXPECT_FALSE(role->figure->flipX);
    role->ThreeDLookAtTwoD({0, 1});  // straight up keeps the last turn
    Frames(1);
    EXPECT_FALSE(role->figure->flipX);
    // placed at a point in front of a building, it looks at the building
    auto& b = Building("Cafe", {2, 1}, kLines);
    role->SetTo(Vec3{2, 0.5f, 0});
    role->ThreeDLookAtTwoD(Vec2(b.transform().position()));
    EXPECT_NEAR(role->facingAngle(), 0, 1e-3f);
}

TEST_F(HeroTest, GreetsEveryFiveToTenSecondsButNotWhileWalking) {
    std::vector<int> greetings;  // frames
    role->anim->onStateEnter = [&](engine::Animator&, const engine::AnimatorStateInfo& s, int) {
        for (const char* show : {"Show1", "Show2", "Show3", "Show4", "Show5"})
            if (s.IsName(show)) greetings.push_back(engine::Time::frameCount);
    };
    Frames(60 * 60);
    ASSERT_GE(greetings.size(), 6u);
    ASSERT_LE(greetings.size(), 12u);
    for (size_t i = 1; i < greetings.size(); ++i) {
        int gap = greetings[i] - greetings[i - 1];
        EXPECT_GE(gap, 5 * 60 - 2) << i;
        EXPECT_LE(gap, 10 * 60 + 2) << i;
    }
    // a long walk: no greeting on the way
    role->moveSpeed = 0.2f;
    auto& far = Building("Far", {6, 0}, kLines);
    role->MoveTo(&far);
    greetings.clear();
    Frames(25 * 60);
    ASSERT_TRUE(role->isMoving);
    EXPECT_TRUE(greetings.empty());
    // the walk bob plays while walking, the idle pose once there
    EXPECT_TRUE(role->anim->GetCurrentAnimatorStateInfo(0).IsName("run"));
    role->moveSpeed = 20;
    ASSERT_TRUE(Arrive());
    Frames(2);
    EXPECT_FALSE(role->anim->GetBool("IsRun"));
    EXPECT_TRUE(role->anim->GetCurrentAnimatorStateInfo(0).IsName("Run"));
}

TEST_F(HeroTest, TheCloudShowsALineForThreeSecondsAndHidesAtAWaypoint) {
    cloud->ShowWords("hello");
    EXPECT_TRUE(cloud->shown());
    Frames(170);
    EXPECT_TRUE(cloud->shown());
    cloud->ShowWords("again");  // the pending close starts over
    Frames(170);
    EXPECT_TRUE(cloud->shown());
    EXPECT_EQ(cloud->text(), "again");
    Frames(20);
    EXPECT_FALSE(cloud->shown());
    // a walk hides it at its first waypoint
    auto& b = Building("Cafe", {2, 0}, kLines);
    cloud->ShowWords("hello");
    role->MoveTo(&b);
    Frames(2);
    EXPECT_FALSE(cloud->shown());
}

TEST_F(HeroTest, ThePictureIsTheEquippedCharactersFigureOnceItExists) {
    auto& p = NewPlayerData::Instance();
    p.SetChosenCharacter(1001);
    Frames(1);
    auto expected = [](int id) {
        std::string path = "CharacterFigure/" + std::to_string(id);
        return engine::SpriteResources::Has(path) ? engine::SpriteResources::Get(path) : nullptr;
    };
    EXPECT_EQ(role->dressedAs(), 1001);
    if (auto figure = expected(1001)) EXPECT_EQ(role->figure->sprite, figure);
    else EXPECT_EQ(role->figure->sprite, TownArt::Get().cats[0]);
    if (!expected(1002)) {
        // the family registered later is picked up at the next change of character
        engine::SpriteResources::RegisterFamily(
            [](const std::string& path) { return path.rfind("CharacterFigure/", 0) == 0; },
            [](const std::string& path) {
                auto s = std::make_shared<engine::Sprite>();
                s->w = 60, s->h = 120, s->name = path;
                return s;
            });
    }
    p.SetChosenCharacter(1002);
    Frames(1);
    EXPECT_EQ(role->dressedAs(), 1002);
    EXPECT_EQ(role->figure->sprite, expected(1002));
    // whatever the picture's size, the figure stands as tall
    auto& s = *role->figure->sprite;
    EXPECT_NEAR(s.h / s.pixelsPerUnit * role->figure->transform().localScale().y, role->figureHeight, 1e-4f);
}

// Where the hero stands in front of a building it draws over it, behind one past it.
TEST(TownFigureOrder, InFrontOfABuildingAtItsStandPointsBehindItPastItsBackCorner) {
    const auto& L = TownMapLayout::Get();
    for (const TownPlot& plot : L.plots) {
        const int building = TownSortingOrder(plot.center.y - plot.size.y * 0.5f);
        for (Vec2 offset : plot.standOffsets)
            EXPECT_GE(TownFigureOrder(plot.center + offset), building + kInFrontOfBuilding) << plot.buildingId;
        Vec2 hi = WorldToIso(plot.footprint[2]);
        Vec2 past = IsoToWorld(hi.x + 0.2f, hi.y + 0.2f);
        ASSERT_TRUE(L.IsWalkable(past)) << plot.buildingId;
        EXPECT_LT(TownFigureOrder(past), building) << plot.buildingId;
    }
}

// ---- in the real town ----

class TownHeroTest : public TownTest {
protected:
    SLGRoleController& hero() { return *SLGRoleController::instance; }
    RoleCloudController& cloud() { return *RoleCloudController::instance; }
    BaseSLGBuilding& building(int id) {
        return *town().shows.at(static_cast<size_t>(id - 1))->parentPivot->GetComponent<BaseSLGBuilding>();
    }
    Vec2 heroAt() { return {hero().transform().position().x, hero().transform().position().y}; }
    void Tap(const std::string& name) {
        engine::ScriptedInput::Play(
            engine::ScriptedInput::Parse(std::to_string(engine::Time::frameCount + 1) + " tap " + name + "\n"));
        Frames(2);
    }
    // walks, checking every frame that the hero is on the streets
    void WalkChecked(int maxFrames) {
        const auto& L = TownMapLayout::Get();
        for (int i = 0; i < maxFrames && hero().isMoving; ++i) {
            Frames(1);
            ASSERT_TRUE(L.IsWalkable(heroAt())) << "frame " << i << " at (" << heroAt().x << ", " << heroAt().y << ")";
        }
    }
    bool AtAStandPointOf(int id) {
        auto& b = building(id);
        Vec2 c{b.transform().position().x, b.transform().position().y};
        for (Vec2 o : b.PointOffsets())
            if (glm::length(heroAt() - (c + o)) < 0.01f) return true;
        return false;
    }
};

TEST_F(TownHeroTest, ATapOnABuildingWalksTheHeroThereAndItsLineAppears) {
    LoadTown();
    ASSERT_NE(SLGRoleController::instance, nullptr);
    ASSERT_NE(RoleCloudController::instance, nullptr);
    EXPECT_EQ(town().cat, &hero().gameObject());
    // the hero starts in front of the building the camera shows (building 1 on a first day)
    EXPECT_LT(glm::length(heroAt() - TownMapLayout::Get().plots[0].navPoint), 1e-4f);
    Tap("Building3");
    ASSERT_TRUE(hero().isMoving);
    EXPECT_EQ(hero().target(), &building(3));
    EXPECT_FALSE(cloud().shown());
    // a tap during the walk goes nowhere: not to the building, not to the hero
    Frames(10);
    ASSERT_TRUE(hero().isMoving);
    auto* anim2 = building(2).anim;
    Tap("Building2");
    EXPECT_FALSE(anim2->enabled()) << "the tap was ignored before it reached the building";
    EXPECT_EQ(hero().target(), &building(3));
    WalkChecked(60 * 20);
    ASSERT_FALSE(hero().isMoving);
    EXPECT_TRUE(AtAStandPointOf(3));
    ASSERT_TRUE(cloud().shown());
    const auto& lines = building(3).LocalWords();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), cloud().text()), lines.end()) << cloud().text();
    Seconds(3.1f);
    EXPECT_FALSE(cloud().shown());
    // once there, taps reach the buildings again
    Tap("Building2");
    EXPECT_TRUE(hero().isMoving);
    EXPECT_EQ(hero().target(), &building(2));
}

class GermanTownHeroTest : public TownHeroTest {
protected:
    void PrepareProfile(NewPlayerData& p) override { p.SetLanguage(5); }
};

TEST_F(GermanTownHeroTest, TheHeroSpeaksThePlayersLanguage) {
    LoadTown();
    Tap("Building1");
    WalkChecked(60 * 20);
    ASSERT_TRUE(cloud().shown());
    const std::string german = BuildingData::Instance().GetProperty("WordsL5", 1);
    EXPECT_NE(german.find(cloud().text()), std::string::npos) << cloud().text();
    EXPECT_EQ(BuildingData::Instance().GetProperty("Words", 1).find(cloud().text()), std::string::npos);
}

}  // namespace
}  // namespace tavrin::testing
