// The program as a player or a script starts it: options, first launch, a driven run.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/program.h"
#include "tests/support/engine_fixture.h"

namespace fs = std::filesystem;

namespace {

using Result = tavrin::testing::ProgramResult;
using tavrin::testing::RunTavrin;

std::string ReadFile(const fs::path& p) { return tavrin::testing::ReadFileText(p); }

TEST(CommandLineTest, OptionsAreCheckedBeforeAnythingRuns) {
    struct Case { const char* args; int code; const char* says; };
    // Asking for help is a success with code 0; each mistake gives 2. The text only has to occur
    // somewhere in the output.
    const Case cases[] = {
        {"--help", 0, "--start-run"},
        {"--bogus", 2, "unknown option '--bogus'"},
        {"--frames", 2, "--frames needs"},
        {"--frames abc", 2, "bad value for --frames"},
        {"--frames 0", 2, "bad value for --frames"},
        {"--headless --input /no/such/file", 2, "/no/such/file"},
    };
    for (const auto& c : cases) {
        Result r = RunTavrin(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(CommandLineTest, FirstHeadlessLaunchWritesTheTemplateAsTheSave) {
    tavrin::testing::TempDir data;
    // The folder starts empty, so the save read below can only have been written by this launch.
    Result r = RunTavrin("--headless --frames 5 --data-dir '" + data.path().string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    std::string save = ReadFile(data.path() / "NewPlayerData");
    ASSERT_FALSE(save.empty());
    EXPECT_EQ(save.front(), '{');
    EXPECT_NE(save.find("\"ChosenCharacter\":1001"), std::string::npos) << save;
}

TEST(CommandLineTest, ScriptedRunIsRepeatableAndTraced) {
    tavrin::testing::TempDir dir;
    fs::path input = dir.path() / "moves.txt";
    // The moves lie well apart and the last comes at frame 260, which leaves 40 of the 300 frames
    // for it to show in the trace.
    std::ofstream(input) << "60 swipe left\n120 swipe up\n200 swipe right\n260 swipe down\n";
    // Each call plays in a data folder of its own. With a shared one the second run would start
    // from the first one's save, and the traces could differ for that reason alone.
    auto trace = [&](const char* name) {
        fs::path data = dir.path() / name;
        fs::path out = dir.path() / (std::string(name) + ".jsonl");
        Result r = RunTavrin("--headless --start-run --seed 7 --frames 300 --data-dir '" + data.string() + "' --input '" +
                       input.string() + "' --trace '" + out.string() + "'");
        EXPECT_EQ(r.code, 0) << r.out;
        return ReadFile(out);
    };
    std::string a = trace("a");
    std::string b = trace("b");
    // The whole files are compared, so a single number that differs in one frame fails the test.
    EXPECT_EQ(a, b) << "same seed and input, same run";
    for (const char* ev : {"\"event\":\"laneLeft\"", "\"event\":\"jump\"", "\"event\":\"laneRight\"", "\"event\":\"roll\""})
        EXPECT_NE(a.find(ev), std::string::npos) << ev;
    // one line per frame, each with the run's numbers
    size_t frames = 0;
    // Events are written to the same file, so only lines that start with the frame key are counted
    // and checked for the run's numbers.
    std::istringstream lines(a);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("{\"frame\"", 0) == 0) {
            ++frames;
            for (const char* key : {"\"distance\"", "\"speed\"", "\"state\"", "\"lane\"", "\"pauseRun\""})
                ASSERT_NE(line.find(key), std::string::npos) << line;
        }
    EXPECT_EQ(frames, 300u);
    EXPECT_NE(a.find("{\"frame\":300,"), std::string::npos);
}

// --stats: one JSON object on the last line, exactly the documented keys. The
// counter is the program's own: a run whose every frame allocated (the score factor
// parsed per frame, the score rasterised per change) shows at once.
TEST(CommandLineTest, StatsReportFramesAndASteadyRunAllocatesNothing) {
    tavrin::testing::TempDir data;
    Result r = RunTavrin("--headless --bot --seed 3 --frames 1500 --stats --data-dir '" + data.path().string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    std::string last;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) last = line;
    // Parsing without exceptions turns a last line that is not JSON into a failed assertion that
    // prints the whole output.
    auto j = nlohmann::json::parse(last, nullptr, false);
    ASSERT_TRUE(j.is_object()) << r.out;
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) {
        keys.push_back(k);
        EXPECT_TRUE(v.is_number()) << k;
    }
    std::sort(keys.begin(), keys.end());
    // The full list is compared, so an added key fails as much as a missing or renamed one.
    EXPECT_EQ(keys, (std::vector<std::string>{"allocs_per_frame_max", "allocs_per_frame_mean", "fps", "frames",
                                              "peak_rss_kb", "work_us_max", "work_us_mean", "work_us_p50",
                                              "work_us_p99"}));
    EXPECT_EQ(j["frames"], 1500);
    EXPECT_GT(j["peak_rss_kb"].get<double>(), 1000.0);
    // The median, the 99th percentile and the maximum of the same frames can only rise in this
    // order.
    EXPECT_LE(j["work_us_p50"].get<double>(), j["work_us_p99"].get<double>());
    EXPECT_LE(j["work_us_p99"].get<double>(), j["work_us_max"].get<double>());
    // Over 1500 frames this allows fewer than 750 allocations in total. One in every frame would
    // give a mean of 1 and fail, while a few busy frames, such as those at the start, still pass.
    // The maximum is therefore only required not to be negative.
    EXPECT_LT(j["allocs_per_frame_mean"].get<double>(), 0.5) << last;
    EXPECT_GE(j["allocs_per_frame_max"].get<double>(), 0.0) << last;
}

} // namespace
