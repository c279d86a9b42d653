// The program with `--now`: a scripted player opens the box window before 20:00, opens
// the free chest once 20:00 has passed, and quits; the next launch reads the rewards and
// the next free time, and the chest stays closed.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/program.h"
#include "tests/support/engine_fixture.h"

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// Runs the game executable to its end several times and judges it from outside, by exit code,
// printed text, trace events and saved files. In the chest test a short launch creates the save,
// the test edits it on disk, and two later launches load it and follow a tap script. Events picks
// out the trace lines of one kind so they can be counted. The launches must keep their order,
// because each reads what the one before it left.
std::vector<nlohmann::json> Events(const fs::path& trace, const std::string& kind) {
    std::vector<nlohmann::json> out;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a malformed line parses to a discarded value, which is no object
        // and is skipped. The is_object test comes first because value() throws on anything else.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("event", "") == kind) out.push_back(j);
    }
    return out;
}

TEST(RewardsProgramTest, TheFreeChestOpensAcrossTwentyHundredOnceAndTheNextLaunchAgrees) {
    TempDir dir;
    const std::string data = "--data-dir '" + dir.path().string() + "'";
    ASSERT_EQ(RunTavrin("--headless --frames 3 " + data).code, 0);
    auto save = nlohmann::json::parse(ReadFileText(dir.path() / "NewPlayerData"));
    save["GuideState"] = 6;
    std::ofstream(dir.path() / "NewPlayerData") << save.dump();
    // The four counts are summed, so the check holds whichever material the chest gives.
    const int mats = save["Mat_Brole"].get<int>() + save["Mat_Double"].get<int>() + save["Mat_Mag"].get<int>() +
                     save["Mat_Plane"].get<int>();

    fs::path input = dir.path() / "box.txt";
    // At 60 frames a second, frame 460 is 7.7 s after 19:59:50 and frame 1000 is 16.7 s after it.
    // A plain tap fails the run if its button is missing, while tap? lets that pass.
    std::ofstream(input) << "450 tap Button_OpenTBWindow\n"
                            "460 tap? Button_OpenFreeTB\n"  // 19:59:57: not offered yet
                            "1000 tap Button_OpenFreeTB\n"  // 20:00:06
                            "1010 tap? Button_OpenFreeTB\n";
    fs::path trace = dir.path() / "first.jsonl";
    auto r = RunTavrin("--headless --frames 1100 --now '2026-12-24 19:59:50' " + data + " --input '" + input.string() +
                       "' --trace '" + trace.string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    auto opens = Events(trace, "box");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0]["kind"], "free");
    EXPECT_EQ(opens[0]["action"], "open");
    auto rewards = Events(trace, "reward");
    ASSERT_EQ(rewards.size(), 4u);
    int credited = 0;
    for (auto& e : rewards) {
        EXPECT_EQ(e["id"], 1001);
        // Coins, jewels and daibi are not among the four material counts, so their amounts must
        // stay out of the sum.
        if (e["kind"] != "coin" && e["kind"] != "jewel" && e["kind"] != "daibi") credited += e["amount"].get<int>();
    }
    auto after = nlohmann::json::parse(ReadFileText(dir.path() / "NewPlayerData"));
    EXPECT_EQ(after["Mat_Brole"].get<int>() + after["Mat_Double"].get<int>() + after["Mat_Mag"].get<int>() +
                  after["Mat_Plane"].get<int>(),
              mats + credited)
        << "the materials were saved with the opening";
    // The next free time is 20:00 on the following day, not 24 hours after the opening at
    // 20:00:06.
    EXPECT_EQ(after["FreeTBTarget"], "2026|12|25|20|0|0");
    EXPECT_NE(ReadFileText(dir.path() / "prefs.json").find("2026|12|25|20|0|0"), std::string::npos);

    // later the same evening: the chest waits for tomorrow
    std::ofstream(input) << "450 tap Button_OpenTBWindow\n460 tap? Button_OpenFreeTB\n";
    fs::path second = dir.path() / "second.jsonl";
    r = RunTavrin("--headless --frames 500 --now '2026-12-24 21:00:00' " + data + " --input '" + input.string() +
                  "' --trace '" + second.string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(Events(second, "box").empty());
    EXPECT_TRUE(Events(second, "reward").empty());
}

TEST(RewardsProgramTest, NowTakesOneExactForm) {
    // 2026-02-30 has the right shape but names no real day, so the calendar is checked as well as
    // the format.
    for (const char* bad : {"2026-12-24", "2026-12-24T20:00:00", "2026-02-30 10:00:00", "24/12/2026 20:00:00", ""}) {
        auto r = RunTavrin(std::string("--headless --frames 2 --now '") + bad + "'");
        EXPECT_EQ(r.code, 2) << bad << ": " << r.out;
        EXPECT_NE(r.out.find("--now"), std::string::npos) << r.out;
    }
}

} // namespace
} // namespace tavrin::testing
