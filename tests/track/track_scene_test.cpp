// The real track in the run world, headless: pieces under the hero, obstacles and
// what touching them means, the shield, props, the magnet, flight rows.
#include <cmath>

#include <gtest/gtest.h>

#include "foundation/convert_tool.h"
#include "platform/anim/animator.h"
#include "platform/content/pool.h"
#include "platform/content/templates.h"
#include "profile/new_player_data.h"
#include "runner/player_action_root.h"
#include "runner/player_action_fly.h"
#include "tests/track/track_fixture.h"
#include "track/track_prefabs.h"

using namespace tavrin;
using namespace tavrin::testing;
using engine::Vec3;

namespace {

// Catches a table row that names a template nobody registers, before a run happens to pick that
// row.
TEST_F(TrackSceneTest, EveryItemOfTheTableHasATemplate) {
    Build();
    auto& items = GameItemData::Instance();
    // Ids count from 1, so the row count is itself the last id and belongs to the loop.
    for (int id = 1; id <= items.GetDataRow(); ++id)
        EXPECT_TRUE(engine::Templates::Has(items.GetItemPrefabName(id))) << id << " " << items.GetItemPrefabName(id);
    for (const char* n : {"Straight_1", "Straight_2", "Straight1to2", "Straight2to1", "J1_99"})
        EXPECT_TRUE(engine::Templates::Has(n)) << n;
    auto& names = RoadBuildNameData::Instance();
    for (int theme : {1, 2}) {
        EXPECT_TRUE(engine::Templates::Has(names.GetRoadPrefabName(theme, 1)));
        // The build list has two levels: ';' between entries and '|' between the alternatives of
        // one entry. From "A|B;C" the first entry is "A|B", so A and B are checked here and C is
        // not.
        auto list = *ConvertTool::StringToAnyTypeList<std::string>(names.GetBuildNameList(theme), ';');
        auto alts = *ConvertTool::StringToAnyTypeList<std::string>(list[0], '|');
        for (auto& alt : alts)
            EXPECT_TRUE(engine::Templates::Has(alt)) << alt;
    }
}

TEST_F(TrackSceneTest, HeroRunsOverTheLaidRoadAndPiecesComeAndGo) {
    Build();
    Frames(1);
    // Before the hero has entered a piece two are laid, and their positions show that a piece is
    // 64 long.
    ASSERT_EQ(road().RoadList.size(), 2u);
    EXPECT_EQ(road().RoadList[0]->localPosition().z, 0);
    EXPECT_EQ(road().RoadList[1]->localPosition().z, 64);
    SkipOpening();
    ASSERT_NE(pc().inRoadNode, nullptr) << "the hero's trigger found the first piece";
    EXPECT_GE(road().RoadList.size(), 3u) << "entering a piece lays one more";
    // run on (nothing is in the way when every item is cleared)
    size_t most = 0;
    // Twenty seconds at 60 frames a second.
    for (int i = 0; i < 60 * 20; ++i) {
        // Has to be repeated on each frame, because new pieces bring new items. The bounds are
        // simply wide enough to take in everything laid.
        items().RemoveItemsLength(-1000, 100000);
        Frames(1);
        most = std::max(most, road().RoadList.size());
        ASSERT_TRUE(deaths.empty());
    }
    EXPECT_GT(gd().m_RunDistance, 150.f);
    // Both bounds are on the peak count: more than 5 would mean passed pieces pile up, fewer than
    // 4 that too little road is laid ahead.
    EXPECT_LE(most, 5u) << "about five pieces at a time";
    EXPECT_GE(most, 4u);
    const float heroZ = pc().transform().localPosition().z;
    EXPECT_LT(road().RoadList.front()->localPosition().z, heroZ);
    // The 64 on both sides cancels out, so this says that the last piece starts ahead of the hero:
    // with the hero at 100, a last piece at 128 passes.
    EXPECT_GT(road().RoadList.back()->localPosition().z + 64, heroZ + 64) << "road laid ahead";
}

} // namespace

