// Loading a long input script: the order of its lines must not change the cost class
// (a falling script once took a quadratic 31 s for 400,000 lines).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/input/scripted_input.h"

namespace {

std::string Script(int lines, bool falling) {
    std::string text;
    text.reserve(static_cast<size_t>(lines) * 24);
    for (int i = 0; i < lines; ++i) {
        int frame = falling ? lines - i : i + 1;
        text += std::to_string(frame) + " press 10 20\n";
    }
    return text;
}

void BM_ParseScript(benchmark::State& state) {
    const std::string text = Script(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        auto s = engine::ScriptedInput::Parse(text);
        benchmark::DoNotOptimize(s.entries().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseScript)->ArgNames({"lines", "falling"})->Args({400000, 0})->Args({400000, 1})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
