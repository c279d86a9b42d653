// A headless run frame of the hero on the straight road: cost per frame and heap
// allocations per frame once warm.
//
//   cmake --build build --target bench_runner && build/bench_runner
//
// Allocations are counted by replacing the global operator new of this program.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/time/time.h"
#include "platform/tween/tweens.h"
#include "runner/game_data.h"
#include "runner/player_controller.h"
#include "runner/run_links.h"
#include "runner/run_world.h"

namespace {
std::atomic<long long> g_allocs{0};
bool g_counting = false;
} // namespace

void* operator new(std::size_t n) {
    if (g_counting) g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (g_counting) g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
    if (g_counting) g_allocs.fetch_add(1, std::memory_order_relaxed);
    size_t al = static_cast<size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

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

} // namespace

BENCHMARK_MAIN();
