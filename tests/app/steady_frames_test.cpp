// A long bot game run by the real program, headless and in a window: no steady frame (300
// and more after the last scene switch, as --stats counts them) makes a heap allocation.
// A failure names the frames that allocated and the first stacks, resolved.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/program.h"
#include "tests/support/engine_fixture.h"

namespace fs = std::filesystem;

namespace {

using tavrin::testing::RunShell;

struct Game {
    const char* name;
    int seed;
    int frames;
    bool window;
    int leastSteady;  // a run cut short or stuck switching scenes must not pass for a clean one
    int earlierFrames = 0;  // a launch before on the same data folder: a returning player's profile
    int fallsBy = 0;        // the hero falls before this frame (checked in a headless traced run of the seed)
};

void PrintTo(const Game& g, std::ostream* os) { *os << g.name; }

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// The stacks of the first `most` trapped allocations, named by addr2line.
std::string NamedStacks(const std::string& out, int most) {
    std::istringstream lines(out);
    std::ostringstream told;
    const std::string exe = fs::path(TAVRIN_EXE).filename().string();
    const std::regex offset(R"(\(\+(0x[0-9a-f]+)\))");
    int seen = 0;
    std::vector<std::string> stack;
    auto flush = [&] {
        if (stack.empty()) return;
        std::string cmd = "addr2line -f -C -i -e " + Quote(TAVRIN_EXE);
        for (auto& a : stack) cmd += " " + a;
        told << tavrin::testing::RunShell(cmd + " | paste - - | cut -c1-160").out;
        stack.clear();
    };
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("steady-frame allocation", 0) == 0) {
            flush();
            if (++seen > most) break;
            told << line << "\n";
            continue;
        }
        std::smatch m;
        if (seen > 0 && line.find(exe) != std::string::npos && std::regex_search(line, m, offset)) {
            // a return address: the call is the byte before it
            char at[32];
            std::snprintf(at, sizeof at, "0x%llx", std::stoull(m[1].str(), nullptr, 16) - 1);
            stack.push_back(at);
        }
    }
    flush();
    return told.str();
}

class SteadyFramesTest : public ::testing::TestWithParam<Game> {};

TEST_P(SteadyFramesTest, AllocateNothing) {
    const Game& g = GetParam();
    if (g.window && std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    tavrin::testing::TempDir dir;
    const fs::path data = dir.path() / "data", frames = dir.path() / "frames";
    fs::create_directories(data);
    if (g.earlierFrames > 0) {
        auto first = RunShell(Quote(TAVRIN_EXE) + " --headless --bot --seed " + std::to_string(g.seed) + " --frames " +
                              std::to_string(g.earlierFrames) + " --data-dir " + Quote(data.string()));
        ASSERT_EQ(first.code, 0) << first.out.substr(0, 4000);
    }
    if (g.fallsBy > 0) {
        // the game plays on a fixed step, so the window's game falls where the headless one does
        const fs::path trace = dir.path() / "trace.jsonl";
        auto t = RunShell(Quote(TAVRIN_EXE) + " --headless --bot --seed " + std::to_string(g.seed) + " --frames " +
                          std::to_string(g.fallsBy) + " --trace " + Quote(trace.string()) + " --data-dir " +
                          Quote((dir.path() / "traced").string()));
        ASSERT_EQ(t.code, 0) << t.out.substr(0, 4000);
        std::ifstream in(trace);
        bool fell = false;
        for (std::string line; !fell && std::getline(in, line);) fell = line.find("\"event\":\"death\"") != std::string::npos;
        ASSERT_TRUE(fell) << "seed " << g.seed << "'s hero no longer falls within " << g.fallsBy << " frames: pick another game";
    }
    std::string cmd = "TAVRIN_ALLOC_TRACE=1 TAVRIN_FRAME_LOG=" + Quote(frames.string()) + " ";
    if (g.window) cmd += tavrin::testing::GlChildEnvironment() + "xvfb-run -a -s '-screen 0 1200x1600x24' ";
    cmd += Quote(TAVRIN_EXE) + (g.window ? "" : " --headless") + " --bot --seed " + std::to_string(g.seed) +
           " --frames " + std::to_string(g.frames) + " --stats --data-dir " + Quote(data.string());
    auto r = RunShell(cmd);
    if (g.window && r.out.find("display") != std::string::npos && r.code != 0)
        GTEST_SKIP() << "xvfb-run gave no usable display:\n" << r.out.substr(0, 2000);
    ASSERT_EQ(r.code, 0) << r.out.substr(0, 4000);

    std::string last;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() == '{') last = line;
    auto stats = nlohmann::json::parse(last, nullptr, false);
    ASSERT_TRUE(stats.is_object()) << r.out.substr(0, 4000);
    EXPECT_EQ(stats["frames"], g.frames);

    // the frame log: "index work_us allocations start_ms", allocations -1 when not steady
    std::ifstream log(frames);
    int steady = 0;
    std::vector<std::string> allocating;
    for (long index, allocs; log >> index;) {
        double work = 0, start = 0;
        log >> work >> allocs >> start;
        if (allocs < 0) continue;
        ++steady;
        if (allocs > 0 && allocating.size() < 20) allocating.push_back(std::to_string(index) + ":" + std::to_string(allocs));
    }
    EXPECT_GE(steady, g.leastSteady) << last;
    std::string which;
    for (auto& a : allocating) which += a + " ";
    EXPECT_EQ(stats["allocs_per_frame_max"].get<double>(), 0.0)
        << last << "\nframes that allocated (frame:count): " << which << "\n"
        << NamedStacks(r.out, 4);
}

// Headless, a whole 10-minute game per seed; in a window, half a minute after the loading, and
// a game whose hero falls and is offered a revive (panels shown for the first time); headless
// once more on a data folder an earlier launch has saved into.
INSTANTIATE_TEST_SUITE_P(Games, SteadyFramesTest,
                         ::testing::Values(Game{"Seed1", 1, 36000, false, 35000}, Game{"Seed2", 2, 36000, false, 35000},
                                           Game{"Seed3", 3, 36000, false, 35000}, Game{"Seed4", 4, 36000, false, 35000},
                                           Game{"Seed5", 5, 36000, false, 35000}, Game{"ReturningPlayer", 1, 36000, false, 35000, 600},
                                           Game{"Window", 1, 1800, true, 1000},
                                           Game{"WindowWithRevive", 5, 3700, true, 2800, 0, 3600}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