namespace {

class ObstacleTouchTest : public TrackSceneTest {
protected:
    void SetUp() override {
        TrackSceneTest::SetUp();
        Build();
        SkipOpening();
    }
    // Wipes what an earlier touch can leave behind, so that one case does not decide the next. The
    // invincible and pause flags are cleared after the routines are stopped, so no running routine
    // can set them again.
    void Fresh() {
        pc().playerState = PlayerState_Run;
        pc().m_bChangeLane = false;
        pc().m_broleState = false;
        pc().StopDizze();
        pc().StopAllRoutines();
        pc().m_Invincible = false;
        gd().pauseRun = false;
        deaths.clear();
    }
};

// Calls GetItem directly and runs no frame between the cases, so it tests the decision about a
// touch and not the collision that leads to it.
TEST_F(ObstacleTouchTest, WhatATouchMeansByKindAndHeroState) {
    struct Case {
        const char* templ;
        PlayerState state;
        float heroY;
        bool changing;
        float x;
        bool moving;
        int death;  // 0: none
        const char* note;
        // Null keeps the name of the spawned object. A new name is set before the touch, so a rule
        // that reads the name sees it.
        const char* rename = nullptr;
    };
    // The Barrier_1 jumps bracket the height needed to clear a low box: 1.3 passes, 1.1 dies. The
    // two lane change rows for a standing Crate_1 differ only in its side: at x -2 the touch kills
    // with 3, at x 2 the hero is just dizzy.
    const Case cases[] = {
        {"Barrier_1", PlayerState_Roll, 0, false, 0, false, 0, "rolled under"},
        {"Barrier_1", PlayerState_Jump, 1.3f, false, 0, false, 0, "jumped over"},
        {"Barrier_1", PlayerState_Jump, 1.1f, false, 0, false, 2, "too low: a low box kills with 2"},
        {"Hurdle_1", PlayerState_Jump, 1.3f, false, 0, false, 2, "an A1 obstacle is never jumped", "HurdleA1"},
        {"LowBar_1", PlayerState_Run, 0, false, 0, false, 2, "running into a beam"},
        {"LowBar_1", PlayerState_Jump, 1.5f, false, 0, false, 2, "a beam cannot be jumped"},
        {"Crate_1", PlayerState_Run, 0, false, 0, false, 1, "a tall box kills with 1"},
        {"Crate_1", PlayerState_Roll, 0, false, 0, false, 1, "a tall box cannot be rolled under"},
        {"Crate_1", PlayerState_Run, 0, true, -2, false, 3, "hit during a lane change"},
        {"Crate_1", PlayerState_Run, 0, true, 2, false, 0, "grazed: dizzy"},
        {"Wagon_1", PlayerState_Run, 0, false, 0, true, 4, "moving traffic"},
        {"Wagon_1", PlayerState_Run, 0, true, -2, true, 4, "moving beats a lane change"},
        {"Totem_1", PlayerState_Run, 0, false, 0, false, 2, "a collapsing obstacle kills with 2"},
        {"HighWall_1", PlayerState_Run, 0, false, 0, false, 5, "a high wall"},
        {"Ladder_1", PlayerState_Jump, 1.3f, true, -2, false, 5, "a ladder"},
        {"Spikes_1", PlayerState_Roll, 0, false, 0, false, 1, "growing: nothing passes it"},
        {"Crate_1", PlayerState_Fly, 10, false, 0, false, 0, "flying"},
    };
    for (const Case& c : cases) {
        Fresh();
        auto& go = Place(c.templ, Vec3(c.x, 0.8f, pc().transform().localPosition().z + 1));
        if (c.rename) go.set_name(c.rename);
        auto* o = go.GetComponent<NewItemBaseObstracle>();
        ASSERT_NE(o, nullptr) << c.templ;
        // Written for each case, since the pool may hand back an object that an earlier case has
        // used.
        o->isMovingObstacle = c.moving;
        pc().playerState = c.state;
        Vec3 p = pc().transform().localPosition();
        // The hero goes back to x 0 at the height of the case, keeping his z, so the obstacle
        // stays 1 ahead of him.
        pc().transform().set_localPosition(Vec3(0, c.heroY, p.z));
        pc().m_bChangeLane = c.changing;
        // Lane and direction are the same for all cases, which leaves the obstacle's x to decide
        // between a deadly side hit and a graze.
        pc().playLane = PlayerLane_Middle;
        pc().m_changeLaneType = 1;
        // The counters run on through the whole table, so a case compares with the value just
        // before its own touch.
        const float rolls = gd().rollTimes, jumps = gd().jumpBlockNum;
        o->GetItem(heroTrigger());
        if (c.death) {
            // Stops the test when the list is empty, because the next line reads its first entry.
            ASSERT_EQ(deaths.size(), 1u) << c.note;
            EXPECT_EQ(deaths[0], c.death) << c.note;
        } else {
            EXPECT_TRUE(deaths.empty()) << c.note;
        }
        // The note is also a key: rewording one of these three texts in the table silently
        // switches off its extra check.
        const std::string note = c.note;
        if (note == "rolled under") {
            EXPECT_EQ(gd().rollTimes, rolls + 1);
        }
        if (note == "jumped over") {
            EXPECT_EQ(gd().jumpBlockNum, jumps + 1);
        }
        if (note == "grazed: dizzy") {
            EXPECT_TRUE(pc().inDizze());
        }
        // Place put this item at the end of the list, so pop_back removes exactly the one that
        // went back to the pool.
        engine::Pools::Get("GameItemPool").Despawn(go);
        items().RoadItemsList.pop_back();
    }
    // a collider that is not the hero's "Player" one only dazes or uses up the shield
    Fresh();
    auto& crate = Place("Crate_1", Vec3(0, 0.8f, pc().transform().localPosition().z + 1));
    auto& stranger = scene().CreateObject("Stranger");
    // The same crate kills a running hero with 1 in the table above; here the touching object is
    // not the hero.
    crate.GetComponent<NewItemBaseObstracle>()->GetItem(stranger.transform());
    EXPECT_TRUE(deaths.empty());
}

TEST_F(ObstacleTouchTest, ShieldRemovesObstaclesOf32UnitsAndDropsRaisedCoins) {
    Fresh();
    int flashes = 0;
    TrackLinks::Get().showBaiPing = [&] { ++flashes; };
    // Clears the real items, so that what is removed or kept below was placed by this test.
    items().RemoveItemsLength(-1000, 100000);
    const float z = pc().transform().localPosition().z;
    // Distances from the hero are 1, 20 and 31.5, inside the 32 units, and 40, outside. The coins
    // at 10 are inside as well but must stay.
    auto& hit = Place("Crate_1", Vec3(0, 0.8f, z + 1));
    auto& near = Place("Hurdle_1", Vec3(2, 0.8f, z + 20));
    auto& edge = Place("Spikes_1", Vec3(-2, 0.8f, z + 31.5f));
    auto& far = Place("Crate_1", Vec3(0, 0.8f, z + 40));
    auto& coins = Place("CoinRow", Vec3(2, 3.8f, z + 10));
    pc().PlayerBroleChange(1);
    ASSERT_TRUE(pc().m_broleState);
    hit.GetComponent<NewItemBaseObstracle>()->GetItem(heroTrigger());
    auto& pool = engine::Pools::Get("GameItemPool");
    EXPECT_TRUE(deaths.empty());
    EXPECT_FALSE(pc().m_broleState) << "the shield is used up";
    EXPECT_EQ(flashes, 1);
    EXPECT_FALSE(pool.IsSpawned(hit));
    EXPECT_FALSE(pool.IsSpawned(near));
    EXPECT_FALSE(pool.IsSpawned(edge));
    EXPECT_TRUE(pool.IsSpawned(far));
    EXPECT_TRUE(pool.IsSpawned(coins));
    // The coins come down by 3, from 3.8 to the normal height, since the obstacles they were
    // raised over are gone.
    EXPECT_FLOAT_EQ(coins.transform().localPosition().y, 0.8f);
    // the next obstacle kills again
    far.GetComponent<NewItemBaseObstracle>()->GetItem(heroTrigger());
    EXPECT_EQ(deaths, (std::vector<int>{1}));
}

TEST_F(ObstacleTouchTest, VehiclesEndToEndStartAsOneQueue) {
    Fresh();
    items().RemoveItemsLength(-1000, 100000);
    const float z = pc().transform().localPosition().z + 100;
    // item 19 is 8 long with its origin half-way: ends at z +- 4
    auto& a = Place("Wagon_1", Vec3(2, 0, z), 19);
    // Relative to z the wagons cover -4..4, 4..12 and 12..20, each starting where the one before
    // ends. The fourth starts at 20.01 and misses the queue by 0.01; the one in the other lane
    // starts at exactly 20, so only its x keeps it out.
    auto& b = Place("Wagon_1", Vec3(2, 0, z + 8), 19);
    auto& c = Place("Wagon_1", Vec3(2, 0, z + 16), 19);
    auto& gap = Place("Wagon_1", Vec3(2, 0, z + 24.01f), 19);
    auto& other = Place("Wagon_1", Vec3(0, 0, z + 24), 19);  // end to end with c, but in another lane
    auto& coins = Place("CoinRow", Vec3(2, 0.8f, z + 2));
    // All five are able to move and have a speed, so inMoving alone tells which were started.
    for (auto* go : {&a, &b, &c, &gap, &other}) {
        auto* o = go->GetComponent<NewItemBaseObstracle>();
        o->isMovingObstacle = true;
        o->speed = 6;
    }
    coins.GetComponent<CoinGroup>()->isMovingCoin = true;
    coins.GetComponent<CoinGroup>()->coinSpeed = 6;
    auto moving = [](engine::GameObject& g) { return g.GetComponent<NewItemBaseObstracle>()->inMoving; };
    // The first wagon is woken by itself, then CheckStartMove passes the start on. The third
    // touches only the second, so it moves only if the search goes on from wagon to wagon.
    a.GetComponent<NewItemBaseObstracle>()->PlayItemAnimation();
    items().CheckStartMove(a.transform());
    EXPECT_TRUE(moving(a));
    EXPECT_TRUE(moving(b));
    EXPECT_TRUE(moving(c));
    EXPECT_FALSE(moving(gap)) << "0.01 apart is not the queue";
    EXPECT_FALSE(moving(other)) << "another lane";
    EXPECT_TRUE(coins.GetComponent<CoinGroup>()->inMoving) << "coins riding on the first start with it";
    EXPECT_TRUE(a.GetComponent<NewItemBaseObstracle>()->chedeng->activeSelf()) << "lights on";
    const float before = a.transform().localPosition().z;
    // 30 frames are half a second, so a speed of 6 gives 3 units. The tolerance of 0.2 is two
    // frames of driving.
    Frames(30);
    EXPECT_NEAR(a.transform().localPosition().z, before + 6 * 0.5f, 0.2f) << "unturned: drives along +z";
    gd().pauseRun = true;
    const float frozen = a.transform().localPosition().z;
    Frames(30);
    EXPECT_EQ(a.transform().localPosition().z, frozen) << "stands still while the run is frozen";
}

TEST_F(ObstacleTouchTest, TheRoadWakesGrowingCollapsingAndMovingObstacles) {
    Fresh();
    items().RemoveItemsLength(-1000, 100000);
    const float z = pc().transform().localPosition().z;
    // The three obstacles stand in different lanes and at growing distances, 40, 60 and 120, so
    // the hero meets them one at a time. The spikes start sunk at y -2.
    auto& spikes = Place("Spikes_1", Vec3(0, -2.f, z + 40));
    auto& totem = Place("Totem_1", Vec3(2, 0.8f, z + 60));
    totem.GetComponent<CollapseObstracle>()->CollapseAngel = -90;
    auto& wagon = Place("Wagon_1", Vec3(-2, 0, z + 120), 19);
    // Turned by 180 degrees the wagon drives along -z, towards the hero.
    wagon.transform().set_localEulerAngles(Vec3(0, 180, 0));
    auto* w = wagon.GetComponent<NewItemBaseObstracle>();
    w->isMovingObstacle = true;
    w->speed = 8;
    EXPECT_FLOAT_EQ(spikes.transform().localPosition().y, -2.f);
    // the spikes rise before the hero reaches them: 18 ahead, in a quarter second
    int f = 0;
    // Compares with slightly less than 0.8, because the rise may end a rounding error short of it.
    // The frame limit keeps a failure from hanging the test.
    for (; f < 300 && spikes.transform().localPosition().y < 0.799f; ++f) Frames(1);
    EXPECT_NEAR(spikes.transform().localPosition().y, 0.8f, 1e-4);
    EXPECT_GT(spikes.transform().localPosition().z - pc().transform().localPosition().z, 10.f);
    // leave the lane; the totem falls as the hero passes its trigger
    pc().ChangeLane(1);
    // Ends as soon as the totem has tilted by a degree; the 15 frames after it give the fall a
    // quarter of a second to finish.
    for (f = 0; f < 400 && std::fabs(totem.transform().localEulerAngles().z) < 1.f; ++f) Frames(1);
    Frames(15);
    float zrot = totem.transform().localEulerAngles().z;
    // Brings an angle reported in 0..360 back to a signed one: 270 becomes -90.
    if (zrot > 180) zrot -= 360;
    EXPECT_NEAR(zrot, -90, 0.5f) << "fell towards +x";
    // the wagon is started by the look-ahead and drives at the hero in the left lane (a shield
    // the road laid meanwhile would save the hero: it is taken off)
    for (f = 0; f < 400 && !w->inMoving && deaths.empty(); ++f) {
        Frames(1);
        if (pc().m_broleState) pc().EndBroleState();
        // A flying hero is not hit, so a flight begun on the way would spoil the check on the
        // wagon.
        ASSERT_FALSE(pc().inFlight());
    }
    EXPECT_TRUE(w->inMoving);
    EXPECT_TRUE(w->chedeng->activeSelf());
    for (f = 0; f < 300 && deaths.empty(); ++f) Frames(1);
    // 4 is the death by moving traffic, and the whole list is compared so that a second death
    // would fail too.
    EXPECT_EQ(deaths, (std::vector<int>{4}));
}

class PropTest : public TrackSceneTest {
protected:
    void SetUp() override {
        TrackSceneTest::SetUp();
        Build();
        SkipOpening();
        // Removes what is laid so far; a test that runs frames can still meet items laid later.
        items().RemoveItemsLength(-1000, 100000);
        z = pc().transform().localPosition().z;
    }
    // Where the hero stood at the end of SetUp. It does not follow him, so a test that has run
    // frames must read his position again.
    float z = 0;
};

TEST_F(PropTest, CoinsCountDoubleAndHeapsGrowWithTheTier) {
    // This test runs no frames, so the hero never reaches the row; each coin is taken by calling
    // GetItem on it.
    auto& row = Place("CoinRow", Vec3(0, 0.8f, z + 200));
    auto coin = [&](int i) { return row.transform().GetChild(i).gameObject().GetComponent<CoinProps>(); };
    const float before = gd().m_GetCoin;
    coin(0)->GetItem(heroTrigger());
    EXPECT_EQ(gd().m_GetCoin, before + 1);
    EXPECT_FALSE(coin(0)->gameObject().activeSelf());
    pc().doubleCoin = true;
    coin(1)->GetItem(heroTrigger());
    // One for the first coin and two for the doubled second one make 3.
    EXPECT_EQ(gd().m_GetCoin, before + 3);
    auto& stranger = scene().CreateObject("Stranger");
    coin(2)->GetItem(stranger.transform());
    EXPECT_EQ(gd().m_GetCoin, before + 3) << "only the player counts";
    EXPECT_FALSE(coin(2)->gameObject().activeSelf()) << "but the coin is gone";

    // Double coin is still on from above, so these are the amounts a heap gives in that state.
    // Tiers 5 and 7 give the same 300.
    for (auto [tier, n] : {std::pair{1, 100}, std::pair{5, 300}, std::pair{7, 300}}) {
        auto& heap = Place("CoinHeap", Vec3(0, 0.8f, z + 200));
        gd().roadDifficulty = tier;
        const float had = gd().m_GetCoin;
        heap.GetComponent<NewItemBaseProps>()->GetItem(heroTrigger());
        EXPECT_EQ(gd().m_GetCoin, had + n) << tier;
        EXPECT_FALSE(heap.activeSelf());
    }
    // kinds with no effect stay
    auto& pad = Place("SprintPad", Vec3(0, 0.8f, z + 200));
    pad.GetComponent<NewItemBaseProps>()->GetItem(heroTrigger());
    EXPECT_TRUE(pad.activeSelf());
}

TEST_F(PropTest, PowerUpsStartTheirStates) {
    auto take = [&](const char* name) {
        auto& p = Place(name, Vec3(0, 0.8f, z + 200));
        p.GetComponent<NewItemBaseProps>()->GetItem(heroTrigger());
        EXPECT_FALSE(p.activeSelf()) << name;
    };
    // The order matters: the shield is taken first and the airplane last, so the flight has a
    // shield to end.
    take("BroleProp");
    EXPECT_TRUE(pc().m_broleState);
    take("MagnetProp");
    EXPECT_TRUE(pc().m_magnetState);
    EXPECT_TRUE(pc().magnetCheckCollider->activeSelf());
    take("DoubleCoinProp");
    EXPECT_TRUE(pc().doubleCoin);
    take("DoubleScoreProp");
    EXPECT_EQ(gd().doubleScoreFactor, 2);
    // The count belongs to shared player data, so the check is on the increase and not on a fixed
    // number.
    const int mags = NewPlayerData::Instance().GetMat_MagNum();
    take("MagnetMedal");
    EXPECT_EQ(NewPlayerData::Instance().GetMat_MagNum(), mags + 1);
    take("AirplaneProp");
    EXPECT_EQ(pc().playerState, PlayerState_Fly);
    EXPECT_FALSE(pc().m_broleState) << "a flight ends the brole state";
    EXPECT_EQ(gd().flyTimes, 1);
}

TEST_F(PropTest, MagnetPullEndsWithThePropTakenInAboutThreeTenths) {
    auto& row = Place("CoinRow", Vec3(0, 0.8f, z + 20));
    auto* coin = row.transform().GetChild(0).gameObject().GetComponent<CoinProps>();
    const float before = gd().m_GetCoin;
    coin->UseAbsorbAnim(pc().transform());
    EXPECT_TRUE(coin->isUseAbsorbing);
    int f = 0;
    for (; f < 120 && coin->gameObject().activeSelf(); ++f) Frames(1);
    // 0.3 seconds are 18 frames; the bounds allow two fewer and three more.
    EXPECT_GE(f, 16);
    EXPECT_LE(f, 21) << "about 0.3 s at 60 frames a second";
    EXPECT_EQ(gd().m_GetCoin, before + 1);
    EXPECT_EQ(gd().magnetGetCoin, 1);

    // and through the hero's magnet volume
    pc().StartMagnetCheck();
    // The row lies at x 2, a lane to the side, so coins that vanish from it were pulled in and not
    // run over.
    auto& near = Place("CoinRow", Vec3(2, 0.8f, pc().transform().localPosition().z + 4));
    Frames(40);
    int left = 0;
    for (auto* c : near.transform().children()) left += c->gameObject().activeSelf();
    EXPECT_LT(left, 8) << "coins within the magnet were pulled in";
    EXPECT_GT(gd().m_GetCoin, before + 1);
}

TEST_F(PropTest, FlightRowsAppearOnePerSecondAndVanishHalfASecondAfterTheFall) {
    // Entry 3 is the flight time in seconds. 30 outlasts the roughly ten seconds flown here, so
    // the flight does not end by itself.
    profile.powerUpTimes[3] = 30.f;
    pc().PlayStartFly();
    const float start = pc().transform().localPosition().z - 64;
    ASSERT_EQ(items().FlyCoinsList.size(), 1u);
    EXPECT_FLOAT_EQ(items().FlyCoinsList[0]->localPosition().z, start - 32);
    // The first row is there at take-off and one follows per second, which makes 6 after five
    // seconds; the 5 extra frames step clear of the boundary.
    Frames(60 * 5 + 5);
    EXPECT_EQ(items().FlyCoinsList.size(), 6u);
    Frames(60 * 5);
    // At one per second there would be eleven by now, so the count stops at ten. Rows are 96
    // apart, and the tenth at 9 steps from the first shows that none was dropped from the front.
    ASSERT_EQ(items().FlyCoinsList.size(), 10u);
    EXPECT_FLOAT_EQ(items().FlyCoinsList[9]->localPosition().z, start - 32 + 96 * 9);
    EXPECT_GT(road().LastPiece()->roadMaxPosZ, pc().transform().localPosition().z + 64)
        << "the road goes on being laid under a flight";
    EXPECT_GT(pc().transform().localPosition().y, 17.f);
    // double coin now: every coin in the sky looks double at once
    pc().StartDoubleCoin();
    Frames(1);
    // The fourth row was already in the sky when double coin began, so this shows that existing
    // coins change their look and not just new ones.
    auto* look = items().FlyCoinsList[3]->GetChild(0).GetChild(0).gameObject().GetComponent<engine::Animator>();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->GetCurrentAnimatorStateInfo(0).IsName("double"));
    pc().EndDoubleCoin();
    Frames(1);
    EXPECT_TRUE(look->GetCurrentAnimatorStateInfo(0).IsName("single"));

