// A steady-state headless frame of a full run: the track laying five pieces with
// their scenery and items, coins and traffic, the autoplayer playing. Cost and heap
// allocations per frame once the pools are warm, and simulated seconds per wall
// second over a ten-minute run.
//
//   cmake --build build --target bench_track && build/bench_track
#include <chrono>

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "platform/app/application.h"
#include "platform/content/pool.h"
#include "platform/content/pools.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "runner/game_data.h"
#include "runner/player_controller.h"
#include "runner/run_links.h"
#include "runner/run_world.h"
#include "track/auto_player.h"
#include "track/items_create_manager.h"
#include "track/road_creater_manager.h"
#include "track/track_links.h"
#include "track/track_world.h"

namespace {

constexpr float kDt = 1.f / 60.f;

struct Run {
    tavrin::RunWorld world;
    tavrin::TrackWorld track;
    int deaths = 0;

    Run() {
        auto& app = engine::Application::Get();
        app.Shutdown();
        engine::Log::SetLevel(engine::LogLevel::Off);
        engine::Random::Seed(7);
        engine::Pools::Clear();
        tavrin::RunLinks::Reset();
        tavrin::TrackLinks::Reset();
        app.ResetScene("Run");
        tavrin::TrackWorld::InstallLinks();
        tavrin::RunWorldOptions o;
        o.testRoadIfNoTrack = false;
        world = tavrin::RunWorld::Build(*app.activeScene(), o);
        track = tavrin::TrackWorld::Build(world.root->transform(), true);
        tavrin::TrackWorld::AddBot(track);
    }
    // One frame; a crash is revived at once (there is no revive panel here).
    void Frame() {
        auto& app = engine::Application::Get();
        app.Frame(kDt);
        auto* pc = tavrin::PlayerController::Instance;
        if (pc && pc->playerState == tavrin::PlayerState_Dead) {
            ++deaths;
            bench::g_counting = false;
            app.RunFrames(100, kDt);
            pc->PlayerRevive();
            app.RunFrames(130, kDt);
            pc->StartRun();
            bench::g_counting = true;
        }
    }
};

void BM_TrackRunFrame(benchmark::State& state) {
    bench::g_counting = false;
    Run run;
    // opening, then two minutes so every pool has met every kind of group
    for (int i = 0; i < 60 * 120; ++i) run.Frame();
    long frames = 0;
    bench::g_allocs = 0;
    bench::g_counting = true;
    for (auto _ : state) {
        run.Frame();
        ++frames;
    }
    bench::g_counting = false;
    state.counters["allocs/frame"] = static_cast<double>(bench::g_allocs.load()) / static_cast<double>(frames);
    state.counters["pieces"] = static_cast<double>(run.track.road->RoadList.size());
    state.counters["items"] = static_cast<double>(run.track.items->RoadItemsList.size());
    state.counters["distance"] = tavrin::GameData::Instance()->m_RunDistance;
    state.counters["deaths"] = run.deaths;
    engine::Application::Get().Shutdown();
}
BENCHMARK(BM_TrackRunFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_TenMinuteRun(benchmark::State& state) {
    for (auto _ : state) {
        bench::g_counting = false;
        Run run;
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 60 * 600; ++i) run.Frame();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.counters["sim_s/wall_s"] = 600.0 / wall;
        state.counters["distance"] = tavrin::GameData::Instance()->m_RunDistance;
        state.counters["deaths"] = run.deaths;
        state.counters["pool_instances"] =
            static_cast<double>(engine::Pools::Get("GameItemPool").spawnedCount() +
                                engine::Pools::Get("GameItemPool").despawnedCount());
        engine::Application::Get().Shutdown();
    }
}
BENCHMARK(BM_TenMinuteRun)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
