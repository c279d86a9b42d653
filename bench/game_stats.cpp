// The real game's frames, as its own --stats reports them: a bot run headless
// back to back and paced like a 60 Hz game, and (under xvfb-run) in a window; and
// the launch straight into a run, from main() to its first frame, headless. The window
// case also gives the main thread's and the whole process's CPU time per frame and the
// triangles sent, with Mesa's GL thread (arg 1, the game's default) and without it (0).
//
//   cmake --build build --target bench_game_stats tavrin && build/bench_game_stats
//   xvfb-run -a -s "-screen 0 1200x1600x24" build/bench_game_stats   (adds the window case)
//
// Each repetition starts build/tavrin in a fresh data folder and reads the JSON
// object it prints at exit; the counters are the program's figures.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

// The figure after `key` in `text`, or -1.
double After(const std::string& text, const std::string& key) {
    auto at = text.find(key);
    return at == std::string::npos ? -1 : std::atof(text.c_str() + at + key.size());
}

// `env` goes before the command (variables); with `log`, the info lines on standard error land there.
nlohmann::json RunGame(const std::string& args, const std::string& env = "", std::string* log = nullptr) {
    char tmpl[] = "/tmp/tavrin-bench-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) return {};
    const std::string logFile = std::string(dir) + "/info.log";
    std::string cmd = env + (log ? " TAVRIN_LOG=info '" : " '") + TAVRIN_EXE + "' " + args + " --stats --data-dir '" + dir +
                      "' 2>" + (log ? "'" + logFile + "'" : std::string("/dev/null"));
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    if (log) {
        std::ifstream in(logFile);
        std::stringstream text;
        text << in.rdbuf();
        *log = text.str();
    }
    std::filesystem::remove_all(dir);
    auto last = out.find_last_of('{');
    return last == std::string::npos ? nlohmann::json{} : nlohmann::json::parse(out.substr(last), nullptr, false);
}

void Report(benchmark::State& state, const std::string& args) {
    nlohmann::json j;
    for (auto _ : state) j = RunGame(args);
    if (!j.is_object()) {
        state.SkipWithError("the game printed no figures");
        return;
    }
    for (auto& [k, v] : j.items())
        if (v.is_number()) state.counters[k] = v.get<double>();
}

void BM_HeadlessBot(benchmark::State& state) {
    Report(state, "--headless --bot --seed " + std::to_string(state.range(0)) + " --frames 36000");
}
BENCHMARK(BM_HeadlessBot)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

// a 16.7 ms frame with the game's work inside it: cold caches, as a player's machine sees it
void BM_HeadlessBotPaced60Hz(benchmark::State& state) {
    Report(state, "--headless --bot --paced --seed " + std::to_string(state.range(0)) + " --frames 3600");
}
BENCHMARK(BM_HeadlessBotPaced60Hz)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// Milliseconds from main() to the first frame of `--start-run`, as the game's info line
// says; negative when it said nothing.
double FirstFrameMs(const std::string& dir) {
    const std::string log = dir + "/launch.log";
    std::string cmd = std::string("TAVRIN_LOG=info '") + TAVRIN_EXE +
                      "' --headless --start-run --frames 2 --stats --data-dir '" + dir + "/data' >/dev/null 2>'" + log + "'";
    if (std::system(cmd.c_str()) != 0) return -1;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str(), key = "first frame ";
    auto at = s.find(key);
    return at == std::string::npos ? -1 : std::atof(s.c_str() + at + key.size());
}

// Arg 0: the data folder keeps the sounds an earlier launch rendered; 1: a new folder
// each time (the sounds are rendered beside the first frames).
void BM_StartRunFirstFrame(benchmark::State& state) {
    const bool fresh = state.range(0) == 1;
    char tmpl[] = "/tmp/tavrin-bench-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) return state.SkipWithError("no temporary folder");
    if (!fresh) FirstFrameMs(dir);  // renders and keeps the sounds
    std::vector<double> ms;
    for (auto _ : state) {
        if (fresh) std::filesystem::remove_all(std::string(dir) + "/data");
        double v = FirstFrameMs(dir);
        if (v < 0) return state.SkipWithError("the game printed no first-frame time");
        ms.push_back(v);
    }
    std::filesystem::remove_all(dir);
    std::sort(ms.begin(), ms.end());
    state.counters["first_frame_ms_min"] = ms.front();
    state.counters["first_frame_ms_median"] = ms[ms.size() / 2];
    state.counters["first_frame_ms_max"] = ms.back();
}
BENCHMARK(BM_StartRunFirstFrame)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_WindowedBot(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    // arg 1: Mesa runs the GL on its own thread (the game's default), 0: on the game's
    const bool own = state.range(0) == 1;
    nlohmann::json j;
    std::string log;
    for (auto _ : state) j = RunGame("--bot --seed 1 --frames 1500", own ? "" : "mesa_glthread=false", &log);
    if (!j.is_object()) return state.SkipWithError("the game printed no figures");
    for (auto& [k, v] : j.items())
        if (v.is_number()) state.counters[k] = v.get<double>();
    state.counters["main_cpu_us_per_frame"] = After(log, "main-thread CPU per frame: ");
    state.counters["process_cpu_us_per_frame"] = After(log, "(whole process ");
    state.counters["triangles_per_frame"] = After(log, "draw calls, ");
}
BENCHMARK(BM_WindowedBot)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