    items().FlyCoinDisappear();
    // 20 frames are a third of a second, too early; with the next 15 the half second is over.
    Frames(20);
    EXPECT_EQ(items().FlyCoinsList.size(), 10u);
    Frames(15);
    EXPECT_TRUE(items().FlyCoinsList.empty());
    // As many idle as there are in total: every flight row went back to the pool.
    EXPECT_EQ(engine::Pools::Get("GameItemPool").Count("J1_99"), engine::Pools::Get("GameItemPool").IdleCount("J1_99"));
    Frames(120);
    EXPECT_TRUE(items().FlyCoinsList.empty()) << "no further rows";
}

} // namespace

namespace {

TEST_F(TrackSceneTest, TutorialGroupMeetsEachStepOfTheRunTutorial) {
    // Set before Build, so that the first items laid already belong to the tutorial.
    TrackLinks::Get().inRunGuide = [] { return true; };
    Build();
    Frames(1);
    ASSERT_TRUE(items().hasGuided);
    std::vector<float> z;
    for (auto* t : items().RoadItemsList) z.push_back(t->localPosition().z);
    ASSERT_GE(z.size(), 5u);
    EXPECT_EQ(std::vector<float>(z.begin(), z.begin() + 5), (std::vector<float>{25, 36, 43.5f, 49, 74.5f}));
    // the hero runs untouched, and does what each step asks where it asks it
    struct Step {
        // The step is given on the first frame in which the hero's z has reached this value.
        float at;
        int what;  // 1 right, 2 left, 3 jump, 4 roll
    };
    // Each step comes shortly before an item of the group: right at 18 for the one at 25, left at
    // 30 for 36, jump at 40 for 43.5, roll at 70 for 74.5.
    const Step steps[] = {{18, 1}, {30, 2}, {40, 3}, {70, 4}};
    size_t next = 0;
    // to the end of the group (the next group is for a player who steers)
    for (int f = 0; f < 60 * 20 && deaths.empty() && pc().transform().localPosition().z < 112; ++f) {
        Frames(1);
        // The index is tested first, so steps is not read past its end once the last step has been
        // given.
        if (next < std::size(steps) && pc().transform().localPosition().z >= steps[next].at) {
            switch (steps[next].what) {
            // ChangeLane counts the other way round from Step: 2 is right and 1 is left.
            case 1: pc().ChangeLane(2); break;
            case 2: pc().ChangeLane(1); break;
            case 3: pc().PlayerJump(false); break;
            default: pc().PlayerRoll(); break;
            }
            ++next;
        }
    }
    EXPECT_EQ(next, std::size(steps));
    EXPECT_TRUE(deaths.empty()) << "died with type " << (deaths.empty() ? 0 : deaths[0]) << " at z "
                                << pc().transform().localPosition().z;
    // These counters go up when an obstacle is touched and passed, so a hero who merely ran beside
    // the group would fail here.
    EXPECT_GE(gd().jumpBlockNum + gd().rollTimes, 1.f) << "the hurdle or the beam was touched and passed";
    EXPECT_GT(gd().m_GetCoin, 10.f);
}

} // namespace

