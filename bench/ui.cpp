// Cost of a steady interface frame: a run HUD of about 30 widgets (panels, icons,
// five power-up fill bars, buttons, labels). Global operator new is replaced to
// count allocations inside the measured frames.
//   build/bench_ui
// Counters: allocs/frame (aim 0 when nothing changes), quads/frame, text renders
// and text cache hits per frame.
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/app/application.h"
#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/draw2d.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font_library.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_system.h"

#include "bench/alloc_counter.h"

using bench::g_allocs;
using bench::g_counting;

using namespace engine;
using namespace engine::ui;

namespace {

struct Hud {
    Text* score = nullptr;
    Text* coins = nullptr;
    Image* bars[5] = {};
    int widgets = 0;
};

Hud BuildHud() {
    Hud h;
    GameObject& canvas = CreateCanvas("HUD");
    Transform* root = &canvas.transform();
    auto count = [&](auto& x) -> auto& { ++h.widgets; return x; };
    // top bar: coin and score panels with icons and numbers
    Image& coinPanel = count(CreateImage("CoinPanel", root, "UI/PanelDark", {{260, 80}, {20, -20}, {0, 1}}));
    count(CreateImage("CoinIcon", &coinPanel.transform(), "Icon/Coin", {{64, 64}, {40, 0}, {0, 0.5f}}));
    h.coins = &count(CreateText("CoinNum", &coinPanel.transform(), "0", 40, {{160, 70}, {-10, 0}, {1, 0.5f}},
                                TextAnchor::MiddleRight));
    Image& scorePanel = count(CreateImage("ScorePanel", root, "UI/PanelDark", {{300, 80}, {-20, -20}, {1, 1}}));
    count(CreateImage("ScoreIcon", &scorePanel.transform(), "Icon/Star", {{64, 64}, {40, 0}, {0, 0.5f}}));
    h.score = &count(CreateText("ScoreNum", &scorePanel.transform(), "0", 40, {{200, 70}, {-10, 0}, {1, 0.5f}},
                                TextAnchor::MiddleRight));
    Image& factor = count(CreateImage("Factor", root, "UI/ButtonYellow", {{120, 60}, {-20, -110}, {1, 1}}));
    count(CreateText("FactorNum", &factor.transform(), "x7", 36, {{110, 56}}));
    count(CreateButton("Pause", root, "Icon/Pause", {{90, 90}, {20, -120}, {0, 1}}));
    // power-up row: icon, bar track, radial fill
    const char* icons[5] = {"Icon/Shield", "Icon/Magnet", "Icon/Plane", "Icon/DoubleCoin", "Icon/DoubleScore"};
    for (int i = 0; i < 5; ++i) {
        Image& icon = count(CreateImage("Prop", root, icons[i], {{110, 110}, {30 + 140.f * i, 200}, {0, 0}}));
        Image& track = count(CreateImage("Track", &icon.transform(), "UI/Bar", {{110, 24}, {0, -70}}));
        Image& fill = count(CreateImage("Fill", &track.transform(), "UI/White", {{110, 24}}, Color(1, 0.8f, 0.2f)));
        fill.type = Image::Type::Filled;
        fill.fillMethod = i % 2 ? Image::FillMethod::Radial360 : Image::FillMethod::Horizontal;
        h.bars[i] = &fill;
    }
    // treasure box strip and mission time
    for (int i = 0; i < 4; ++i) count(CreateImage("Box", root, "Box/Coin", {{80, 80}, {-300 + 90.f * i, -240}, {1, 1}}));
    count(CreateText("DailyTime", root, "Mission 12:30", 30, {{400, 50}, {0, 40}, {0.5f, 0}}));
    count(CreateText("Hint", root, "<color=#ffcc00>Swipe</color> to dodge!", 30, {{500, 50}, {0, 90}, {0.5f, 0}}));
    return h;
}

class UiBench : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override {
        Log::SetLevel(LogLevel::Error);
        auto& app = Application::Get();
        app.Shutdown();
        app.headless = true;
        app.ResetScene("Bench");
        Screen::width = 405;
        Screen::height = 720;
        hud = BuildHud();
        for (int i = 0; i < 5; ++i) app.Frame(1.f / 60.f);  // warm every cache and list
    }
    void TearDown(benchmark::State&) override { Application::Get().Shutdown(); }
    Hud hud;
};

void Report(benchmark::State& state, long allocs, long renders, long hits, const Hud& h) {
    double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = allocs / frames;
    state.counters["text renders/frame"] = renders / frames;
    state.counters["text cache hits/frame"] = hits / frames;
    state.counters["quads/frame"] = static_cast<double>(UiSystem::lastQuadCount());
    state.counters["widgets"] = h.widgets;
}

BENCHMARK_F(UiBench, SteadyFrame)(benchmark::State& state) {
    auto& app = Application::Get();
    long r0 = FontLibrary::Get().renders(), h0 = Text::cacheHits();
    g_allocs = 0;
    g_counting = true;
    for (auto _ : state) {
        app.Frame(1.f / 60.f);
        benchmark::DoNotOptimize(Draw2D::list().data());
    }
    g_counting = false;
    Report(state, g_allocs.load(), FontLibrary::Get().renders() - r0, Text::cacheHits() - h0, hud);
}

// The interface's own share of a frame: pointer routing and drawing, nothing else.
BENCHMARK_F(UiBench, InterfaceStepsOnly)(benchmark::State& state) {
    long r0 = FontLibrary::Get().renders(), h0 = Text::cacheHits();
    g_allocs = 0;
    g_counting = true;
    for (auto _ : state) {
        Draw2D::Clear();
        EventSystem::current().Update();
        UiSystem::Build(Draw2D::list());
    }
    g_counting = false;
    Report(state, g_allocs.load(), FontLibrary::Get().renders() - r0, Text::cacheHits() - h0, hud);
}

// Fill bars move every frame (no allocation), the score text changes every frame.
BENCHMARK_F(UiBench, ChangingScoreFrame)(benchmark::State& state) {
    auto& app = Application::Get();
    long r0 = FontLibrary::Get().renders(), h0 = Text::cacheHits();
    int n = 0;
    std::string buf;
    buf.reserve(32);
    g_allocs = 0;
    g_counting = true;
    for (auto _ : state) {
        ++n;
        for (int i = 0; i < 5; ++i) hud.bars[i]->fillAmount = static_cast<float>((n + i * 7) % 100) / 100.f;
        hud.score->text.assign(std::to_string(n));  // small strings stay in place
        app.Frame(1.f / 60.f);
    }
    g_counting = false;
    Report(state, g_allocs.load(), FontLibrary::Get().renders() - r0, Text::cacheHits() - h0, hud);
}

// Only the number changes every tenth frame, as coins do in a run.
BENCHMARK_F(UiBench, CoinEveryTenthFrame)(benchmark::State& state) {
    auto& app = Application::Get();
    long r0 = FontLibrary::Get().renders(), h0 = Text::cacheHits();
    int n = 0;
    g_allocs = 0;
    g_counting = true;
    for (auto _ : state) {
        if (++n % 10 == 0) hud.coins->text.assign(std::to_string(n / 10));
        app.Frame(1.f / 60.f);
    }
    g_counting = false;
    Report(state, g_allocs.load(), FontLibrary::Get().renders() - r0, Text::cacheHits() - h0, hud);
}

} // namespace

BENCHMARK_MAIN();
