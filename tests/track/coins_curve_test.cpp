// Coin group layouts, the jump arc, and the world bend and its cycle.
#include <gtest/gtest.h>

#include "platform/render/shader.h"
#include "tests/track/track_fixture.h"

using namespace tavrin;
using namespace tavrin::testing;
using engine::Vec3;

namespace {

// Checks coin placement and the world bend. The layout tests spawn a coin group from the pool,
// pass it to the spawner and read its children back. The bend tests load four table rows into
// TrackMoveData, whose requests start a change that CurverControl carries out over later frames
// and then publishes as shader globals. TrackMoveData is shared and outlives a scene, so a request
// during a change, or after a scene reset, depends on the row it already holds.
class CoinLayoutTest : public TrackRulesTest {
protected:
    engine::Transform& Group(int coins) {
        auto& go = engine::Pools::Get("GameItemPool").Spawn("Coin" + std::to_string(coins), nullptr);
        return go.transform();
    }
};

TEST_F(CoinLayoutTest, JumpArcHasNinePointsOverTheHerosJump) {
    Vec3 arc[9];
    ItemsCreateManager::JumpCoinPositions(12, arc);
    // Eight equal steps of about 0.93 make the length 7.436. The heights mirror each other around
    // index 4, the top, which is 1.2 above both ends.
    const float z[9] = {0, 0.930f, 1.859f, 2.789f, 3.718f, 4.648f, 5.577f, 6.507f, 7.436f};
    const float y[9] = {1.2f, 1.875f, 2.220f, 2.355f, 2.400f, 2.355f, 2.220f, 1.875f, 1.2f};
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(arc[i].x, 0, 1e-6) << i;
        EXPECT_NEAR(arc[i].z, z[i], 2e-3) << i;
        EXPECT_NEAR(arc[i].y, y[i], 2e-3) << i;
    }
    // slower than 12 uses 12; faster stretches the arc, not its height
    Vec3 slow[9], fast[9];
    ItemsCreateManager::JumpCoinPositions(5, slow);
    ItemsCreateManager::JumpCoinPositions(16.5f, fast);
    EXPECT_FLOAT_EQ(slow[8].z, arc[8].z);
    // The length grows with the speed ratio: 16.5 / 12 = 1.375, so 7.436 becomes about 10.22.
    EXPECT_NEAR(fast[8].z, arc[8].z * 16.5f / 12.f, 1e-3);
    EXPECT_FLOAT_EQ(fast[4].y, arc[4].y);
    EXPECT_EQ(ItemsCreateManager::GenerateJumpCoinPosVec().size(), 9u);
}

TEST_F(CoinLayoutTest, LayoutsByItemId) {
    auto& m = MakeSpawner();
    struct Case {
        int item, coins;
        std::vector<Vec3> want;  // first coins
    };
    const Case cases[] = {
        {41, 8, {Vec3(0, 0.4f, 0), Vec3(0, 0.4f, 1.5f), Vec3(0, 0.4f, 10.5f)}},
        {43, 8, {Vec3(0, 0.4f, 0), Vec3(-0.95f, 0.4f, 1.5f), Vec3(-2, 0.4f, 3), Vec3(0, 0.4f, 4.5f)}},
        {44, 8, {Vec3(0, 0.4f, 0), Vec3(0.95f, 0.4f, 1.5f), Vec3(2, 0.4f, 3), Vec3(0, 0.4f, 4.5f)}},
        {58, 12, {Vec3(0.46f, 0.42f, 0), Vec3(0.46f, 0.42f, 1.5f), Vec3(0.46f, 0.42f, 3), Vec3(0.46f, 0.42f, 4.5f),
                  Vec3(-0.46f, 0.42f, 0), Vec3(-0.46f, 0.42f, 1.5f), Vec3(-0.46f, 0.42f, 3), Vec3(-0.46f, 0.42f, 4.5f),
                  Vec3(0, 0.85f, 0), Vec3(0, 0.85f, 1.5f), Vec3(0, 0.85f, 3), Vec3(0, 0.85f, 4.5f)}},
        {59, 16, {Vec3(0, 0.35f, 0), Vec3(0, 0.35f, 1.5f), Vec3(0, 0.35f, 3), Vec3(0, 0.35f, 4.5f),
                  Vec3(0.46f, 0.72f, 0), Vec3(0.46f, 0.72f, 1.5f), Vec3(0.46f, 0.72f, 3), Vec3(0.46f, 0.72f, 4.5f),
                  Vec3(-0.46f, 0.72f, 0), Vec3(-0.46f, 0.72f, 1.5f), Vec3(-0.46f, 0.72f, 3), Vec3(-0.46f, 0.72f, 4.5f),
                  Vec3(0, 1.08f, 0), Vec3(0, 1.08f, 1.5f), Vec3(0, 1.08f, 3), Vec3(0, 1.08f, 4.5f)}},
    };
    for (const Case& c : cases) {
        auto& g = Group(c.coins);
        m.ResetCoinGroupsLocalPosition(c.item, g);
        for (size_t i = 0; i < c.want.size(); ++i) {
            // The third entry for item 41 describes the last coin, not the third one: child 7
            // stands at 7 * 1.5 = 10.5. The other cases list their coins in child order.
            size_t k = c.item == 41 && i == 2 ? 7 : i;
            const Vec3 p = g.GetChild(static_cast<int>(k)).localPosition();
            EXPECT_NEAR(glm::length(p - c.want[i]), 0, 1e-5) << "item " << c.item << " coin " << k;
        }
        for (auto* coin : g.children()) EXPECT_TRUE(coin->gameObject().activeSelf()) << "placed coins are shown";
    }
    // the arc needs exactly nine coins; other ids leave the authored layout
    auto& arc = Group(9);
    m.ResetCoinGroupsLocalPosition(42, arc);
    EXPECT_NEAR(arc.GetChild(4).localPosition().y, 2.4f, 2e-3);
    // Item 42 is given eight coins here, so the arc is refused; 35 has no layout for them. Both
    // keep the template's (5, 5, 5) and stay hidden, which needs a group that no earlier layout
    // has touched.
    for (int item : {42, 35}) {
        auto& eight = Group(8);
        m.ResetCoinGroupsLocalPosition(item, eight);
        EXPECT_EQ(eight.GetChild(3).localPosition(), Vec3(5, 5, 5)) << item;
        EXPECT_FALSE(eight.GetChild(3).gameObject().activeSelf()) << item;
    }
}

