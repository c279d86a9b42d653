// The whole town screen of "UIScene": its steady frame headless (camera idle, twelve
// buildings at mixed levels, the best-score panel evaluating the build hint every
// frame) with heap allocations per frame, entering the town from a run (BackToUIScene
// up to the first frame that answers the player), and the windowed frame at 405 x 720.
//
//   cmake --build build --target bench_town && build/bench_town
//   xvfb-run -a -s "-screen 0 1200x1600x24" build/bench_town     (adds the windowed frame)
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "platform/app/application.h"
#include "platform/app/screen.h"
#include "platform/content/paths.h"
#include "platform/core/log.h"
#include "platform/render/sdl_host.h"
#include "platform/services/advertising_sdk.h"
#include "platform/services/android_side.h"
#include "platform/services/scripted_services.h"
#include "presentation/game_scenes.h"
#include "presentation/ui_scene.h"
#include "profile/new_player_data.h"
#include "runflow/tavrin_scene_manager.h"
#include "town/road_manager.h"
#include "town/slg_controller.h"

using bench::g_allocs;
using bench::g_counting;

namespace {

constexpr float kDt = 1.f / 60.f;

std::filesystem::path DataDir() {
    static std::filesystem::path d = [] {
        auto p = std::filesystem::temp_directory_path() / ("tavrin-bench-town-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return d;
}

// A town in progress, shown and settled.
engine::Application& LoadTown() {
    engine::Log::SetLevel(engine::LogLevel::Off);
    auto& app = engine::Application::Get();
    app.Shutdown();
    engine::Paths::SetPersistentDataOverride(DataDir().string() + "/");
    tavrin::NewPlayerData::ResetInstance();
    auto& p = tavrin::NewPlayerData::Instance();
    p.SetGuideState(4);
    p.SetBuildLevelStr("4;4;4;3;2;1;0;0;0;0;0;0");
    p.SetCoinNum(900);
    p.SetJewelNum(4);
    engine::AdvertisingSdk::Set(std::make_unique<engine::ScriptedAdvertisingSdk>());
    engine::AndroidSide::Set(std::make_unique<engine::ScriptedAndroidSide>());
    tavrin::GameSceneOptions o;
    o.ui.prewarmPools = false;
    tavrin::RegisterGameScenes(o);
    app.LoadScene("UIScene");
    app.RunFrames(180, kDt);  // the auto-open wait, the music, the map's life all started
    return app;
}

void Finish(engine::Application& app) {
    app.Shutdown();
    tavrin::NewPlayerData::ResetInstance();
}

void BM_TownFrame(benchmark::State& state) {
    auto& app = LoadTown();
    if (!tavrin::SLGController::Instance) {
        state.SkipWithError("the town did not show");
        return;
    }
    long long frames = 0;
    g_allocs = 0;
    g_counting = true;
    for (auto _ : state) {
        app.Frame(kDt);
        ++frames;
    }
    g_counting = false;
    state.counters["allocs/frame"] = static_cast<double>(g_allocs) / static_cast<double>(frames);
    Finish(app);
}
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMicrosecond);

// The same frame with 20 cars driving: turns, queues and cars leaving at the map's
// edge and entering again all happen inside the measured frames.
void BM_TownFrame20Cars(benchmark::State& state) {
    auto& app = LoadTown();
    auto* road = tavrin::RoadManager::instance;
    if (!tavrin::SLGController::Instance || !road) {
        state.SkipWithError("the town or its streets did not show");
        return;
    }
    while (road->drivingCount() < 20) road->GenerateNewCar();
    app.RunFrames(60, kDt);
    long long frames = 0;
    g_allocs = 0;
    g_counting = true;
    for (auto _ : state) {
        app.Frame(kDt);
        ++frames;
    }
    g_counting = false;
    state.counters["allocs/frame"] = static_cast<double>(g_allocs) / static_cast<double>(frames);
    state.counters["cars"] = road->drivingCount();
    Finish(app);
}
BENCHMARK(BM_TownFrame20Cars)->Unit(benchmark::kMicrosecond);

void BM_EnterTownFromRun(benchmark::State& state) {
    auto& app = LoadTown();
    auto* sm = tavrin::TavrinSceneManager::Instance;
    for (auto _ : state) {
        state.PauseTiming();
        sm->GotoRunScene();
        app.RunFrames(30, kDt);
        state.ResumeTiming();
        // leaving the run: the clean-up, the town shown, its first frame
        sm->BackToUIScene();
        app.Frame(kDt);
    }
    Finish(app);
}
BENCHMARK(BM_EnterTownFromRun)->Unit(benchmark::kMillisecond);

void BM_TownFrameWindowed(benchmark::State& state) {
    std::unique_ptr<engine::SdlHost> host;
    try {
        engine::SdlHostOptions o;
        o.vsync = false;
        o.width = 405;
        o.height = 720;
        host = std::make_unique<engine::SdlHost>(o);
    } catch (const std::exception& e) {
        state.SkipWithError((std::string("no display: ") + e.what()).c_str());
        return;
    }
    auto& app = LoadTown();
    app.headless = false;
    for (int i = 0; i < 30; ++i) {
        host->PumpEvents();
        app.Frame(kDt);
        host->Present();
    }
    long long frames = 0;
    for (auto _ : state) {
        host->PumpEvents();
        app.Frame(kDt);
        host->Present();
        ++frames;
    }
    (void)frames;
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["width"] = engine::Screen::width;
    state.counters["height"] = engine::Screen::height;
    Finish(app);
    host.reset();
}
BENCHMARK(BM_TownFrameWindowed)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
