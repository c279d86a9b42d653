// The character window of "UIScene": its steady frame headless (window open, the five
// carousel figures posed every frame) with heap allocations per frame, opening it from
// the town (the button's work and the first frame), dressing a figure (SetSuit), a turn
// of the carousel, the first drawing of a character icon from the figure, and the
// windowed frame with the window open at 405 x 720.
//
//   cmake --build build --target bench_characters && build/bench_characters
//   xvfb-run -a -s "-screen 0 1200x1600x24" build/bench_characters   (adds the windowed frame)
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/town_fixture.h"
#include "characters/character_portrait.h"
#include "characters/choose_charcter_controller.h"
#include "characters/role_pre_and_next.h"
#include "characters/suit_change.h"
#include "platform/app/application.h"
#include "platform/app/screen.h"
#include "platform/content/paths.h"
#include "platform/core/log.h"
#include "platform/render/sdl_host.h"
#include "platform/services/advertising_sdk.h"
#include "platform/services/android_side.h"
#include "platform/services/scripted_services.h"
#include "presentation/game_scenes.h"
#include "profile/new_player_data.h"
#include "town/slg_controller.h"

using bench::g_allocs;
using bench::g_counting;

namespace {

constexpr float kDt = 1.f / 60.f;


engine::Application& LoadTown() {
    return bench::LoadTown("characters", nullptr, [](tavrin::NewPlayerData& p) {
        p.SetGuideState(5);  // past the town guide
        p.SetBuildLevelStr("4;4;4;3;2;1;0;0;0;0;0;0");
        p.SetMat_BroleNum(30);
    });
}

// The town with the character window open and settled.
engine::Application& OpenWindow() {
    auto& app = LoadTown();
    if (auto* t = tavrin::SLGController::Instance) t->Button_OpenChangeCharacterWindow();
    app.RunFrames(300, kDt);
    return app;
}

void Finish(engine::Application& app) {
    app.Shutdown();
    tavrin::NewPlayerData::ResetInstance();
}

void BM_CharacterWindowFrame(benchmark::State& state) {
    auto& app = OpenWindow();
    auto* w = tavrin::ChooseCharcterController::Instance;
    if (!w || !w->shown()) {
        state.SkipWithError("the character window did not open");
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
BENCHMARK(BM_CharacterWindowFrame)->Unit(benchmark::kMicrosecond);

// The town's character button: the window's redraw, the carousel dressed, and its first frame.
void BM_OpenCharacterWindow(benchmark::State& state) {
    auto& app = LoadTown();
    auto* t = tavrin::SLGController::Instance;
    auto* w = tavrin::ChooseCharcterController::Instance;
    for (auto _ : state) {
        state.PauseTiming();
        w->Button_CloseChangeCharacterWindow();
        app.RunFrames(5, kDt);
        state.ResumeTiming();
        t->Button_OpenChangeCharacterWindow();
        app.Frame(kDt);
    }
    Finish(app);
}
BENCHMARK(BM_OpenCharacterWindow)->Unit(benchmark::kMicrosecond);

// Dressing one shown figure (the carousel's centre) as the next character, all 13 in turn.
void BM_SetSuit(benchmark::State& state) {
    auto& app = OpenWindow();
    auto* suit = tavrin::RolePreAndNext::instance->transform().GetChild(2).gameObject().GetComponent<tavrin::SuitChange>();
    int id = 1001;
    g_allocs = 0;
    long long n = 0;
    for (auto _ : state) {
        suit->SetSuit(id);
        id = id == 1013 ? 1001 : id + 1;
        ++n;
    }
    state.counters["allocs/dress"] = static_cast<double>(g_allocs) / static_cast<double>(n);
    Finish(app);
}
BENCHMARK(BM_SetSuit)->Unit(benchmark::kMicrosecond);

// One browse: the redraw, three figures dressed on the carousel's way round, 60 frames of turn.
void BM_BrowseOnce(benchmark::State& state) {
    auto& app = OpenWindow();
    auto* w = tavrin::ChooseCharcterController::Instance;
    for (auto _ : state) {
        w->Button_ShowNextCharacter();
        app.RunFrames(61, kDt);
    }
    Finish(app);
}
BENCHMARK(BM_BrowseOnce)->Unit(benchmark::kMillisecond);

// The first request of a character's icon: the figure built off-screen, dressed and drawn.
void BM_PaintIcon(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    int id = 1001;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tavrin::PaintCharacterPortrait(id, tavrin::PortraitKind::Icon, "icon"));
        id = id == 1013 ? 1001 : id + 1;
    }
}
BENCHMARK(BM_PaintIcon)->Unit(benchmark::kMillisecond);

void BM_CharacterWindowWindowed(benchmark::State& state) {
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
    if (auto* t = tavrin::SLGController::Instance) t->Button_OpenChangeCharacterWindow();
    for (int i = 0; i < 90; ++i) {
        host->PumpEvents();
        app.Frame(kDt);
        host->Present();
    }
    for (auto _ : state) {
        host->PumpEvents();
        app.Frame(kDt);
        host->Present();
    }
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["width"] = engine::Screen::width;
    state.counters["height"] = engine::Screen::height;
    Finish(app);
    host.reset();
}
BENCHMARK(BM_CharacterWindowWindowed)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
