// A headless run frame of the hero on the straight road: cost per frame and heap
// allocations per frame once warm, and the same frame with cold caches.
//
//   cmake --build build --target bench_runner && build/bench_runner
//
// Allocations are counted by the shared counter of bench/alloc_counter.h.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/time/time.h"
#include "platform/tween/tweens.h"
#include "runner/game_data.h"
#include "runner/player_controller.h"
#include "runner/run_links.h"
#include "runner/run_world.h"

#include "bench/alloc_counter.h"

using bench::g_allocs;
using bench::g_counting;

namespace {

constexpr float kDt = 1.f / 60.f;

void Setup() {
    auto& app = engine::Application::Get();
    app.Shutdown();
    engine::Log::SetLevel(engine::LogLevel::Off);
    engine::Random::Seed(7);
    tavrin::RunLinks::Reset();
    app.ResetScene("Run");
    tavrin::RunWorld::Build(*app.activeScene());
    // the in-run display listens to score and distance, which change every frame
    auto* gd = tavrin::GameData::Instance();
    gd->ScoreEvent.Add([](float v) { benchmark::DoNotOptimize(v); });
    gd->DistanceEvent.Add([](float v) { benchmark::DoNotOptimize(v); });
    // opening move, then long enough for the road to have laid and dropped pieces
    app.RunFrames(60 * 30, kDt);
}

void BM_RunFrame(benchmark::State& state) {
    Setup();
    auto& app = engine::Application::Get();
    long long frames = 0;
    g_allocs = 0;
    g_counting = true;
    for (auto _ : state) {
        app.Frame(kDt);
        ++frames;
    }
    g_counting = false;
    auto* pc = tavrin::PlayerController::Instance;
    state.counters["allocs/frame"] = static_cast<double>(g_allocs) / static_cast<double>(frames);
    state.counters["distance"] = tavrin::GameData::Instance()->m_RunDistance;
    state.counters["speed"] = pc ? pc->runSpeed : 0;
    app.Shutdown();
}
BENCHMARK(BM_RunFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the caches gone cold before it, as after a paced game's 16 ms
// sleep while other programs ran on the core: between frames (outside the timing) it
// writes through range(0) MB. 0 is the warm frame with the same pauses; at 32 MB the
// back-to-back frame costs about what a paced one does.
void BM_RunFrameColdCaches(benchmark::State& state) {
    Setup();
    auto& app = engine::Application::Get();
    std::vector<unsigned char> junk(static_cast<size_t>(state.range(0)) << 20, 1);
    unsigned sink = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < junk.size(); i += 64) sink += ++junk[i];
        state.ResumeTiming();
        app.Frame(kDt);
    }
    benchmark::DoNotOptimize(sink);
    app.Shutdown();
}
BENCHMARK(BM_RunFrameColdCaches)->Arg(0)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
