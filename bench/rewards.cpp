// The reward windows inside the whole main scene, headless: the box window's and the
// mission window's steady frames (clock still) with heap allocations per frame, the
// same with the clock running (a countdown text changes once a second), the daily
// refresh at launch, and the worst frame while the web time service answers slowly,
// fails or resets every connection (served on loopback; a retry every 5 s of game time).
//
//   cmake --build build --target bench_rewards && build/bench_rewards
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/town_fixture.h"
#include "foundation/date_time.h"
#include "platform/app/application.h"
#include "platform/content/paths.h"
#include "platform/content/prefs.h"
#include "platform/core/log.h"
#include "platform/services/advertising_sdk.h"
#include "platform/services/android_side.h"
#include "platform/services/scripted_services.h"
#include "presentation/game_scenes.h"
#include "profile/new_player_data.h"
#include "rewards/box_script.h"
#include "rewards/daily_mission_manager.h"
#include "rewards/daily_mission_ui.h"
#include "rewards/tb_window_controller.h"
#include "rewards/time_server.h"
#include "tests/support/loopback_server.h"
#include "town/slg_controller.h"

using bench::g_allocs;
using bench::g_counting;

namespace {

constexpr float kDt = 1.f / 60.f;
const tavrin::DateTime kNoon = tavrin::DateTime::FromCivil(2024, 3, 5, 12);


// The town of a player past the tutorial, with a big box waiting in the first slot.
engine::Application& LoadTown(const std::string& timeHost = "") {
    return bench::LoadTown(
        "rewards",
        [] {
            engine::Prefs::Reload();
            tavrin::DailyMissionManager::Destroy();
            tavrin::BoxScript::ResetStatic();
            tavrin::DateTime::SetNowOverride(kNoon);
        },
        [&](tavrin::NewPlayerData& p) {
            p.SetGuideState(6);
            p.SetText("LoginDate", "");
            p.SetLoginDay(0);
            p.SetHangonTBList({{tavrin::TBType::BigTB, "2024-03-05 11:50:00"}, {tavrin::TBType::BigTB, ""}});
            tavrin::TimeServer::configPath = tavrin::TimeServer::AddressOf(timeHost);
        });
}

void Finish(engine::Application& app) {
    app.Shutdown();
    tavrin::DateTime::SetNowOverride(std::nullopt);
    tavrin::TimeServer::configPath.clear();
    tavrin::NewPlayerData::ResetInstance();
}

// Frames of the shown window; `tick` moves the clock by each frame.
void Frames(benchmark::State& state, engine::Application& app, bool tick) {
    for (int i = 0; i < 30; ++i) app.Frame(kDt);  // warm
    tavrin::DateTime now = kNoon;
    long long frames = 0;
    g_allocs = 0;
    g_counting = true;
    for (auto _ : state) {
        if (tick) {
            now = now + std::chrono::microseconds(16667);
            tavrin::DateTime::SetNowOverride(now);
        }
        app.Frame(kDt);
        ++frames;
    }
    g_counting = false;
    state.counters["allocs/frame"] = static_cast<double>(g_allocs) / static_cast<double>(frames);
}

void BM_BoxWindowFrame(benchmark::State& state) {
    auto& app = LoadTown();
    auto* w = tavrin::TBWindowController::Instance;
    if (!w || !tavrin::SLGController::Instance) {
        state.SkipWithError("no box window in the town");
        return;
    }
    tavrin::SLGController::Instance->Button_OpenTBWindow();
    app.Frame(kDt);
    if (!w->shown() || !w->isHanging()) {
        state.SkipWithError("the window does not show a waiting box");
        return;
    }
    Frames(state, app, state.range(0) != 0);
    Finish(app);
}
BENCHMARK(BM_BoxWindowFrame)->Arg(0)->Arg(1)->ArgName("clockRuns")->Unit(benchmark::kMicrosecond);

void BM_DailyMissionWindowFrame(benchmark::State& state) {
    auto& app = LoadTown();
    auto* d = tavrin::DailyMissionUI::Instance;
    if (!d || !tavrin::SLGController::Instance) {
        state.SkipWithError("no mission window in the town");
        return;
    }
    tavrin::SLGController::Instance->Button_OpenDailyTask();
    app.Frame(kDt);
    if (!d->shown()) {
        state.SkipWithError("the mission window does not show");
        return;
    }
    Frames(state, app, state.range(0) != 0);
    Finish(app);
}
BENCHMARK(BM_DailyMissionWindowFrame)->Arg(0)->Arg(1)->ArgName("clockRuns")->Unit(benchmark::kMicrosecond);

// The manager's start at launch: counters, star lists and the daily refresh, on a new
// day (a draw and a save) and on the same day.
void BM_DailyRefreshAtLaunch(benchmark::State& state) {
    auto& app = LoadTown();
    const bool newDay = state.range(0) != 0;
    int day = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tavrin::DailyMissionManager::Destroy();
        if (newDay) tavrin::DateTime::SetNowOverride(kNoon + std::chrono::hours(24 * ++day));
        state.ResumeTiming();
        tavrin::DailyMissionManager::Create();
    }
    Finish(app);
}
BENCHMARK(BM_DailyRefreshAtLaunch)->Arg(1)->Arg(0)->ArgName("newDay")->Unit(benchmark::kMicrosecond);

