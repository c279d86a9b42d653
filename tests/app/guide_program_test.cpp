// A new player, driven by name from outside: the run tutorial (its tap, and the four
// swipes it asks for), the results screen's chest button, then the town guide's four
// lessons by their guide button alone, to guide state 5.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/program.h"
#include "tests/support/engine_fixture.h"

namespace fs = std::filesystem;

namespace tavrin::testing {
namespace {

TEST(GuideProgramTest, AFreshPlayerGoesFromTheRunTutorialThroughTheFourLessons) {
    TempDir dir;
    const fs::path input = dir.path() / "play.txt", trace = dir.path() / "trace.jsonl";
    {
        std::ofstream s(input);
        // the run tutorial: each step takes only the move it shows, so every move is offered in
        // turn (until shortly after it ends: the town's buttons come next)
        for (int f = 400; f < 1400; f += 25)
            s << f << " tap? GameGuideUI\n"
              << f + 5 << " swipe right\n" << f + 10 << " swipe left\n" << f + 15 << " swipe up\n" << f + 20 << " swipe down\n";
        // then buttons by name only: leave each run through its chest, follow the guide, reveal the box
        for (int f = 400; f < 9000; f += 12)
            s << f << " tap? ClickNoThanksBtn\n"
              << f + 2 << " tap? ClickTreasureBoxBtn\n"
              << f + 4 << " tap? ClickGuideBtn\n"
              << f + 6 << " tap? Button_image\n"
              << f + 8 << " tap? Button_CloseTruelyOpenPanel\n";
    }
    const auto r = RunTavrin("--headless --seed 4 --frames 9000 --data-dir '" + dir.path().string() + "' --input '" +
                             input.string() + "' --trace '" + trace.string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;

    const auto save = nlohmann::json::parse(ReadFileText(dir.path() / "NewPlayerData"));
    EXPECT_EQ(save["GuideState"], 5) << "the guide is over";
    EXPECT_EQ(save["BuildLevel"], "1;0;0;0;0;0;0;0;0;0;0;0") << "the lesson's step, built once";

    std::vector<int> screens, states, builds, upgradedSlots;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        const std::string ev = j.value("event", "");
        if (ev == "guide") {
            screens.push_back(j["screen"].get<int>());
            states.push_back(j["state"].get<int>());
        }
        if (ev == "build") builds.push_back(j["building"].get<int>());
        if (ev == "upgrade") upgradedSlots.push_back(j["slot"].get<int>());
    }
    EXPECT_EQ(builds, std::vector<int>{1});
    EXPECT_EQ(upgradedSlots, std::vector<int>{0}) << "the last lesson upgrades the first power";
    // every screen from 6 to 22 in order (a lesson's first screen may show again as the town shows)
    std::vector<int> seen = screens;
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    std::vector<int> all;
    for (int s = 6; s <= 22; ++s) all.push_back(s);
    EXPECT_EQ(seen, all);
    EXPECT_TRUE(std::is_sorted(states.begin(), states.end())) << "the guide state only grows";
    EXPECT_EQ(states.front(), 1);
}

} // namespace
} // namespace tavrin::testing
