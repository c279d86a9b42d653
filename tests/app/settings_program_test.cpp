// The real program twice on one data folder: volumes, switches and the language set
// by scripted input in the first launch are what the second launch loads, exactly.
// The second launch plays the same input: a slider pressed at the same point and the
// language button already chosen change nothing (no setting event), while each
// switch, loaded off, turns on again.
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

std::vector<nlohmann::json> Settings(const fs::path& trace) {
    std::vector<nlohmann::json> out;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (j.value("event", "") == "setting") out.push_back(j);
    }
    return out;
}

// the last value traced for `name`, or -1
int Last(const std::vector<nlohmann::json>& events, const std::string& name) {
    int v = -1;
    for (auto& e : events)
        if (e["name"] == name) v = e["value"].get<int>();
    return v;
}

TEST(SettingsProgramTest, VolumesSwitchesAndLanguageSurviveARestartExactly) {
    TempDir dir;
    const std::string data = "--data-dir '" + dir.path().string() + "'";
    // past the run tutorial, so the launch opens the town
    ASSERT_EQ(RunTavrin("--headless --start-run --frames 60 " + data).code, 0);
    {  // and past the town guide, whose lessons would cover the settings button
        auto save = nlohmann::json::parse(ReadFileText(dir.path() / "NewPlayerData"));
        save["GuideState"] = 5;
        std::ofstream(dir.path() / "NewPlayerData") << save.dump();
    }
    const fs::path input = dir.path() / "settings.txt";
    // the sliders pressed near their left ends, both switches, German
    std::ofstream(input) << "420 tap Button_OpenSettingWindow\n"
                            "440 press 230 198\n441 release 230 198\n"
                            "450 press 215 258\n451 release 215 258\n"
                            "460 tap HighQualityToggle\n"
                            "470 tap YuLuToggle\n"
                            "480 tap Button_ChooseLanguage#5\n";
    const fs::path first = dir.path() / "first.jsonl", second = dir.path() / "second.jsonl";
    auto r = RunTavrin("--headless --frames 500 " + data + " --input '" + input.string() + "' --trace '" + first.string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto set = Settings(first);
    const int music = Last(set, "music"), sound = Last(set, "sound");
    ASSERT_GE(music, 0) << "the press moved the music slider";
    ASSERT_GE(sound, 0);
    EXPECT_NE(music, 5) << "away from the default";
    EXPECT_NE(sound, 5);
    EXPECT_EQ(Last(set, "highQuality"), 0);
    EXPECT_EQ(Last(set, "quotes"), 0);
    EXPECT_EQ(Last(set, "language"), 5);
    auto save = nlohmann::json::parse(ReadFileText(dir.path() / "NewPlayerData"));
    EXPECT_EQ(save["Music"].get<int>(), music);
    EXPECT_EQ(save["Sound"].get<int>(), sound);
    EXPECT_EQ(save["UseHighQuality"], "0");
    EXPECT_EQ(save["YULu"], "0");
    EXPECT_EQ(save["Language"].get<int>(), 5);

    r = RunTavrin("--headless --frames 500 " + data + " --input '" + input.string() + "' --trace '" + second.string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto again = Settings(second);
    EXPECT_EQ(Last(again, "music"), -1) << "the slider was loaded at the pressed step";
    EXPECT_EQ(Last(again, "sound"), -1);
    EXPECT_EQ(Last(again, "language"), -1) << "German was loaded";
    EXPECT_EQ(Last(again, "highQuality"), 1) << "loaded off, the tap turned it on";
    EXPECT_EQ(Last(again, "quotes"), 1);
    save = nlohmann::json::parse(ReadFileText(dir.path() / "NewPlayerData"));
    EXPECT_EQ(save["Music"].get<int>(), music);
    EXPECT_EQ(save["Sound"].get<int>(), sound);
    EXPECT_EQ(save["Language"].get<int>(), 5);
}

} // namespace
} // namespace tavrin::testing