// A time service on loopback that fails, answers slowly (3 s, then junk: retried), or
// resets every connection.
struct LoopbackTimeService {
    explicit LoopbackTimeService(const std::string& mode) {
        if (mode == "reset") {
            reset = std::make_unique<tavrin::testing::ResetServer>();
            return;
        }
        http = std::make_unique<tavrin::testing::LoopbackServer>(std::map<std::string, tavrin::testing::LoopbackServer::Handler>{
            {"/rest/api3.do", [this, mode](const httplib::Request&, httplib::Response& r) {
                 if (mode == "error") {
                     r.status = 500;
                     return;
                 }
                 http->Hold(std::chrono::seconds(3));
                 r.set_content("{\"data\":{\"t\":\"junk\"}}", "application/json");
             }}});
    }
    std::string host() const { return reset ? reset->host() : http->host(); }
    std::unique_ptr<tavrin::testing::LoopbackServer> http;
    std::unique_ptr<tavrin::testing::ResetServer> reset;
};

// Each iteration is one frame of the town with the box window open while the service
// misbehaves; the game clock runs, so attempts come every 5 s of frames.
void BM_FrameWhileTimeServiceMisbehaves(benchmark::State& state, const char* mode) {
    std::unique_ptr<LoopbackTimeService> service;
    if (std::string(mode) != "none") service = std::make_unique<LoopbackTimeService>(mode);
    auto& app = LoadTown(service ? service->host() : "");
    if (tavrin::SLGController::Instance) tavrin::SLGController::Instance->Button_OpenTBWindow();
    double worst = 0, sum = 0;
    long long frames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        app.Frame(kDt);
        double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        worst = std::max(worst, us);
        sum += us;
        ++frames;
        // a little real time between frames, so slow answers and resets land mid-run
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    auto* ts = tavrin::TimeServer::instance();
    state.counters["worst frame us"] = worst;
    state.counters["mean frame us"] = frames ? sum / static_cast<double>(frames) : 0;
    state.counters["attempts"] = ts ? ts->attempts() : -1;
    state.counters["isSync"] = ts && ts->isSync() ? 1 : 0;
    Finish(app);
}
BENCHMARK_CAPTURE(BM_FrameWhileTimeServiceMisbehaves, noService, "none")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameWhileTimeServiceMisbehaves, slow, "slow")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameWhileTimeServiceMisbehaves, error, "error")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameWhileTimeServiceMisbehaves, reset, "reset")->Iterations(3000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