namespace {

TEST_F(TrackSceneTest, RampsWallsAndStepsCarryTheHeroOnRaisedRoads) {
    Build();
    SkipOpening();
    items().RemoveItemsLength(-1000, 100000);
    const float z = pc().transform().localPosition().z;
    Place("Ladder_1", Vec3(0, 0.8f, z + 20), 16);     // ramp 20..28 to the top at 3, 28..40
    Place("HighWall_1", Vec3(0, 0.8f, z + 40.5f), 14);  // the wall's top goes on to 52.5
    Place("Step_1", Vec3(0, 0.8f, z + 80), 18);       // a crate stack 1.5 high, 80..86
    float top = 0;
    bool high = false;
    for (int f = 0; f < 60 * 8 && deaths.empty(); ++f) {
        Frames(1);
        const float dz = pc().transform().localPosition().z - z;
        // Stays inside the level stretch, which runs from 28 on the ramp to 52.5 on the wall, so
        // the climb and the drop do not count.
        if (dz > 30 && dz < 50) {
            top = std::max(top, pc().transform().localPosition().y);
            high = high || pc().roadHeight == RoadHeight_HighRoad;
        }
        // The window is 0.5 wide, so at 60 frames a second a hero slower than 30 units a second
        // cannot skip it. The state check prevents a second jump in the same window.
        if (dz >= 74.f && dz < 74.5f && pc().playerState == PlayerState_Run) pc().PlayerJump(false);
        // Stops on the step, which ends at 86; running on would take the hero down again before
        // his height is checked.
        if (dz > 80 && pc().IsGrounded()) break;  // landed
    }
    EXPECT_TRUE(deaths.empty()) << "died with type " << (deaths.empty() ? 0 : deaths[0]);
    EXPECT_NEAR(top, 3.f, 0.1f) << "up the ramp and along the wall";
    EXPECT_TRUE(high);
    EXPECT_GE(gd().downFormHigh, 1.f) << "came down off the wall";
    EXPECT_NEAR(pc().transform().localPosition().y, 1.5f, 0.1f) << "jumped onto the step";
    EXPECT_EQ(pc().roadHeight, RoadHeight_HalfHighRoad);
}

} // namespace

