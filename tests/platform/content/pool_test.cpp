/*
 * Checks that pools hand despawned objects out again in a fresh state instead of building new
 * ones. Builders registered under a name make the objects and count each build, so reuse shows as
 * a count that stands still. A behaviour on the built objects records the callbacks it gets, which
 * shows the order of waking, spawning and despawning. The remaining tests cover misuse, running
 * routines and objects destroyed behind the pool's back.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/content/i_poolable.h"
#include "platform/content/pools.h"
#include "platform/content/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Counts its callbacks and notes whether the object was active during the last spawn and despawn,
// since the pool must activate before the one and deactivate after the other.
struct Coin : Behaviour, IPoolable {
    int awakes = 0, enables = 0, spawns = 0, despawns = 0;
    bool activeAtSpawn = false, activeAtDespawn = false;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnSpawned() override {
        ++spawns;
        activeAtSpawn = gameObject().activeInHierarchy();
    }
    void OnDespawned() override {
        ++despawns;
        activeAtDespawn = gameObject().activeInHierarchy();
    }
    // Has no end of its own, so it stops only when something outside ends it. The counter belongs
    // to the caller and must outlive the routine.
    Routine Spin(int* steps) {
        while (true) {
            co_await NextFrame();
            ++*steps;
        }
    }
};

class PoolTest : public tavrin::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Pools and templates are shared by name across tests. They are cleared here and again in
        // TearDown, because the builders below capture this fixture and must not be called after
        // it is gone.
        Pools::Clear();
        Templates::Clear();
        builds = 0;
        // Both the root and its child carry a Coin, so tests can see whether callbacks reach the
        // children. The height of 0.8 lets a return to the template's pose be told from a plain
        // reset to zero.
        Templates::Register("J1_99", [this](Transform* parent) -> GameObject& {
            ++builds;
            auto& go = GameObject::Create("J1_99", parent);
            go.transform().set_localPosition({0, 0.8f, 0});
            auto& child = GameObject::Create("model", &go.transform());
            child.AddComponent<Coin>();
            go.AddComponent<Coin>();
            return go;
        });
        Templates::Register("Road_1", [this](Transform* parent) -> GameObject& {
            ++builds;
            return GameObject::Create("Road_1", parent);
        });
    }
    void TearDown() override {
        Pools::Clear();
        Templates::Clear();
        EngineTest::TearDown();
    }
    int builds = 0;
};

TEST_F(PoolTest, TemplatesBuildByName) {
    EXPECT_TRUE(Templates::Has("J1_99"));
    EXPECT_FALSE(Templates::Has("J1_98"));
    auto& parent = GameObject::Create("parent");
    auto& a = Templates::Instantiate("J1_99", &parent.transform());
    EXPECT_EQ(a.transform().parent(), &parent.transform());
    EXPECT_NE(a.GetComponent<Coin>(), nullptr);
    EXPECT_THROW(Templates::Instantiate("nothing"), std::invalid_argument);
}

TEST_F(PoolTest, DespawnedInstanceIsHandedOutAgain) {
    Pool& pool = Pools::Get("GameItemPool");
    EXPECT_EQ(&Pools::Get("GameItemPool"), &pool) << "one pool per name";
    auto& roadA = GameObject::Create("roadA");
    auto& roadB = GameObject::Create("roadB");
    GameObject& first = pool.Spawn("J1_99", &roadA.transform());
    Coin* coin = first.GetComponent<Coin>();
    EXPECT_TRUE(first.activeInHierarchy());
    EXPECT_EQ(coin->spawns, 1);
    EXPECT_TRUE(coin->activeAtSpawn);
    // Position and scale are disturbed on purpose, so that the next spawn has something to
    // restore.
    first.transform().set_localPosition({2, 5, 40});
    first.transform().set_localScale({3, 3, 3});

    EXPECT_TRUE(pool.Despawn(first));
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(coin->despawns, 1);
    EXPECT_TRUE(coin->activeAtDespawn) << "told before it goes inactive";
    EXPECT_EQ(roadA.transform().childCount(), 0) << "kept away from its old parent";
    EXPECT_FALSE(pool.IsSpawned(first));

    GameObject& again = pool.Spawn("J1_99", &roadB.transform());
    EXPECT_EQ(&again, &first) << "the same instance comes back";
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(again.activeInHierarchy());
    EXPECT_EQ(again.transform().parent(), &roadB.transform());
    EXPECT_EQ(again.transform().localPosition(), Vec3(0, 0.8f, 0)) << "the template's pose again";
    EXPECT_EQ(again.transform().localScale(), Vec3(1));
    // Waking happens once in an object's life, while enabling happens at each spawn: one awake and
    // two enables after two spawns.
    EXPECT_EQ(coin->awakes, 1);
    EXPECT_EQ(coin->enables, 2);
    EXPECT_EQ(coin->spawns, 2);
    auto* childCoin = again.transform().GetChild(0).gameObject().GetComponent<Coin>();
    EXPECT_EQ(childCoin->spawns, 2) << "children's behaviours are told too";
}

TEST_F(PoolTest, TemplatesKeepTheirOwnInstancesAndCounts) {
    Pool& pool = Pools::Get("RoadPool");
    GameObject& coin = pool.Spawn("J1_99");
    GameObject& road = pool.Spawn("Road_1");
    // The coin is idle when the second road is asked for, so a pool that ignored the template's
    // name would hand it out here.
    pool.Despawn(coin);
    GameObject& road2 = pool.Spawn("Road_1");
    EXPECT_NE(&road2, &coin) << "a road is never handed out for a coin";
    EXPECT_NE(&road2, &road);
    // Count takes in spawned and idle instances alike, so the despawned coin still counts as 1.
    // Over both templates there are 2 spawned and 1 idle, which become 0 and 3 after DespawnAll.
    EXPECT_EQ(pool.Count("Road_1"), 2u);
    EXPECT_EQ(pool.Count("J1_99"), 1u);
    EXPECT_EQ(pool.IdleCount("J1_99"), 1u);
    EXPECT_EQ(pool.spawnedCount(), 2u);
    EXPECT_EQ(pool.despawnedCount(), 1u);
    pool.DespawnAll();
    EXPECT_EQ(pool.spawnedCount(), 0u);
    EXPECT_EQ(pool.despawnedCount(), 3u);
    EXPECT_FALSE(road.activeSelf());
}

TEST_F(PoolTest, PrewarmBuildsSleepingInstancesThatSpawnReuses) {
    Pool& pool = Pools::Get("GameItemPool");
    pool.Prewarm("J1_99", 3);
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(pool.IdleCount("J1_99"), 3u);
    // The number is a level to fill up to, not an amount to add: with 3 idle, asking for 2 builds
    // nothing.
    pool.Prewarm("J1_99", 2);
    EXPECT_EQ(builds, 3) << "already warm enough";
    std::vector<GameObject*> got;
    for (int i = 0; i < 3; ++i) got.push_back(&pool.Spawn("J1_99"));
    EXPECT_EQ(builds, 3);
    for (auto* g : got) {
        EXPECT_EQ(g->GetComponent<Coin>()->awakes, 1) << "woken when first handed out";
        EXPECT_EQ(g->GetComponent<Coin>()->spawns, 1);
    }
    pool.Spawn("J1_99");
    EXPECT_EQ(builds, 4) << "an empty pool builds a new one";
}

TEST_F(PoolTest, RefusesForeignAndRepeatedDespawns) {
    Pool& pool = Pools::Get("GameItemPool");
    auto& stranger = GameObject::Create("stranger");
    LogCapture log;
    EXPECT_FALSE(pool.Despawn(stranger));
    EXPECT_TRUE(stranger.activeSelf()) << "not ours: left alone";
    EXPECT_TRUE(log.Contains("stranger"));
    GameObject& c = pool.Spawn("J1_99");
    EXPECT_TRUE(pool.Despawn(c));
    // A second despawn must neither call the behaviour again nor enter the object twice; two idle
    // entries for one object would give it to two callers.
    EXPECT_FALSE(pool.Despawn(c));
    EXPECT_EQ(c.GetComponent<Coin>()->despawns, 1);
    EXPECT_EQ(pool.IdleCount("J1_99"), 1u);
}

TEST_F(PoolTest, UnknownTemplate) {
    Pool& pool = Pools::Get("GameItemPool");
    LogCapture log;
    // TrySpawn answers an empty or unknown name with null, while Spawn returns a reference and so
    // has to throw.
    EXPECT_EQ(pool.TrySpawn(""), nullptr);
    EXPECT_EQ(pool.TrySpawn("J9_00"), nullptr);
    EXPECT_TRUE(log.Contains("J9_00"));
    EXPECT_THROW(pool.Spawn("J9_00"), std::invalid_argument);
    EXPECT_EQ(pool.spawnedCount(), 0u);
}

TEST_F(PoolTest, DespawnEndsTheInstancesRoutines) {
    Pool& pool = Pools::Get("GameItemPool");
    GameObject& c = pool.Spawn("J1_99");
    int steps = 0;
    Coin* coin = c.GetComponent<Coin>();
    coin->StartRoutine(coin->Spin(&steps));
    Frames(2);
    pool.Despawn(c);
    // The same instance is made active again on purpose: a routine that was merely held while it
    // slept would go on now and bring steps from 2 to 5.
    pool.Spawn("J1_99");
    Frames(3);
    EXPECT_EQ(steps, 2);
}

TEST_F(PoolTest, InstancesDestroyedElsewhereAreForgotten) {
    Pool& pool = Pools::Get("GameItemPool");
    auto& road = GameObject::Create("road");
    GameObject& onRoad = pool.Spawn("J1_99", &road.transform());
    GameObject& idle = pool.Spawn("J1_99");
    pool.Despawn(idle);
    // Destroy takes effect later, so a frame is run before counting. From then on onRoad refers to
    // a destroyed object and must not be used.
    Destroy(road);  // takes the spawned coin with it
    Frames(1);
    EXPECT_EQ(pool.spawnedCount(), 0u);
    EXPECT_EQ(pool.Count("J1_99"), 1u);
    (void)onRoad;
    // a new scene frees the idle one and the holder too; the pool carries on
    app().ResetScene("Next");
    // The pool reference outlives the scene, but the objects do not; the pool has to drop its idle
    // entries too, or the next spawn would hand out a destroyed object.
    EXPECT_EQ(pool.Count("J1_99"), 0u);
    GameObject& fresh = pool.Spawn("J1_99");
    EXPECT_TRUE(fresh.activeInHierarchy());
    EXPECT_TRUE(pool.Despawn(fresh));
    EXPECT_EQ(&pool.Spawn("J1_99"), &fresh);
}

} // namespace
