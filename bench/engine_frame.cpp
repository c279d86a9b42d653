// Frame-loop cost and steady-state heap use of the engine core.
//
//   cmake --build build --target bench_engine_frame && build/bench_engine_frame
//
// Allocations are counted by the global operator new of bench/alloc_counter.h.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "platform/app/application.h"
#include "platform/content/pools.h"
#include "platform/content/templates.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/time/time.h"
#include "platform/tween/tweens.h"

using namespace engine;

namespace {

// Times a scene of 1000 small behaviours run through Application::Frame against a bare loop of
// virtual calls doing the same arithmetic, then counts heap allocations per frame and per pooled
// spawn. The engine cases start from Fresh(), build their objects, warm up outside the measured
// loop and end by shutting the application down. Application, tweens, pools and templates are
// shared by the whole process, and the library may call a benchmark function several times to
// settle its iteration count. Whatever a case registers therefore has to be removed before it
// returns.
constexpr int kObjects = 1000;
// A fixed step makes simulated time depend on the number of frames and not on the machine: 240
// frames are 4 seconds.
constexpr float kDt = 1.f / 60.f;

// the same small piece of work in both loops
struct Spinner : Behaviour {
    float angle = 0;
    // With deltaTime at kDt this adds 90 / 60 = 1.5 a frame, so little work that the cost of
    // reaching the call dominates.
    void Update() override { angle += 90.f * Time::deltaTime; }
};

struct PlainBase {
    // The objects are deleted through unique_ptr<PlainBase>, which needs a virtual destructor.
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainSpinner : PlainBase {
    float angle = 0;
    void Update() override { angle += 90.f * Time::deltaTime; }
};

// The compiler sees every class of this file and would turn the calls into inlined direct
// ones; the comparison is with real virtual calls, as the engine makes.
__attribute__((noinline, optimize("no-devirtualize", "no-devirtualize-speculatively")))
void RunPlain(std::vector<std::unique_ptr<PlainBase>>& objs) {
    for (auto& o : objs) o->Update();
    // Makes the compiler treat the written angles as observed, so it can't drop the stores or
    // merge them across calls.
    benchmark::ClobberMemory();
}

// Logging goes off first so that log output doesn't enter the timings.
Application& Fresh() {
    Log::SetLevel(LogLevel::Off);
    auto& app = Application::Get();
    app.Shutdown();
    app.headless = true;
    app.ResetScene("Bench");
    return app;
}

// Create is given no scene here, so Fresh has to run before this.
void BuildSpinners(int n) {
    for (int i = 0; i < n; ++i) GameObject::Create("spinner").AddComponent<Spinner>();
}

// One iteration is a whole frame, so the reported time divided by 1000 is the cost per behaviour.
void BM_FrameLoop_1000Behaviours(benchmark::State& state) {
    auto& app = Fresh();
    BuildSpinners(kObjects);
    app.Frame(kDt);  // Start runs once
    for (auto _ : state) app.Frame(kDt);
    state.counters["behaviours"] = kObjects;
    app.Shutdown();
}
BENCHMARK(BM_FrameLoop_1000Behaviours);

void BM_PlainLoop_1000VirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objs;
    for (int i = 0; i < kObjects; ++i) objs.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) RunPlain(objs);
}
BENCHMARK(BM_PlainLoop_1000VirtualCalls);

// Both loops timed in one run, so the ratio does not depend on machine noise between runs.
void BM_FrameToPlainRatio(benchmark::State& state) {
    auto& app = Fresh();
    BuildSpinners(kObjects);
    app.Frame(kDt);
    std::vector<std::unique_ptr<PlainBase>> objs;
    for (int i = 0; i < kObjects; ++i) objs.push_back(std::make_unique<PlainSpinner>());
    using Clock = std::chrono::steady_clock;
    double frameNs = 0, plainNs = 0;
    long rounds = 0;
    for (auto _ : state) {
        // Both intervals share the middle reading b, and the loops alternate, so a slow spell of
        // the machine falls on both.
        auto a = Clock::now();
        app.Frame(kDt);
        auto b = Clock::now();
        RunPlain(objs);
        auto c = Clock::now();
        frameNs += std::chrono::duration<double, std::nano>(b - a).count();
        plainNs += std::chrono::duration<double, std::nano>(c - b).count();
        ++rounds;
    }
    state.counters["frame_ns"] = frameNs / static_cast<double>(rounds);
    state.counters["plain_ns"] = plainNs / static_cast<double>(rounds);
    // The round count cancels out here: 30,000 ns against 3,000 ns gives 10. A plain time of zero,
    // from a clock too coarse to see the loop, reports 0 instead of dividing.
    state.counters["ratio"] = plainNs > 0 ? frameNs / plainNs : 0;
    app.Shutdown();
}
BENCHMARK(BM_FrameToPlainRatio);

// ---- steady state: routines waiting, tweens running, timed calls, pooled items ----

