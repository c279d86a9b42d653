// Start-up cost of the town map (painting its pictures, building its objects)
// and its steady frame, headless, with heap allocations per frame.
//
//   cmake --build build --target bench_town_map && build/bench_town_map
//
// With a display (xvfb-run -a -s "-screen 0 1200x1600x24" build/bench_town_map)
// BM_TownMapWindowedFrame also draws the map at 405 x 720 through the town camera.
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/sdl_host.h"
#include "platform/render/sprite_renderer.h"
#include "town/town_art.h"
#include "town/town_map.h"
#include "town/town_map_layout.h"

using namespace engine;
using namespace tavrin;

namespace {

constexpr float kDt = 1.f / 60.f;

Application& Fresh() {
    Log::SetLevel(LogLevel::Off);
    auto& app = Application::Get();
    app.Shutdown();
    app.headless = true;
    app.ResetScene("bench");
    return app;
}

// a town in progress: mixed levels, a locked group, the hint, the score star and the effect running
TownMapObjects MixedTown(Application& app) {
    auto& camGo = app.activeScene()->CreateObject("TownCamera");
    auto& cam = camGo.AddComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = TownMapLayout::Get().startOrthoSize;
    camGo.transform().set_position({TownMapLayout::Get().startCamera, -10});
    TownMapObjects map = BuildTownMap(*app.activeScene(), nullptr);
    for (int b = 0; b < 12; ++b)
        for (int lv = 0; lv < 5; ++lv) map.buildings[b].looks[lv]->SetActive(lv == (b < 9 ? (b * 7) % 5 : 0));
    for (int b = 9; b < 12; ++b) map.buildings[b].lockBadge->SetActive(true);
    map.buildings[4].hintBadge->SetActive(true);
    map.levelupEffect->SetActive(true);
    return map;
}

void BM_TownArtPaint(benchmark::State& state) {
    for (auto _ : state) {
        auto art = TownArt::Paint(TownMapLayout::Get());
        benchmark::DoNotOptimize(art.get());
    }
}
BENCHMARK(BM_TownArtPaint)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BuildTownMap(benchmark::State& state) {
    TownArt::Get();  // painted once per process; this is the scene part
    auto& app = Fresh();
    for (auto _ : state) {
        state.PauseTiming();
        app.ResetScene("bench");
        state.ResumeTiming();
        auto map = BuildTownMap(*app.activeScene(), nullptr);
        benchmark::DoNotOptimize(map.mapRoot);
    }
    state.counters["objects"] = static_cast<double>(app.activeScene()->objectCount());
}
BENCHMARK(BM_BuildTownMap)->Unit(benchmark::kMillisecond);

void BM_TownMapFrame(benchmark::State& state) {
    auto& app = Fresh();
    MixedTown(app);
    app.RunFrames(120, kDt);  // settle: first evaluations, starts
    long before = bench::g_allocs.load();
    long frames = 0;
    for (auto _ : state) {
        app.Frame(kDt);
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::g_allocs.load() - before) / static_cast<double>(frames);
    state.counters["sprites"] = static_cast<double>(SpriteRenderer::all().size());
}
BENCHMARK(BM_TownMapFrame)->Unit(benchmark::kMicrosecond);

void BM_TownMapWindowedFrame(benchmark::State& state) {
    std::unique_ptr<SdlHost> host;
    try {
        SdlHostOptions o;
        o.vsync = false;
        host = std::make_unique<SdlHost>(o);
    } catch (const DisplayUnavailable&) {
        state.SkipWithError("no display");
        return;
    }
    auto& app = Application::Get();
    Log::SetLevel(LogLevel::Off);
    app.headless = false;
    app.ResetScene("bench");
    MixedTown(app);
    for (int i = 0; i < 60; ++i) {
        host->PumpEvents();
        app.Frame(kDt);
        host->Present();
    }
    long before = bench::g_allocs.load();
    long frames = 0;
    for (auto _ : state) {
        host->PumpEvents();
        app.Frame(kDt);
        host->Present();
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] = static_cast<double>(bench::g_allocs.load() - before) / static_cast<double>(frames);
    app.Shutdown();
}
BENCHMARK(BM_TownMapWindowedFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