namespace {

// Adds nothing to PropTest but its own suite name.
class FlightTest : public PropTest {};

TEST_F(FlightTest, ShortFlightLeavesNoRowsHalfASecondIntoTheFall) {
    profile.powerUpTimes[3] = 3.f;
    pc().PlayStartFly();
    auto& fly = pc().actionRoot->action_fly;
    int f = 0;
    // flyStatus 2 is the fall. Waiting for it, and not for a number of frames, keeps the count
    // below tied to the moment the fall begins.
    for (; f < 600 && fly.flyStatus != 2; ++f) Frames(1);
    ASSERT_EQ(fly.flyStatus, 2) << "the fall began";
    EXPECT_LE(items().FlyCoinsList.size(), 3u);
    // One frame more than half a second.
    Frames(31);
    EXPECT_TRUE(items().FlyCoinsList.empty());
    // Two more seconds, long enough for a row still due at one per second to show up.
    Frames(120);
    EXPECT_TRUE(items().FlyCoinsList.empty()) << "no rows after the fall";
}

} // namespace

namespace {

// A tier reached while flying, in the climb or the cruise, leaves the flight at its
// speed; the landing takes the new tier's speed up (never below the landing speed).
TEST_F(FlightTest, ATierRiseInFlightWaitsForTheLanding) {
    // climbFrames is the time from take-off to the rise: 2 frames fall in the climb, 150 are 2.5
    // seconds and fall in the cruise of a 3 second flight.
    struct Case { int tier; float distance; int climbFrames; float landing; const char* what; };
    // The landing speed is at least 12. Tier 2 runs at 11, so that landing stays at 12, while tier
    // 5 brings it to 14. The last case is at tier 5 from the start and lands at 12, so the 14
    // comes from the rise and not from the tier alone.
    const Case cases[] = {
        {1, 250, 2, 12.f, "rise to tier 2 in the climb: 11 is below the landing speed"},
        {4, 1450, 2, 14.f, "rise to tier 5 in the climb"},
        {4, 1450, 150, 14.f, "rise to tier 5 in the cruise"},
        {5, 1450, 2, 12.f, "no rise: a flight lands at the landing speed"},
    };
    profile.powerUpTimes[3] = 3.f;
    for (const Case& c : cases) {
        // Set anew for each case, because the case before may have raised it.
        gd().roadDifficulty = c.tier;
        pc().PlayStartFly();
        auto& fly = pc().actionRoot->action_fly;
        Frames(c.climbFrames);
        ASSERT_TRUE(pc().inFlight()) << c.what;
        gd().m_RunDistance = c.distance;
        // Called by hand so that the new distance takes effect at this very frame and not whenever
        // the road next asks.
        items().CheckNextIsRewardGroup();
        for (int f = 0; f < 900 && pc().inFlight(); ++f) {
            // Checked before each frame of the flight, so even a short change of speed after the
            // rise fails.
            ASSERT_FLOAT_EQ(pc().runSpeed, PlayerController::RUN_SPEED_FLY) << c.what << " (flight status " << fly.flyStatus << ")";
            Frames(1);
        }
        ASSERT_FALSE(pc().inFlight()) << c.what;
        EXPECT_FLOAT_EQ(pc().runSpeed, c.landing) << c.what;
        // Clears the items laid during the flight, so the hero does not run into them before the
        // next case takes off.
        items().RemoveItemsLength(-1000, 100000);
    }
}

} // namespace