struct Waiter : Behaviour {
    int ticks = 0;
    bool flag = false;
    // A million seconds is about 60 million frames at kDt, so this routine stays parked and shows
    // what a waiting one costs.
    Routine LongWait() { co_await WaitSeconds(1e6f); }
    Routine EveryFrame() {
        while (true) {
            co_await NextFrame();
            ++ticks;
        }
    }
    Routine Blink() {
        while (true) {
            co_await WaitSeconds(0.25f);
            flag = !flag;
            // When flag has just become true the condition already holds. When it is false the
            // routine waits for a multiple of 3: 7 keeps it waiting, 9 releases it. EveryFrame and
            // the repeating call both raise ticks, so a multiple can be stepped over.
            co_await WaitUntil([this] { return flag || ticks % 3 == 0; });
        }
    }
    // Each round calls Inner again and so creates a new nested coroutine, whose frame would
    // normally come from the heap.
    Routine Outer() {
        while (true) {
            co_await Inner();
            co_await EndOfFrame();
        }
    }
    Routine Inner() { co_await NextFrame(); }
};

struct Item : Behaviour {};

void BuildSteadyScene() {
    BuildSpinners(kObjects);
    for (int i = 0; i < 100; ++i) {
        auto& w = GameObject::Create("waiter").AddComponent<Waiter>();
        w.StartRoutine(w.LongWait());
        w.StartRoutine(w.EveryFrame());
        w.StartRoutine(w.Blink());
        w.StartRoutine(w.Outer());
        // The capture refers to the component itself and not to the loop's local name, so the
        // Waiter must stay at its address while the calls go on.
        w.InvokeRepeating("Tick", 0.1f, 0.1f, [&w] { ++w.ticks; });
    }
    // Static because the tween callbacks run long after this function has returned.
    static float sink = 0;
    for (int i = 0; i < 100; ++i) {
        auto& go = GameObject::Create("tweened");
        Tweens::LocalMove(go.transform(), {float(i), 3, 50}, 2.f).SetLoops(-1, LoopType::Yoyo);
        Tweens::Rotate(go.transform(), {0, 180, 0}, 1.5f).SetLoops(-1, LoopType::Restart).SetEase(Ease::InOutSine);
        Tweens::Value(0, 1, 0.7f, [](float v) { sink += v; }).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
    }
    Templates::Register("BenchCoin", [](Transform* parent) -> GameObject& {
        auto& go = GameObject::Create("BenchCoin", parent);
        go.AddComponent<Item>();
        // The child makes each pooled item a two-level hierarchy.
        GameObject::Create("model", &go.transform());
        return go;
    });
}

void BM_SteadyStateAllocations(benchmark::State& state) {
    auto& app = Fresh();
    Tweens::KillAll();
    BuildSteadyScene();
    Pool& pool = Pools::Get("BenchPool");
    auto& road = GameObject::Create("road");
    pool.Prewarm("BenchCoin", 40);
    std::vector<GameObject*> live;
    // Five items at most are live at once, so push_back never grows this vector while allocations
    // are counted.
    live.reserve(40);
    auto frame = [&] {
        // each frame a few items are laid and a few taken back, as the road does
        for (int k = 0; k < 5; ++k) live.push_back(&pool.Spawn("BenchCoin", &road.transform()));
        app.Frame(kDt);
        for (int k = 0; k < 5; ++k) {
            pool.Despawn(*live.back());
            live.pop_back();
        }
    };
    // These 4 simulated seconds span two passes of the 2-second move and many quarter-second
    // blinks.
    for (int i = 0; i < 240; ++i) frame();  // warm: every list at its working size
    long long frames = 0;
    bench::g_allocs = 0;
    bench::g_counting = true;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    // Counting ends before the counters are filled in, since adding entries to that map can itself
    // allocate.
    bench::g_counting = false;
    state.counters["allocs_per_frame"] = static_cast<double>(bench::g_allocs.load()) / static_cast<double>(frames);
    state.counters["routines"] = static_cast<double>(app.activeScene()->routines().count());
    state.counters["tweens"] = Tweens::activeCount();
    Tweens::KillAll();
    Pools::Clear();
    // The next case registers the same name with a different builder, so this one must not stay
    // behind.
    Templates::Unregister("BenchCoin");
    app.Shutdown();
}
BENCHMARK(BM_SteadyStateAllocations);

void BM_PoolSpawnDespawnWarm(benchmark::State& state) {
    Fresh();
    Templates::Register("BenchCoin", [](Transform* parent) -> GameObject& {
        auto& go = GameObject::Create("BenchCoin", parent);
        go.AddComponent<Item>();
        return go;
    });
    Pool& pool = Pools::Get("BenchPool2");
    auto& road = GameObject::Create("road");
    pool.Prewarm("BenchCoin", 1);
    // One round trip before counting lets the lists involved grow; a single prewarmed item is
    // enough because only one is ever out.
    pool.Despawn(pool.Spawn("BenchCoin", &road.transform()));
    long long n = 0;
    bench::g_allocs = 0;
    bench::g_counting = true;
    for (auto _ : state) {
        GameObject& g = pool.Spawn("BenchCoin", &road.transform());
        pool.Despawn(g);
        ++n;
    }
    bench::g_counting = false;
    // Each counted round is a spawn and its despawn, so the figure covers both.
    state.counters["allocs_per_spawn"] = static_cast<double>(bench::g_allocs.load()) / static_cast<double>(n);
    Pools::Clear();
    Templates::Unregister("BenchCoin");
    Application::Get().Shutdown();
}
BENCHMARK(BM_PoolSpawnDespawnWarm);

} // namespace

BENCHMARK_MAIN();
