// One physics frame of the run: the hero's controller Move plus the trigger pass,
// with 500 colliders around the road, then the same with 4,500 more spread along 10 km.
// Then a 10 km run forward over a road and items laid again ahead as they fall behind,
// so the hero keeps entering cells never used before: still no allocation per frame.
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/core/behaviour.h"
#include "platform/physics/rigidbody.h"

#include "bench/alloc_counter.h"

using bench::g_allocs;

using namespace engine;

namespace {

BoxCollider& Box(const char* name, Vec3 at, Vec3 size, const char* tag, bool trigger, Transform* parent = nullptr) {
    auto& go = GameObject::Create(name, parent);
    go.set_tag(tag);
    go.transform().set_position(at);
    auto& b = go.AddComponent<BoxCollider>();
    b.size = size;
    b.isTrigger = trigger;
    return b;
}

struct RunWorld {
    CharacterController* hero = nullptr;
    int frame = 0;

    explicit RunWorld(int colliders) {
        auto& app = Application::Get();
        app.Shutdown();
        app.ResetScene("Bench");
        // the hero: capsule body, kinematic root, "Player" trigger, magnet and look-ahead volumes
        auto& go = GameObject::Create("Hero");
        go.transform().set_position(Vec3(0, 0.01f, 100));
        go.AddComponent<Rigidbody>();
        hero = &go.AddComponent<CharacterController>();
        hero->center = Vec3(0, 1, 0);
        Box("Player", Vec3(0, 1, 100), Vec3(0.8f, 1.8f, 0.8f), "Player", true, &go.transform());
        Box("Magnet", Vec3(0, 1, 100), Vec3(8, 3, 8), "Untagged", true, &go.transform());
        Box("MovingCheck", Vec3(0, 1, 130), Vec3(6, 3, 40), "Untagged", true, &go.transform());

        // 500 near the road: pieces with their surface and trigger, items in three lanes
        int made = 0;
        for (int p = 0; p < 4; ++p, made += 2) {
            float z = p * 64.f + 32.f;
            Box("RoadSurface", Vec3(0, -0.5f, z), Vec3(8, 1, 64), "Road", false);
            Box("RoadTrigger", Vec3(0, 0.5f, z), Vec3(8, 1, 64), "Road", true);
        }
        for (int i = 0; made < 500; ++i, ++made) {
            float lane = static_cast<float>(i % 3 - 1) * 2.f;
            Box("Coin", Vec3(lane, 1, 2.f + (i / 3) * 1.5f), Vec3(1, 1, 1), "Item", true);
        }
        // the rest far along the 10 km of road
        for (int i = 0; made < colliders; ++i, ++made) {
            float lane = static_cast<float>(i % 3 - 1) * 2.f;
            float z = 300.f + static_cast<float>(i) * (9700.f / static_cast<float>(colliders - 500));
            Box(i % 5 == 0 ? "Block" : "Coin", Vec3(lane, 1, z), Vec3(1, 1, 1), "Item", i % 5 != 0);
        }
    }

    // runs back and forth over the item rows so triggers enter and exit
    void Frame() {
        float dir = (frame / 120) % 2 == 0 ? 1.f : -1.f;
        hero->Move(Vec3(0, -0.01f / 60.f, dir * 12.f / 60.f));
        PhysicsWorld::Get().Step();
        ++frame;
    }
};

void BM_PhysicsFrame(benchmark::State& state) {
    RunWorld world(static_cast<int>(state.range(0)));
    for (int i = 0; i < 480; ++i) world.Frame();  // warm: every list at its working size
    if (!world.hero->isGrounded()) state.SkipWithError("hero is not on the road");
    long before = g_allocs.load();
    int frames = 0;
    for (auto _ : state) {
        world.Frame();
        ++frames;
    }
    long allocs = g_allocs.load() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    state.counters["colliders"] = static_cast<double>(PhysicsWorld::Get().colliderCount());
    if (allocs != 0) state.SkipWithError("a steady physics frame allocated");
}
BENCHMARK(BM_PhysicsFrame)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

struct EnterCounter : Behaviour {
    long enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};

// The hero runs forward at 15 m/s; road pieces and coin rows behind it are moved ahead,
// as the track does with its pools.
struct LongRun {
    static constexpr float kStep = 0.25f;
    static constexpr float kPiece = 64.f;
    static constexpr int kPieces = 4;
    static constexpr float kCoinSpan = 300.f;
    CharacterController* hero = nullptr;
    EnterCounter* counter = nullptr;
    std::vector<BoxCollider*> pieces, coins;

    LongRun() {
        auto& app = Application::Get();
        app.Shutdown();
        app.ResetScene("Bench");
        auto& go = GameObject::Create("Hero");
        go.transform().set_position(Vec3(0, 0.01f, 10));
        go.AddComponent<Rigidbody>();
        hero = &go.AddComponent<CharacterController>();
        hero->center = Vec3(0, 1, 0);
        auto& player = Box("Player", Vec3(0, 1, 10), Vec3(0.8f, 1.8f, 0.8f), "Player", true, &go.transform());
        counter = &player.gameObject().AddComponent<EnterCounter>();
        Box("Magnet", Vec3(0, 1, 10), Vec3(8, 3, 8), "Untagged", true, &go.transform());
        Box("MovingCheck", Vec3(0, 1, 40), Vec3(6, 3, 40), "Untagged", true, &go.transform());
        for (int p = 0; p < kPieces; ++p) {
            float z = p * kPiece + kPiece / 2;
            pieces.push_back(&Box("RoadSurface", Vec3(0, -0.5f, z), Vec3(8, 1, kPiece), "Road", false));
            pieces.push_back(&Box("RoadTrigger", Vec3(0, 0.5f, z), Vec3(8, 1, kPiece), "Road", true));
        }
        for (int i = 0; i < 600; ++i) {
            float lane = static_cast<float>(i % 3 - 1) * 2.f;
            coins.push_back(&Box("Coin", Vec3(lane, 1, 20.f + (i / 3) * 1.5f), Vec3(1, 1, 1), "Item", true));
        }
    }
    float z() const { return hero->transform().position().z; }
    void Frame() {
        hero->Move(Vec3(0, -0.01f / 60.f, kStep));
        PhysicsWorld::Get().Step();
        float at = z();
        for (BoxCollider* b : pieces) {
            Vec3 p = b->transform().position();
            if (p.z + kPiece / 2 < at - 8) b->transform().set_position(p + Vec3(0, 0, kPiece * kPieces));
        }
        for (BoxCollider* c : coins) {
            Vec3 p = c->transform().position();
            if (p.z < at - 10) c->transform().set_position(p + Vec3(0, 0, kCoinSpan));
        }
    }
};

void BM_LongRun(benchmark::State& state) {
    LongRun run;
    for (int i = 0; i < 2000; ++i) run.Frame();  // the first 500 m: every pool at its working size
    long before = g_allocs.load(), enters = run.counter->enters;
    float start = run.z();
    int frames = 0;
    for (auto _ : state) {
        run.Frame();
        ++frames;
    }
    long allocs = g_allocs.load() - before;
    enters = run.counter->enters - enters;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    state.counters["km"] = (run.z() - start) / 1000.0;
    state.counters["enters"] = static_cast<double>(enters);
    if (!run.hero->isGrounded()) state.SkipWithError("hero fell off the road");
    else if (enters == 0) state.SkipWithError("the hero met no item");
    else if (allocs != 0) state.SkipWithError("a steady physics frame allocated");
}
// 40,000 frames of 0.25 m: 10 km
BENCHMARK(BM_LongRun)->Iterations(40000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
