// Laying and removing road pieces, the theme switch, scenery choice and caves, on small tables.
#include <map>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "tests/track/track_fixture.h"

using namespace tavrin;
using namespace tavrin::testing;
using engine::Vec3;

namespace {

// Lays a road, piece by piece, and checks what each lay does to the lists, the theme and the
// spawner. A lay places a piece at the end of the last one, sets scenery beside a straight piece
// and asks the spawner to fill up to the new end. The running count in StrightRoadID decides when
// a transition is due, and the spawner can refuse it. Removal works from the oldest end after a
// delay, and takes the scenery and items of that stretch with it.
class RoadTest : public TrackRulesTest {
protected:
    void SetUp() override {
        TrackRulesTest::SetUp();
        // one long group of far-apart units so the spawner never runs out; 33001 for the switch
        std::string groups = std::string(kGroupHeader) + "\r\n";
        // Forty gaps of 30 cover 1200 units, more than the seventeen pieces (at most 17 * 64 =
        // 1088) that the longest test lays.
        for (int i = 1; i <= 40; ++i)
            groups += std::to_string(i) + ",100,1,1,1,0,30,30,0,0,0\r\n";
        groups += "41,33001,0,1,1,0,30,30,0,0,0\r\n";
        Tables(Csv({kItemHeader, "1,0,Box,,1,0,1,1,1,0,(0;0;0)"}), groups);
        // Semicolons separate kinds, counted from 1, and bars separate alternatives within a kind.
        // For theme 1, road kind 2 is PUD, and scenery kind 1 is S1, S1b or S1c.
        RoadBuildNameData::Instance().InitDataContent(
            Csv({"Id,SubjectId,RoadNameList,BuildNameList", "1,1,P1;PUD,S1|S1b|S1c;X", "2,2,P2,S2"}));
        items = &MakeSpawner();
        road = &MakeRoad();
        RunLinks::Get().changeSubjectLight = [] {};
    }
    float Z(size_t i) { return road->RoadList[i]->localPosition().z; }
    // Dereferences the result of PieceOf, so the index must name a laid piece.
    RoadPiece& Piece(size_t i) { return *RoadCreaterManager::PieceOf(road->RoadList[i]); }
    ItemsCreateManager* items = nullptr;
    RoadCreaterManager* road = nullptr;
};

TEST_F(RoadTest, InitLaysTwoStraightPiecesAndFillsToEachEnd) {
    std::vector<float> requests;
    road->Init();
    ASSERT_EQ(road->RoadList.size(), 2u);
    EXPECT_EQ(Z(0), 0);
    EXPECT_EQ(Z(1), 64);
    EXPECT_EQ(Piece(0).roadMaxPosZ, 64);
    EXPECT_EQ(Piece(1).roadMaxPosZ, 128);
    EXPECT_EQ(Piece(1).straightId, 2);
    EXPECT_EQ(Piece(0).roadType, RoadType_Straight);
    EXPECT_EQ(Piece(0).RoadNodeDirection, Vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(items->nowMaxPosz, 128) << "the second request filled up to 128";
    // units 30 apart from 5: 35, 65, 95, 125 — all below the last request's end
    EXPECT_EQ(PlacedZ(*items), (std::vector<float>{35, 65, 95, 125}));
    EXPECT_EQ(road->BuildGroupList.size(), 2u);
    EXPECT_EQ(road->BuildGroupList[1]->localPosition(), Vec3(0, 0, 64)) << "scenery stands beside its piece";
}

TEST_F(RoadTest, NinthLayIsATransitionThatFlipsTheTheme) {
    road->Init();
    // Init has laid two, so six more make eight straight pieces, ending at 8 * 64 = 512.
    for (int i = 0; i < 6; ++i) road->CreateRandomRoad();
    ASSERT_EQ(road->StrightRoadID, 8);
    const size_t groupsBefore = road->BuildGroupList.size();
    // Has to exist before the ninth lay, as the message checked below is logged during it.
    engine::LogCapture log;
    road->CreateRandomRoad();  // the ninth
    RoadPiece& trans = Piece(8);
    EXPECT_EQ(trans.roadType, RoadType_Straight1to2);
    EXPECT_EQ(road->RoadList[8]->gameObject().name(), "Straight1to2");
    EXPECT_EQ(gd().roadSubject, 2);
    EXPECT_EQ(Z(8), 8 * 64);
    // A transition is half as long as a straight piece: it covers 512 to 544, and the next piece
    // starts at 544.
    EXPECT_EQ(trans.roadMaxPosZ, 8 * 64 + 32);
    EXPECT_EQ(road->BuildGroupList.size(), groupsBefore) << "no scenery beside a transition";
    EXPECT_TRUE(log.Contains("Trans ID  transId : 33001")) << "a transition group was forced";
    road->CreateRandomRoad();
    EXPECT_EQ(Z(9), 8 * 64 + 32);
    EXPECT_EQ(road->RoadList[9]->gameObject().name(), "P2");
    EXPECT_EQ(Piece(9).subjectId, 2);
    EXPECT_EQ(road->BuildGroupList.back()->gameObject().name(), "S2");
}

TEST_F(RoadTest, SwitchFromThemeTwoLaysStraight2to1AndRefusedSwitchWaits) {
    gd().roadSubject = 2;
    road->Init();
    // Two from Init plus seven make nine, so index 8 is the transition, this time from theme 2 to
    // theme 1.
    for (int i = 0; i < 7; ++i) road->CreateRandomRoad();
    EXPECT_EQ(road->RoadList[8]->gameObject().name(), "Straight2to1");
    EXPECT_EQ(gd().roadSubject, 1);

    // at 16 the last group was a transition: refused, and the next test is at 24
    road->RemoveAllRoads();
    EXPECT_EQ(road->StrightRoadID, 0);
    EXPECT_EQ(gd().roadSubject, 1) << "a reset keeps the theme";
    road->Init();
    // The reset put the count back to 0, so 2 + 14 gives 16, the next multiple of eight after the
    // first switch.
    for (int i = 0; i < 14; ++i) road->CreateRandomRoad();
    // Set by hand so that the switch due at 16 is refused, whatever group the spawner really
    // placed last.
    items->LastRewardOrTransGroup = true;
    road->CreateRandomRoad();  // lay 17 after the count reached 16
    EXPECT_EQ(Piece(16).roadType, RoadType_Straight);
}

TEST_F(RoadTest, RemovalTwoSecondsAfterLeavingOnlyPastFourPieces) {
    road->Init();
    road->CreateRandomRoad();
    road->CreateRandomRoad();
    ASSERT_EQ(road->RoadList.size(), 4u);
    road->RemoveRoad();
    // 150 frames are 2.5 seconds, past the removal delay, so the road stays because of its length
    // and not because time is short.
    Frames(150);
    EXPECT_EQ(road->RoadList.size(), 4u) << "four pieces: nothing goes";

    road->CreateRandomRoad();
    // Taken before the removal because the entries leave the lists; the pool is then asked whether
    // these same objects were given back.
    auto* oldest = road->RoadList[0];
    auto* oldestGroup = road->BuildGroupList[0];
    const size_t itemsBefore = items->RoadItemsList.size();
    road->RemoveRoad();
    Frames(119);
    EXPECT_EQ(road->RoadList.size(), 5u) << "not before two seconds";
    // 119 + 3 = 122 frames, just past the 120 that make two seconds.
    Frames(3);
    ASSERT_EQ(road->RoadList.size(), 4u);
    EXPECT_FALSE(engine::Pools::Get("RoadPool").IsSpawned(oldest->gameObject()));
    EXPECT_FALSE(engine::Pools::Get("BuildGroupPool").IsSpawned(oldestGroup->gameObject()));
    EXPECT_EQ(road->BuildGroupList.size(), 4u);
    EXPECT_EQ(items->RoadItemsList.size(), itemsBefore - 1) << "the item at 35, below 64, went";
    for (auto* t : items->RoadItemsList) EXPECT_GE(t->localPosition().z, 64);
}

TEST_F(RoadTest, SceneryAlternativesAfterHundredMetresAndNotWithAPlaneOnTheRoad) {
    auto& names = RoadBuildNameData::Instance();
    std::map<std::string, int> early, late, plane;
    for (int i = 0; i < 3000; ++i) early[names.GetBuildPrefabName(1, 1)]++;
    EXPECT_EQ(early.size(), 1u);
    EXPECT_EQ(early["S1"], 3000);
    gd().m_RunDistance = 101;
    for (int i = 0; i < 6000; ++i) late[names.GetBuildPrefabName(1, 1)]++;
    // An alternative is drawn in 26 % of cases, and S1 is one of its three names. The other two
    // together get 0.26 * 2 / 3, about 17.3 %, or about 1040 of 6000 draws.
    EXPECT_NEAR((late["S1b"] + late["S1c"]) / 6000.0, 0.26 * 2 / 3, 0.02);
    EXPECT_NEAR(late["S1b"] / 6000.0, late["S1c"] / 6000.0, 0.02);
    auto& p = engine::Pools::Get("GameItemPool").Spawn("Plane", &items->transform());
    // Put straight into the spawner's live list, which is where a plane on the road is looked for.
    items->RoadItemsList.push_back(&p.transform());
    for (int i = 0; i < 1000; ++i) plane[names.GetBuildPrefabName(1, 1)]++;
    EXPECT_EQ(plane["S1"], 1000);
    TrackLinks::Get().inRunGuide = [] { return true; };
    // Takes the plane off the road while the distance stays at 101, leaving the guide as the
    // reason for plain scenery.
    items->RemoveAllItmes();
    EXPECT_EQ(names.GetBuildPrefabName(1, 1), "S1");

    // the row walk: missing kinds and themes give the empty name
    EXPECT_EQ(names.GetRoadPrefabName(1, 2), "PUD");
    EXPECT_EQ(names.GetRoadPrefabName(1, 3), "");
    EXPECT_EQ(names.GetRoadPrefabName(3, 1), "");
    // Kind 9 is the transition; its name comes from the theme and not from the table row, which
    // lists only P2.
    EXPECT_EQ(names.GetRoadPrefabName(2, 9), "Straight2to1");
    EXPECT_EQ(names.GetBuildPrefabName(1, 2), "X");
}

TEST_F(RoadTest, CaveTestFollowsTheLiveGroups) {
    road->Init();
    EXPECT_FALSE(road->HasCaveBuilding());
    auto& cave = engine::Pools::Get("BuildGroupPool").Spawn("Cave", &road->transform());
    // Links the cave to piece 1, which already has scenery of its own, so two of the three groups
    // now belong to that piece.
    cave.GetComponent<BuildGroup>()->inNode = &Piece(1);
    road->BuildGroupList.push_back(&cave.transform());
    EXPECT_TRUE(road->HasCaveBuilding());
    road->RemoveBuildsInNode(Piece(1));
    // One call takes one of the piece's two groups, and that need not be the cave. The check fails
    // only if the cave is still there and the list still holds three.
    EXPECT_FALSE(road->HasCaveBuilding() && road->BuildGroupList.size() == 3) << "one group per piece goes";
}

TEST_F(RoadTest, MissingTemplateLaysNothing) {
    RoadBuildNameData::Instance().InitDataContent(Csv({"Id,SubjectId,RoadNameList,BuildNameList", "1,1,Nope,S1"}));
    road->Init();
    EXPECT_TRUE(road->RoadList.empty());
    // A lay that finds no template is not counted, so it does not bring the next transition
    // closer.
    EXPECT_EQ(road->StrightRoadID, 0);
}

} // namespace