class CurveTest : public TrackRulesTest {
protected:
    void SetUp() override {
        TrackRulesTest::SetUp();
        engine::Shader::ClearGlobals();
        // Each row has its own numbers, so a value read back tells which row was applied: NearX 10
        // is row 1, 40 is row 4.
        TrackMoveData::Instance().InitDataContent(
            Csv({"Id,NearX,NearY,FarX,FarY", "1,10,-40,100,1000", "2,20,-30,200,2000", "3,30,-20,300,3000",
                 "4,40,-10,400,4000"}));
        auto& go = scene().CreateObject("Curve");
        curve = &go.AddComponent<CurverControl>();
        Frames(1);
    }
    // Belongs to the scene's Curve object, so it must be assigned again after a scene reset.
    CurverControl* curve = nullptr;
};

TEST_F(CurveTest, BendsCycleThroughTheFourRowsAndIgnoreRequestsWhileChanging) {
    auto& data = TrackMoveData::Instance();
    int fog = 0;
    TrackLinks::Get().noiseFogOff = [&] { ++fog; };
    data.ResetCurverControl();
    EXPECT_TRUE(curve->inReset);
    EXPECT_EQ(curve->deltaId, 1);
    Frames(180);  // 3 s in
    data.ResetCurverControl();
    EXPECT_EQ(data.ranId, 1) << "a request during a change does not skip a row";
    // 180 + 182 = 362 frames, a little over six seconds, is enough for one whole change. The later
    // waits of 362 frames rely on the same length.
    Frames(182);
    EXPECT_FALSE(curve->inReset);
    EXPECT_EQ(curve->_NearCurve, engine::Vec4(10, -40, 0, 0));
    EXPECT_EQ(curve->_FarCurve, engine::Vec4(100, 1000, 0, 0));
    // The fields already hold the final values; one more frame lets them reach the shader globals.
    Frames(1);
    EXPECT_EQ(engine::Shader::GetGlobalVector("_NearCurve"), engine::Vec4(10, -40, 0, 0));
    EXPECT_EQ(engine::Shader::GetGlobalVector("_FarCurve"), engine::Vec4(100, 1000, 0, 0));
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_Dist"), curve->_Dist);
    EXPECT_EQ(fog, 1);

    // rows 2 and 3, then "a new run": the table object (and its row) lives on
    for (int row : {2, 3}) {
        // Each request needs the previous change to have finished, otherwise it would be ignored
        // and the row would not advance.
        data.ResetCurverControl();
        Frames(362);
        EXPECT_EQ(curve->deltaId, row);
    }
    // The old component goes with its scene, while TrackMoveData still remembers row 3, so the
    // next request yields row 4.
    app().ResetScene("NextRun");
    auto& go = scene().CreateObject("Curve");
    curve = &go.AddComponent<CurverControl>();
    Frames(1);
    data.ResetCurverControl();
    EXPECT_EQ(curve->deltaId, 4) << "the next run goes on with row 4";
    // Row 4 must finish its change before the next request can wrap round to row 1.
    Frames(362);
    EXPECT_EQ(curve->_NearCurve, engine::Vec4(40, -10, 0, 0));
    int rain = 0;
    TrackLinks::Get().stopRain = [&] { ++rain; };
    GameData::Instance()->m_RunDistance = 750;
    data.ResetCurverControl();
    EXPECT_EQ(curve->deltaId, 1) << "back to row 1";
    EXPECT_EQ(rain, 1) << "past 500 m the rain stops at row 1";
}

TEST_F(CurveTest, StraightLookForTheTownOnTheNextFrame) {
    curve->PianYi();
    Frames(1);
    EXPECT_EQ(engine::Shader::GetGlobalVector("_NearCurve"), engine::Vec4(0, -50, 0, 0));
    EXPECT_EQ(engine::Shader::GetGlobalVector("_FarCurve"), engine::Vec4(0, 15000, 0, 0));
}

TEST_F(CurveTest, RunDistanceDrivesTheBendEvery150Metres) {
    TrackWorld::InstallLinks();
    auto& gdata = *GameData::Instance();
    gdata.SetRunDistance(149.9f);
    EXPECT_FALSE(curve->inReset);
    gdata.SetRunDistance(150.2f);
    EXPECT_TRUE(curve->inReset);
    gdata.SetRunDistance(150.9f);
    // 150.2 and 150.9 lie in the same 150 m step and the first change is still running, so the row
    // stays at 1.
    EXPECT_EQ(TrackMoveData::Instance().ranId, 1) << "the repeat at 150.9 is ignored";
}

} // namespace
