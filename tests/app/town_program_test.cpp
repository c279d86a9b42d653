// The program pays a construction step through scripted taps on the town's buttons,
// and the next launch reads the same levels and coins and shows the raised look.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/task_data.h"
#include "platform/content/paths.h"
#include "tests/support/engine_fixture.h"

namespace fs = std::filesystem;

namespace {

// Drives the game executable through a shell and compares three records of the same payments: the
// trace, the save and the price table linked into the test. RunTavrin waits for the process to
// end, so ReadJson and Events see finished files. The main test creates a save, edits it, pays
// steps by script, then launches again without input to see the same state loaded. The other test
// covers a script that names a button which is not on screen.
struct Result {
    int code = -1;
    std::string out;
};

// The pipe is read to its end before pclose collects the status, since a child facing a full pipe
// would block. The code stays -1 when the shell cannot start or does not exit normally.
Result RunTavrin(const std::string& args) {
    Result r;
    std::string cmd = std::string("'") + TAVRIN_EXE + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A missing or broken file makes parse throw, which fails the test instead of letting it go on
// with an empty save.
nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str());
}

std::vector<nlohmann::json> Events(const fs::path& trace, const std::string& kind) {
    std::vector<nlohmann::json> out;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (j.contains("event") && j["event"] == kind) out.push_back(j);
    }
    return out;
}

TEST(TownProgramTest, ScriptedTapsPayAStepAndTheSaveAgreesOnTheNextLaunch) {
    tavrin::testing::TempDir dir;
    std::string data = "--data-dir '" + dir.path().string() + "'";
    // a player past the tutorial with 1000 coins
    ASSERT_EQ(RunTavrin("--headless --frames 3 " + data).code, 0);
    auto save = ReadJson(dir.path() / "NewPlayerData");
    save["GuideState"] = 5;  // past the town guide too
    save["Coin"] = 1000;
    std::ofstream(dir.path() / "NewPlayerData") << save.dump();

    // wait for the town, open the task window, press the first slot's build button
    fs::path input = dir.path() / "taps.txt";
    {
        std::ofstream s(input);
        // The pair of taps repeats because the frame at which the town appears is not fixed here,
        // and tap? passes over a button that is not there yet. The number of steps paid is left
        // open, so the later checks take it from the trace.
        for (int f = 20; f <= 1400; f += 10) s << f << " tap? Button_OpenTaskWindow\n" << f + 5 << " tap? NoTimeConstructButtonOnClick\n";
    }
    fs::path trace = dir.path() / "first.jsonl";
    Result r = RunTavrin("--headless --frames 1400 " + data + " --input '" + input.string() + "' --trace '" + trace.string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    auto builds = Events(trace, "build");
    ASSERT_FALSE(builds.empty()) << "no step was paid";
    // building 1's steps in order, each paid once
    tavrin::TaskData::Instance();
    int spent = 0;
    for (size_t i = 0; i < builds.size(); ++i) {
        EXPECT_EQ(builds[i]["building"], 1);
        // Event 0 must carry level 1 and event 1 level 2, so a skipped or repeated step fails
        // here.
        EXPECT_EQ(builds[i]["level"].get<int>(), static_cast<int>(i) + 1);
        spent += tavrin::TaskData::Instance().GetCoinNum(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(Events(trace, "look").size(), builds.size()) << "every paid step changed its look";
    int level = static_cast<int>(builds.size());
    save = ReadJson(dir.path() / "NewPlayerData");
    EXPECT_EQ(save["Coin"].get<int>(), 1000 - spent);
    // With two steps paid this reads 2 followed by zeros: no other building may have moved.
    std::string levels = std::to_string(level) + ";0;0;0;0;0;0;0;0;0;0;0";
    EXPECT_EQ(save["BuildLevel"].get<std::string>(), levels);

    // the next launch: the raised look, the same coins
    fs::path again = dir.path() / "second.jsonl";
    r = RunTavrin("--headless --frames 450 " + data + " --trace '" + again.string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    auto looks = Events(again, "look");
    // A launch reports the loaded level in one event, not in one event for each step paid earlier.
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(looks[0]["building"], 1);
    EXPECT_EQ(looks[0]["level"], level);
    EXPECT_EQ(ReadJson(dir.path() / "NewPlayerData")["Coin"].get<int>(), 1000 - spent);
}

TEST(TownProgramTest, ATapOnWhatIsNotThereStopsWithExitCodeTwo) {
    tavrin::testing::TempDir dir;
    fs::path input = dir.path() / "taps.txt";
    std::ofstream(input) << "5 tap Button_OpenTaskWindow\n";
    Result r = RunTavrin("--headless --frames 30 --data-dir '" + dir.path().string() + "' --input '" + input.string() + "'");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("frame 5"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Button_OpenTaskWindow"), std::string::npos) << r.out;
}

} // namespace
