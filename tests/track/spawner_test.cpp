// Group choice, the fill, placement, removal and item choice of the spawner, on small tables.
#include <cmath>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "foundation/convert_tool.h"
#include "platform/core/random.h"
#include "tests/track/track_fixture.h"

using namespace tavrin;
using namespace tavrin::testing;
using engine::Vec3;

namespace {

// Builds small item and group tables as CSV text and checks how the spawner chooses groups, fills
// the road, picks items and removes them. Tables are loaded before the spawner is made. Each fill
// request moves a cursor forward by the gap of the next unit and stops at the limit, keeping its
// place in the group for the next request. Choices also depend on shared run state, namely
// distance, difficulty and theme, and on the road for transitions and caves, so the tests set
// these directly.
std::string Unit(int id, int part, int hard, int type, int way, float least, float most, int lev = 0, float sp = 0,
                 int fixed = 0) {
    auto f = [](float v) { return ConvertTool::FloatText(v); };
    return std::to_string(id) + "," + std::to_string(part) + "," + std::to_string(hard) + ",1," +
           std::to_string(type) + "," + std::to_string(way) + "," + f(least) + "," + f(most) + "," +
           std::to_string(lev) + "," + f(sp) + "," + std::to_string(fixed);
}

class SpawnerTest : public TrackRulesTest {};

TEST_F(SpawnerTest, WorkedFillLaysTwoGroupsAndKeepsTheLateUnitForTheNextPiece) {
    Tables(Csv({kItemHeader, "1,0,Box,,2,0,1,1,1,0,(0;0;0)"}),
           Csv({kGroupHeader, Unit(1, 100, 1, 1, 0, 10, 10), Unit(2, 100, 1, 1, 0, 10, 10), Unit(3, 100, 1, 1, 0, 10, 10),
                Unit(4, 200, 1, 1, 0, 10, 10), Unit(5, 200, 1, 1, 0, 10, 10), Unit(6, 200, 1, 1, 0, 10, 10)}));
    auto& m = MakeSpawner();
    // Units are collected under their group number in id order, and that order is the order of
    // placement.
    ASSERT_EQ(m.CustomsGroupDic.size(), 2u);
    EXPECT_EQ(m.CustomsGroupDic[200], (std::vector<int>{4, 5, 6}));

    m.CreateItemsMaxPos(64);
    // The first group starts at 5 and lands on 15, 25 and 35. The second starts 5 past the cursor,
    // at 40, and lands on 50 and 60; its third unit would stand at 70, past 64.
    EXPECT_EQ(PlacedZ(m), (std::vector<float>{15, 25, 35, 50, 60}));
    EXPECT_EQ(m.pastPartNum, 2);
    // Either group can come first, so the id is noted here. A group does not follow itself, so the
    // order runs first, second, first, second, and the last one below matches this id.
    const int second = m.nowPartId;
    EXPECT_EQ(m.roadPartIndex, 2) << "the third unit of the second group waits";
    EXPECT_FLOAT_EQ(m.lastPos, 60);

    m.CreateItemsMaxPos(128);
    ASSERT_GE(m.RoadItemsList.size(), 6u);
    EXPECT_FLOAT_EQ(m.RoadItemsList[5]->localPosition().z, 70) << "placed when the new limit allows";
    // From 110 the second group reaches 120; its next unit would stand at 130, past 128, and
    // waits.
    EXPECT_EQ(PlacedZ(m), (std::vector<float>{15, 25, 35, 50, 60, 70, 85, 95, 105, 120}))
        << "the second group ended at 72 < 128, so the first came back at 75, then the second at 110";
    EXPECT_EQ(m.nowPartId, second);
    ASSERT_GE(m.RoadItemsList.size(), 7u);
    EXPECT_FLOAT_EQ(m.RoadItemsList[6]->localPosition().z, 85) << "cursor 70 + 5, gap 10";
}

TEST_F(SpawnerTest, UnitBeyondTheLimitIsDrawnAgainWithANewGap) {
    Tables(Csv({kItemHeader, "1,0,Box,,1,0,1,1,1,0,(0;0;0)"}),
           Csv({kGroupHeader, Unit(1, 100, 1, 1, 0, 20, 20), Unit(2, 100, 1, 1, 0, 30, 60)}));
    auto& m = MakeSpawner();
    std::set<int> seen;
    for (int run = 0; run < 40; ++run) {
        m.RemoveAllItmes();
        // The reset leaves the cursor at 16, which would put the first unit at 16 + 5 + 20 = 41.
        // Zero brings it back to 5 + 20 = 25.
        m.lastPos = 0;
        m.nowMaxPosz = 0;
        m.CreateItemsMaxPos(50);  // first unit at 25; the second (55..85) never fits
        ASSERT_EQ(m.RoadItemsList.size(), 1u);
        EXPECT_FLOAT_EQ(m.RoadItemsList[0]->localPosition().z, 25);
        m.CreateItemsMaxPos(1000);
        ASSERT_GE(m.RoadItemsList.size(), 2u);
        const float z = m.RoadItemsList[1]->localPosition().z;
        EXPECT_GE(z, 55);
        EXPECT_LE(z, 85);
        // Whole metres are enough to tell gaps apart: the range 55 to 85 offers about thirty
        // values for forty passes.
        seen.insert(static_cast<int>(z));
    }
    EXPECT_GT(seen.size(), 5u) << "the gap is drawn anew each time";
}

TEST_F(SpawnerTest, ResetStartsTheNextGroupAtSixteenPlusFive) {
    Tables(Csv({kItemHeader, "1,0,Box,,1,0.5,1,1,1,0,(0;0;0)"}),
           Csv({kGroupHeader, Unit(1, 100, 1, 1, 0, 4, 4), Unit(2, 100, 1, 1, 0, 4, 4)}));
    auto& m = MakeSpawner();
    m.CreateItemsMaxPos(64);
    ASSERT_FALSE(m.RoadItemsList.empty());
    m.hasGuided = true;
    m.RemoveAllItmes();
    EXPECT_TRUE(m.RoadItemsList.empty());
    EXPECT_EQ(m.nowPartId, 0);
    EXPECT_FLOAT_EQ(m.lastPos, 16);
    EXPECT_TRUE(m.hasGuided) << "the tutorial flag survives";
    m.CreateItemsMaxPos(30);
    ASSERT_FALSE(m.RoadItemsList.empty());
    // The extra half is the item's length 1 times its origin 0.5. It shifts the object only; the
    // gap is measured to the item's start.
    EXPECT_FLOAT_EQ(m.RoadItemsList[0]->localPosition().z, 16 + 5 + 4 + 0.5f) << "start 25, origin half-way along";
}

TEST_F(SpawnerTest, StagesRiseOneStepPerChoiceWithRewardsAfterOrdinaryGroups) {
    struct Case {
        float distance;
        int stage;
    };
    // A threshold belongs to the higher stage: 199.99 is still 1 while 200 is 2, and 899 is 3
    // while 900 is 4. From 2700 on the stage stays at 7.
    for (Case c : {Case{0, 1}, Case{199, 1}, Case{199.99f, 1}, Case{200, 2}, Case{899, 3}, Case{900, 4},
                   Case{2699, 6}, Case{2700, 7}, Case{99999, 7}})
        EXPECT_EQ(ItemsCreateManager::DifficultyStage(c.distance), c.stage) << c.distance;

    Tables(Csv({kItemHeader, "1,0,Box,,1,0,1,1,1,0,(0;0;0)"}),
           Csv({kGroupHeader, Unit(1, 100, 1, 1, 0, 1, 1), Unit(2, 66001, 0, 1, 0, 1, 1), Unit(3, 200, 2, 1, 0, 1, 1),
                Unit(4, 66002, 0, 1, 0, 1, 1), Unit(5, 66003, 0, 1, 0, 1, 1), Unit(6, 66004, 0, 1, 0, 1, 1),
                Unit(7, 300, 3, 1, 0, 1, 1)}));
    auto& m = MakeSpawner();
    // 520 m is stage 3, but one choice raises the difficulty by one step, so it takes two choices
    // to catch up.
    gd().m_RunDistance = 520;  // two thresholds passed since tier 1
    const int reward = m.GeneratePartId();
    EXPECT_TRUE(ItemsCreateManager::IsRewardGroup(reward)) << "rise to 2, reward follows: " << reward;
    EXPECT_EQ(gd().roadDifficulty, 2);
    // The choice takes the previous group from nowPartId. Setting it to the reward is what blocks
    // a second reward in a row.
    m.nowPartId = reward;
    EXPECT_EQ(m.GeneratePartId(), 300) << "rise to 3; no reward right after a reward";
    EXPECT_EQ(gd().roadDifficulty, 3);
    EXPECT_FALSE(m.needRewardGroup);
    EXPECT_EQ(m.GeneratePartId(), 300) << "stage reached: no rise, the only hardness-3 group";
}

TEST_F(SpawnerTest, TopTierMixesHardnessSixAndSevenAndNeverRepeatsAGroup) {
    Tables(Csv({kItemHeader, "1,0,Box,,1,0,1,1,1,0,(0;0;0)"}),
           Csv({kGroupHeader, Unit(1, 600, 6, 1, 0, 1, 1), Unit(2, 601, 6, 1, 0, 1, 1), Unit(3, 700, 7, 1, 0, 1, 1)}));
    auto& m = MakeSpawner();
    gd().roadDifficulty = 7;
    // 3000 m is stage 7, equal to the difficulty set above, so no rise and no reward disturbs the
    // count.
    gd().m_RunDistance = 3000;
    std::map<int, int> count;
    int prev = 0;
    for (int i = 0; i < 400; ++i) {
        m.nowPartId = prev;
        int id = m.GeneratePartId();
        // 600 is left out because it is also the fallback group, returned when the chosen hardness
        // has no other group to offer.
        if (id != 600) {
            EXPECT_NE(id, prev) << "a group chosen by hardness never follows itself";
        }
        count[id]++;
        prev = id;
    }
    EXPECT_GT(count[601], 40);
    EXPECT_GT(count[700], 0);
    // After 700, a draw of hardness 7 finds only 700 itself and so ends at 600. That adds to the
    // times 600 is chosen as a hardness 6 group.
    EXPECT_GT(count[600], 40) << "700 after 700 falls back to the group of unit 1";
    EXPECT_EQ(gd().roadDifficulty, 7);
}

TEST_F(SpawnerTest, TransitionTestWaitsForEightPiecesAndNoRewardBeforeIt) {
    Tables(Csv({kItemHeader, "1,0,Box,,1,0,1,1,1,0,(0;0;0)"}),
           Csv({kGroupHeader, Unit(1, 100, 1, 1, 0, 1, 1), Unit(2, 33001, 1, 1, 0, 1, 1), Unit(3, 33002, 1, 1, 0, 1, 1)}));
    auto& m = MakeSpawner();
    auto& r = MakeRoad();
    struct Case {
        int pieces, part;
        bool lastRewardOrTrans, want;
    };
    // A transition is due at 8 and 16 pieces but not at 0 or 7. At 8 it is still refused while the
    // current group is a reward (66002) or the last one was a reward or transition.
    for (Case c : {Case{0, 100, false, false}, Case{7, 100, false, false}, Case{8, 100, false, true},
                   Case{8, 66002, false, false}, Case{8, 100, true, false}, Case{16, 100, false, true}}) {
        r.StrightRoadID = c.pieces;
        m.nowPartId = c.part;
        m.LastRewardOrTransGroup = c.lastRewardOrTrans;
        // Cleared for each case because the check leaves its answer in this flag as well as
        // returning it.
        m.needTransGroup = false;
        EXPECT_EQ(m.CheckNextIsTransGroup(), c.want) << c.pieces << " " << c.part;
        EXPECT_EQ(m.needTransGroup, c.want);
    }
    // a due transition group cuts the current group short, 8 further on
    m.nowPartId = 100;
    m.roadPartNum = 5;
    // Unit 1 of 5: the group is plainly unfinished, so the change of group can come only from the
    // flag below.
    m.roadPartIndex = 1;
    m.lastPos = 40;
    m.needTransGroup = true;
    m.CreateItemsMaxPos(50);
    EXPECT_TRUE(ItemsCreateManager::IsTransGroup(m.nowPartId));
    ASSERT_FALSE(m.RoadItemsList.empty());
    // The step before a forced transition is 8, not the 5 between ordinary groups. 40 + 8 + 1 = 49
    // still fits the limit of 50.
    EXPECT_FLOAT_EQ(m.RoadItemsList[0]->localPosition().z, 40 + 8 + 1);
    EXPECT_TRUE(m.LastRewardOrTransGroup);
}

TEST_F(SpawnerTest, ItemChoiceHonoursClassesCavesAndThemes) {
    // classes: 4 the general pick (47 among them), 15 the power-ups, 23 box or heap, 9 nothing
    std::string items = Csv({kItemHeader});
    // Drops the closing line break of the header, since each row below adds its own break in
    // front.
    items.pop_back(), items.pop_back();
    for (int id = 1; id <= 60; ++id) {
        int type = id == 47 || id == 2 ? 4 : id == 45 ? 15 : id == 51 ? 23 : 1;
        int scene = id == 3 ? 2 : 0;
        items += "\r\n" + std::to_string(id) + "," + std::to_string(scene) + ",Box,,1,0," + std::to_string(type) + "," +
                 (id == 4 ? "5" : "1") + ",1,0,(0;0;0)";
    }
    items += "\r\n";
    // Unit 5 has 1 in its last column, which leads to row 1 of the third table: item 7 for theme 1
    // and item 8 for theme 2.
    Tables(items,
           Csv({kGroupHeader, Unit(1, 100, 1, 4, 0, 1, 1), Unit(2, 100, 1, 15, 0, 1, 1), Unit(3, 100, 1, 23, 0, 1, 1),
                Unit(4, 100, 1, 9, 0, 1, 1), Unit(5, 100, 1, 0, 0, 1, 1, 0, 0, 1), Unit(6, 100, 2, 1, 0, 1, 1)}),
           Csv({"Id,Subject1,Subject2", "1,7,8"}));
    auto& m = MakeSpawner();
    auto& r = MakeRoad();
    std::map<int, int> general, power, box;
    for (int i = 0; i < 3000; ++i) {
        general[m.GetItemIdByCustomID(1)]++;
        power[m.GetItemIdByCustomID(2)]++;
        box[m.GetItemIdByCustomID(3)]++;
    }
    EXPECT_EQ(general.size(), 2u);
    // Only 2 and 47 have class 4, so an even draw gives each about 1500 of 3000.
    EXPECT_GT(general[47], 1200);
    // The power-up pick returns 45 to 49 although the table gives class 15 to item 45 alone, so
    // this class is not chosen by the table column. The lambda is called on the spot to collect
    // the ids that were drawn.
    EXPECT_EQ((std::set<int>{45, 46, 47, 48, 49}), [&] {
        std::set<int> s;
        for (auto& [k, v] : power) s.insert(k);
        return s;
    }());
    EXPECT_NEAR(power[47] / 3000.0, 0.17, 0.03);
    EXPECT_NEAR(box[51] / 3000.0, 0.11, 0.03);
    EXPECT_EQ(box.size(), 2u);
    // Class 9 matches no row; the choice falls back to item 1 rather than returning nothing.
    EXPECT_EQ(m.GetItemIdByCustomID(4), 1) << "no item of the class";
    EXPECT_EQ(m.GetItemIdByCustomID(5), 7) << "fixed item, theme 1";
    gd().roadSubject = 2;
    EXPECT_EQ(m.GetItemIdByCustomID(5), 8) << "fixed item, theme 2";
    gd().roadSubject = 1;
    // unit 6 asks class 1 at hardness 2: item 3 is theme 2 only, item 4 locked to hardness 5
    for (int i = 0; i < 300; ++i) {
        int id = m.GetItemIdByCustomID(6);
        EXPECT_NE(id, 3);
        EXPECT_NE(id, 4);
    }

    // a live cave: the general pick never places 47, the power-up class still may
    auto& cave = engine::Pools::Get("BuildGroupPool").Spawn("Cave", &r.transform());
    // The cave test walks the road's live groups, so spawning the cave is not enough; it must be
    // in this list.
    r.BuildGroupList.push_back(&cave.transform());
    ASSERT_TRUE(r.HasCaveBuilding());
    std::map<int, int> underRoof, powerUnderRoof;
    for (int i = 0; i < 2000; ++i) {
        underRoof[m.GetItemIdByCustomID(1)]++;
        powerUnderRoof[m.GetItemIdByCustomID(2)]++;
    }
    EXPECT_EQ(underRoof.count(47), 0u);
    // Item 49 takes the place of 47 under a roof even though its class is 1. Half of 2000 draws
    // would be about 1000.
    EXPECT_GT(underRoof[49], 700);
    EXPECT_GT(powerUnderRoof[47], 0);
}

TEST_F(SpawnerTest, PlacementHeightsLanesTurnsAndMovingSetup) {
    std::string items = Csv({kItemHeader});
    items.pop_back(), items.pop_back();
    for (int id = 1; id <= 60; ++id) {
        std::string name = id == 12 ? "Roller" : "Box";
        // Items 5 and 6 are two and three lanes wide, which the lane cases below depend on.
        int roadNum = id == 5 ? 2 : id == 6 ? 3 : 1;
        // The class column repeats the item id, so a unit whose type is one of the ids used below
        // can draw that item and no other.
        items += "\r\n" + std::to_string(id) + ",0," + name + ",,2,0.5," + std::to_string(id) + ",1," +
                 std::to_string(roadNum) + ",0,(0;90;0)";
    }
    items += "\r\n";
    // one unit per case, each in its own group of hardness 1, 20 apart
    struct Case {
        int item, way, lev;
        float sp;
        Vec3 pos;
        float yaw;
    };
    // A wide item is pulled inward: way 2 gives x = 1 for the two-lane item 5 and x = 0 for the
    // three-lane item 6. Level 1 lifts item 7 from 0.8 to 3.8, while items 55, 19 and 40 have
    // heights of their own. Yaw is the table's 90, except that item 40 on the left lane is turned
    // by another 180 to 270.
    const Case cases[] = {
        {55, 2, 1, 0, Vec3(2, -2, 0), 90},   {19, 0, 1, 0, Vec3(0, 0, 0), 90},  {40, -2, 0, 7, Vec3(-2, 0, 0), 270},
        {7, 2, 1, 0, Vec3(2, 3.8f, 0), 90},   {8, 0, 0, 0, Vec3(0, 0.8f, 0), 90}, {5, -2, 0, 0, Vec3(-1, 0.8f, 0), 90},
        {5, 2, 0, 0, Vec3(1, 0.8f, 0), 90},   {6, 2, 0, 0, Vec3(0, 0.8f, 0), 90},
    };
    std::string groups = std::string(kGroupHeader) + "\r\n";
    int id = 0;
    for (const Case& c : cases) {
        ++id;
        groups += Unit(id, 100, 1, c.item, c.way, 20, 20, c.lev, c.sp) + "\r\n";
    }
    Tables(items, groups);
    auto& m = MakeSpawner();
    // The eighth unit starts at 5 + 8 * 20 = 165 and its length of 2 ends it at 167.
    m.CreateItemsMaxPos(170);  // the group ends at 167; the next would start past 170
    ASSERT_EQ(m.RoadItemsList.size(), std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        auto* t = m.RoadItemsList[k];
        const Case& c = cases[k];
        // Group start 5, then one gap of 20 per unit, then half the length of 2. Case 0 stands at
        // 26 and case 7 at 166.
        const float z = 5 + 20.f * static_cast<float>(k + 1) + 1;
        EXPECT_NEAR(t->localPosition().x, c.pos.x, 1e-4) << "case " << k;
        EXPECT_NEAR(t->localPosition().y, c.pos.y, 1e-4) << "case " << k;
        EXPECT_NEAR(t->localPosition().z, z, 1e-4) << "case " << k;
        // Adding 360 before the remainder makes -90 and 270 compare as the same angle.
        EXPECT_NEAR(std::fmod(t->localEulerAngles().y + 360.f, 360.f), c.yaw, 0.01) << "case " << k;
        auto* o = t->gameObject().GetComponent<NewItemBaseObstracle>();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->m_ItemId, c.item);
        EXPECT_EQ(o->isMovingObstacle, c.sp != 0) << "case " << k;
        if (c.sp != 0) {
            EXPECT_FLOAT_EQ(o->speed, c.sp);
        }
    }

