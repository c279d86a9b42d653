// Profile costs: loading the save, one SaveData of a full profile, a typed read.
//   build/bench_profile
// The save lives in a temporary data folder (TAVRIN_DATA overrides), the template
// comes from the game's content folder.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "platform/core/heap_count_hook.h"
#include "platform/content/paths.h"
#include "platform/core/log.h"
#include "profile/new_player_data.h"

namespace {
using namespace tavrin;

// A profile as a late-game player has it: every character owned and upgraded, all
// buildings raised, full hang-on slots, a long task list.
void MakeFullProfile() {
    engine::Log::SetLevel(engine::LogLevel::Off);
    if (!std::getenv("TAVRIN_DATA")) {
        static struct Dir {
            std::string path = (std::filesystem::temp_directory_path() / ("tavrin-bench-" + std::to_string(getpid()))).string();
            Dir() { std::filesystem::create_directories(path); }
            ~Dir() { std::error_code ec; std::filesystem::remove_all(path, ec); }
        } dir;
        engine::Paths::SetPersistentDataOverride(dir.path);
    }
    NewPlayerData p;
    std::string owned;
    for (int c = 1001; c <= 1013; ++c) owned += (owned.empty() ? "" : ";") + std::to_string(c) + ":5,4,6,3";
    p.SetHadCharactersStr(owned);
    p.SetBuildLevelStr("4;4;4;4;4;4;4;4;4;4;4;4");
    std::string tasks;
    for (int t = 1; t <= 48; ++t) tasks += (tasks.empty() ? "" : ";") + std::to_string(t);
    p.SetFinishedTasksStr(tasks);
    p.SetText("HangonTBList", "2&2025-01-02 03:04:05;2&;4&;2&");
    p.SetCoinNum(987654);
    p.SetDailyMissionInfo("12;3;0;1");
    p.SaveData();
}

void BM_ProfileLoad(benchmark::State& state) {
    MakeFullProfile();
    for (auto _ : state) {
        NewPlayerData p;
        benchmark::DoNotOptimize(p.GetCoinNum());
    }
}
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMicrosecond);

void BM_SaveDataFullProfile(benchmark::State& state) {
    MakeFullProfile();
    NewPlayerData p;
    state.counters["bytes"] = static_cast<double>(p.SerializedText().size());
    int coin = 0;
    for (auto _ : state) {
        p.SetCoinNum(++coin);
        p.SaveData();
    }
}
BENCHMARK(BM_SaveDataFullProfile)->Unit(benchmark::kMicrosecond);

// A save point of a run: the capture and its hand-over to the saver thread, on the calling
// thread; the write and its fsyncs run on the saver. Counters: the worst save point in
// microseconds (and the 99.9th percentile), and the calling thread's allocations per save
// point once warm.
void BM_SavePointWithSaverThread(benchmark::State& state) {
    MakeFullProfile();
    NewPlayerData p;
    p.SetBackgroundSaving(true);
    int coin = 0;
    for (int i = 0; i < 4; ++i) {
        p.SetCoinNum(++coin);
        p.SaveData();
    }
    p.FlushSaves();
    long allocs = 0;
    double worst = 0;
    std::vector<float> times;
    times.reserve(1 << 22);
    for (auto _ : state) {
        state.PauseTiming();
        p.SetCoinNum(++coin);
        state.ResumeTiming();
        const long before = engine::HeapCount::ThisThread();
        const auto t0 = std::chrono::steady_clock::now();
        p.SaveData();
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        worst = std::max(worst, us);
        if (times.size() < times.capacity()) times.push_back(static_cast<float>(us));
        allocs += engine::HeapCount::ThisThread() - before;
    }
    p.FlushSaves();
    p.SetBackgroundSaving(false);
    std::sort(times.begin(), times.end());
    // on a shared machine the worst is often the thread waiting for a core; the 99.9th shows the rest
    if (!times.empty()) state.counters["p999_us"] = times[std::min(times.size() - 1, times.size() * 999 / 1000)];
    state.counters["worst_us"] = worst;
    state.counters["allocs_per_save"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SavePointWithSaverThread)->Unit(benchmark::kMicrosecond);

void BM_SerialiseOnly(benchmark::State& state) {
    MakeFullProfile();
    NewPlayerData p;
    for (auto _ : state) benchmark::DoNotOptimize(p.SerializedText());
}
BENCHMARK(BM_SerialiseOnly)->Unit(benchmark::kMicrosecond);

void BM_AddCoin(benchmark::State& state) {
    MakeFullProfile();
    NewPlayerData p;
    for (auto _ : state) p.AddCoin(1);
}
BENCHMARK(BM_AddCoin);

void BM_GetScoreFactor(benchmark::State& state) {
    MakeFullProfile();
    NewPlayerData p;
    for (auto _ : state) benchmark::DoNotOptimize(p.GetScoreFactor());
}
BENCHMARK(BM_GetScoreFactor);

} // namespace

BENCHMARK_MAIN();
