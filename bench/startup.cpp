// Start-up time: from process start to the first frame of "Splash", and to the
// first interactive frame of "UIScene" less the frames the loading bar spends
// after the load itself is done (its one-percent-per-frame minimum).
//
//   cmake --build build --target bench_startup && build/bench_startup
//   xvfb-run -a -s "-screen 0 1200x1600x24" build/bench_startup     (the window case)
//
// Each iteration starts a fresh process of this program (a cold start, with a
// fresh data folder: a new player, so "UIScene" opens in the tutorial run); the
// child reports its milestones through a pipe and the parent times their arrival.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/app/application.h"
#include "platform/content/paths.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/sdl_host.h"
#include "platform/time/time.h"
#include "presentation/loading_ui.h"
#include "presentation/scene_load_operation.h"
#include "presentation/game_scenes.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// ---- the child: start the game and report milestones ----
int Child(bool window, const char* dataDir) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    engine::Paths::SetPersistentDataOverride(dataDir);
    auto& app = engine::Application::Get();
    std::unique_ptr<engine::SdlHost> host;
    if (window) {
        try {
            engine::SdlHostOptions o;
            o.vsync = false;
            host = std::make_unique<engine::SdlHost>(o);
        } catch (const engine::DisplayUnavailable&) {
            std::printf("nodisplay\n");
            std::fflush(stdout);
            return 3;
        }
    }
    app.headless = !window;
    tavrin::RegisterGameScenes();
    app.LoadScene(tavrin::FirstSceneName());
    bool splashSeen = false;
    Clock::time_point loaded{}, last = Clock::now();
    auto giveUp = Clock::now() + std::chrono::seconds(120);
    while (Clock::now() < giveUp) {
        auto now = Clock::now();
        float dt = window ? std::chrono::duration<float>(now - last).count() : 1.f / 60.f;
        last = now;
        if (host) host->PumpEvents();
        std::string before = app.activeScene()->name();
        app.Frame(dt);
        if (host) host->Present();
        if (!splashSeen && before == "Splash") {
            splashSeen = true;
            std::printf("splash\n");
            std::fflush(stdout);
        }
        if (before == "LoadingScene" && loaded == Clock::time_point{}) {
            auto* ui = tavrin::LoadingUI::Instance;
            if (ui && ui->operation() && ui->operation()->progress() >= 0.9f) loaded = Clock::now();
        }
        if (before == "UIScene") {
            double barWait = loaded == Clock::time_point{} ? 0 : std::chrono::duration<double>(Clock::now() - loaded).count();
            // the first UIScene frame has run: everything after the load was the bar's minimum
            std::printf("barwait %.6f\ninteractive\n", barWait);
            std::fflush(stdout);
            app.Shutdown();  // the scene goes while its window's context lives
            host.reset();
            return 0;
        }
    }
    return 4;
}

// ---- the parent: one cold start per iteration ----
struct StartTimes {
    double splash = 0, interactive = 0;
    bool ok = false, noDisplay = false;
};

StartTimes RunChild(bool window) {
    StartTimes t;
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return t;
    exe[n] = 0;
    std::string dir = (std::filesystem::temp_directory_path() / ("tavrin-startup-" + std::to_string(getpid()))).string() + "/";
    std::filesystem::remove_all(dir);
    int fds[2];
    if (pipe(fds) != 0) return t;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    std::string mode = window ? "window" : "headless";
    const char* argv[] = {exe, "--startup-child", mode.c_str(), dir.c_str(), nullptr};
    auto t0 = Clock::now();
    pid_t pid;
    if (posix_spawn(&pid, exe, &fa, nullptr, const_cast<char* const*>(argv), environ) != 0) return t;
    close(fds[1]);
    FILE* in = fdopen(fds[0], "r");
    char line[256];
    double barWait = 0;
    while (std::fgets(line, sizeof line, in)) {
        double at = std::chrono::duration<double>(Clock::now() - t0).count();
        if (std::strncmp(line, "splash", 6) == 0) t.splash = at;
        else if (std::strncmp(line, "barwait", 7) == 0) barWait = std::atof(line + 8);
        else if (std::strncmp(line, "interactive", 11) == 0) {
            t.interactive = at - barWait;
            t.ok = true;
        } else if (std::strncmp(line, "nodisplay", 9) == 0) t.noDisplay = true;
    }
    std::fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&fa);
    std::filesystem::remove_all(dir);
    return t;
}

void Startup(benchmark::State& state, bool window) {
    double splash = 0, interactive = 0;
    int runs = 0;
    for (auto _ : state) {
        StartTimes t = RunChild(window);
        if (t.noDisplay) {
            state.SkipWithError("no display (run under xvfb-run for the window case)");
            return;
        }
        if (!t.ok) {
            state.SkipWithError("the child did not reach UIScene");
            return;
        }
        state.SetIterationTime(t.interactive);
        splash += t.splash;
        interactive += t.interactive;
        ++runs;
    }
    if (runs == 0) return;
    state.counters["splash_ms"] = 1000.0 * splash / runs;
    state.counters["interactive_ms"] = 1000.0 * interactive / runs;
}

void BM_StartupHeadless(benchmark::State& state) { Startup(state, false); }
void BM_StartupWindow(benchmark::State& state) { Startup(state, true); }

BENCHMARK(BM_StartupHeadless)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupWindow)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--startup-child") == 0)
        return Child(std::strcmp(argv[2], "window") == 0, argv[3]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