    // a moving collapse unit: UnitSpecial 1 falls to -90, anything else to +90
    auto& roller = engine::Pools::Get("GameItemPool").Spawn("Roller", &m.transform());
    auto* cz = roller.GetComponent<CollapseObstracle>();
    // The calls below work on one and the same object, so each must overwrite what the last one
    // set, and 0 must switch the movement off again.
    m.SetSpecialPro(roller.transform(), 1);
    EXPECT_FLOAT_EQ(cz->CollapseAngel, -90);
    m.SetSpecialPro(roller.transform(), 3);
    EXPECT_FLOAT_EQ(cz->CollapseAngel, 90);
    EXPECT_TRUE(cz->isMovingObstacle) << "a collapsing common obstacle would also drive";
    m.SetSpecialPro(roller.transform(), 0);
    EXPECT_FALSE(cz->isMovingObstacle);
}

TEST_F(SpawnerTest, RemovalByRoadAndByLength) {
    Tables(Csv({kItemHeader, "1,0,Box,,1,0,1,1,1,0,(0;0;0)"}), Csv({kGroupHeader, Unit(1, 100, 1, 1, 0, 1, 1)}));
    auto& m = MakeSpawner();
    auto& pool = engine::Pools::Get("GameItemPool");
    auto place = [&](const char* name, Vec3 at) -> engine::GameObject& {
        auto& go = pool.Spawn(name, &m.transform());
        go.transform().set_localPosition(at);
        // The object has to be in this list as well as in the pool, because removal walks the list
        // and then gives the object back.
        m.RoadItemsList.push_back(&go.transform());
        return go;
    };
    auto& a = place("Box", Vec3(0, 0.8f, 10));
    auto& coins = place("Coin9", Vec3(2, 3.8f, 20));
    auto& b = place("Box", Vec3(0, 0.8f, 42));
    auto& c = place("Box", Vec3(0, 0.8f, 43));
    // The arguments are a start and a length, so the range is 10 to 42. Box a at 10 and box b at
    // 42 go; box c at 43 stays.
    m.RemoveItemsLength(10, 32);
    EXPECT_FALSE(pool.IsSpawned(a)) << "start of the range is inside";
    EXPECT_FALSE(pool.IsSpawned(b)) << "end of the range is inside";
    EXPECT_TRUE(pool.IsSpawned(c));
    EXPECT_TRUE(pool.IsSpawned(coins));
    // Coins inside the range are kept rather than removed; only the height changes, from 3.8 to
    // 0.8.
    EXPECT_EQ(coins.transform().localPosition(), Vec3(2, 0.8f, 20)) << "raised coins drop to the road";
    EXPECT_EQ(m.RoadItemsList.size(), 2u);
    // Here the limit itself is outside: the coins at 20 go and the box at 43 stays, unlike the
    // range above, which includes its end.
    m.RemoveItemsInRoad(43);
    EXPECT_FALSE(pool.IsSpawned(coins));
    EXPECT_TRUE(pool.IsSpawned(c)) << "43 is not below 43";
    EXPECT_FALSE(m.HasPlaneItems());
    place("Plane", Vec3(0, 0.8f, 50));
    EXPECT_TRUE(m.HasPlaneItems());
}

TEST(PropDraw, GetRandomPopsWalksTheSortedWeights) {
    // A fixed seed makes the 20000 draws the same on each run, so the tolerances below cannot fail
    // by chance.
    engine::Random::Seed(7);
    std::map<int, int> count;
    // The weights add up to 100, so each is also its percentage.
    for (int i = 0; i < 20000; ++i) count[ItemsCreateManager::GetRandomPops({20, 19, 11, 21, 23, 4, 2, 0})]++;
    // sorted: 23, 21, 20, 19, 11, 4, 2, 0
    EXPECT_NEAR(count[0] / 20000.0, 23.0 / 100, 0.015);
    // The result is an index into the sorted weights, not into the argument: 23 is passed fifth
    // but counted as 0, and 11 is passed third but counted as 4.
    EXPECT_NEAR(count[4] / 20000.0, 11.0 / 100, 0.015);
    EXPECT_EQ(count.count(7), 0u) << "a zero weight is never drawn";
}

} // namespace
