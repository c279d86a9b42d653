// A scripted headless run observed through its JSON trace, wired as the program wires it.
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "runner/run_session.h"
#include "runner/run_trace.h"
#include "tests/runner/run_world_fixture.h"

using namespace tavrin;

namespace {

class TraceTest : public tavrin::testing::RunWorldTest {};

// The opening isn't skipped, so the first swipe waits until frame 200. The trace is then read back
// line by line and sorted into scene lines, event lines and frame lines.
TEST_F(TraceTest, ScriptedRunWritesFramesAndEvents) {
    tavrin::testing::TempDir dir;
    std::string path = (dir.path() / "trace.jsonl").string();
    engine::ScriptedInput::Play(engine::ScriptedInput::Parse("200 swipe up\n"
                                                             "260 swipe left\n"
                                                             "320 swipe down\n"
                                                             "380 swipe right\n"));
    {
        // The trace lives in its own block, so it is closed and destroyed before the file is read.
        RunTrace trace;
        ASSERT_TRUE(trace.Open(path));
        trace.Install();
        // Runs 70 frames past the last swipe, which leaves time for its event to be written.
        Frames(450);
        trace.Close();
    }
    std::ifstream in(path);
    std::string line;
    int frames = 0, lastFrame = 0;
    std::vector<std::pair<std::string, int>> evs;
    std::set<int> states;
    std::vector<std::string> scenes;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line);
        // The scene line is also an event, so it is taken out first; otherwise evs would hold five
        // entries instead of four.
        if (j.contains("event") && j["event"] == "scene") {
            scenes.push_back(j["name"].get<std::string>());
            continue;
        }
        if (j.contains("event")) {
            evs.emplace_back(j["event"].get<std::string>(), j["frame"].get<int>());
            continue;
        }
        for (const char* k : {"frame", "time", "distance", "score", "coins", "speed", "state", "lane", "x", "y", "z",
                              "roadDifficulty", "roadSubject", "pauseRun"})
            ASSERT_TRUE(j.contains(k)) << k << " in " << line;
        // Frame lines count up from 1 without a gap or a repeat, as lastFrame starts at 0.
        EXPECT_EQ(j["frame"].get<int>(), lastFrame + 1);
        lastFrame = j["frame"].get<int>();
        states.insert(j["state"].get<int>());
        ++frames;
    }
    EXPECT_EQ(frames, 450);
    ASSERT_EQ(scenes.size(), 1u) << "the scene is named once, when the trace first sees it";
    EXPECT_EQ(scenes[0], engine::Application::Get().activeScene()->name());
    ASSERT_EQ(evs.size(), 4u);
    const char* expected[] = {"jump", "laneLeft", "roll", "laneRight"};
    const int at[] = {200, 260, 320, 380};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(evs[i].first, expected[i]);
        // An event may come up to 3 frames after its swipe but not before it: the jump scripted at
        // 200 has to fall within 200 to 203.
        EXPECT_GE(evs[i].second, at[i]);
        EXPECT_LE(evs[i].second, at[i] + 3) << "a scripted swipe acts within a few frames";
    }
    // The states come from the frame lines, so this shows that the moves really took place and
    // were not just announced.
    EXPECT_TRUE(states.count(PlayerState_Jump));
    EXPECT_TRUE(states.count(PlayerState_Roll));
}

TEST_F(TraceTest, FrameLineReportsTheRun) {
    SkipOpening();
    pc().ChangeLane(1);
    // Gives the hero time to reach the left lane at x -2 before the line is taken.
    Frames(20);
    auto j = nlohmann::json::parse(RunTrace::FrameLine());
    EXPECT_EQ(j["lane"].get<int>(), PlayerLane_Left);
    EXPECT_NEAR(j["x"].get<float>(), -2.f, 1e-3f);
    EXPECT_NEAR(j["distance"].get<float>(), gd().m_RunDistance, 1e-2f);
    EXPECT_NEAR(j["speed"].get<float>(), pc().runSpeed, 1e-3f);
    EXPECT_FALSE(j["pauseRun"].get<bool>());
    auto e = nlohmann::json::parse(RunTrace::EventLine("death", 2));
    EXPECT_EQ(e["event"], "death");
    // The event line is stamped with the current frame; the caller passes just a name and a value.
    EXPECT_EQ(e["frame"].get<int>(), engine::Time::frameCount);
}

// Only an untouched state of 0 is raised to 1. A later one such as 3 is kept, so starting a run
// doesn't set the tutorial back.
TEST_F(TraceTest, StartingARunFinishesTheTutorialState) {
    profile.guideState = 0;
    RunWorld::PrepareProfileForRun();
    EXPECT_EQ(profile.guideState, 1);
    profile.guideState = 3;
    RunWorld::PrepareProfileForRun();
    EXPECT_EQ(profile.guideState, 3);
}

} // namespace

namespace {

// Uses the plain engine fixture with a test profile, because here RunSession sets up the run
// itself from the scene.
class RunSessionTest : public tavrin::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must come before Start, which already writes the tutorial state to the profile.
        RunProfile::Set(&profile);
    }
    void TearDown() override {
        RunProfile::Set(nullptr);
        EngineTest::TearDown();
    }
    MemoryRunProfile profile;
};

TEST_F(RunSessionTest, StartsARunWithScriptAndTrace) {
    tavrin::testing::TempDir dir;
    std::string input = (dir.path() / "in.txt").string(), out = (dir.path() / "t.jsonl").string();
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // when Start reads it. The line with # is a remark and gives no command.
    std::ofstream(input) << "# two commands\n200 key F\n230 swipe left\n";
    profile.guideState = 0;
    RunSession session;
    std::string error;
    ASSERT_TRUE(session.Start(scene(), {true, input, out}, error)) << error;
    EXPECT_EQ(profile.guideState, 1) << "a player coming from the town has finished the tutorial";
    Frames(260);
    // Stops the session before its trace file is opened for reading.
    session.Stop();
    std::ifstream in(out);
    std::string line, all;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        all += line + "\n";
    }
    // At least one line per frame; the event lines come on top of the 260.
    EXPECT_GE(lines, 260);
    // Searches the raw text, so this depends on the trace writing no space after the colon.
    EXPECT_NE(all.find("\"event\":\"fly\""), std::string::npos) << "the developer key F started a flight";
    EXPECT_NE(all.find("\"event\":\"laneLeft\""), std::string::npos);
}

// Start has to return false for an unknown command, for a script that doesn't exist and for a
// trace path whose directory is missing. The same session is used throughout, so a failed start
// must not keep the next one from being tried.
TEST_F(RunSessionTest, BadInputIsReported) {
    tavrin::testing::TempDir dir;
    std::string input = (dir.path() / "in.txt").string();
    std::ofstream(input) << "12 wobble\n";
    RunSession session;
    std::string error;
    EXPECT_FALSE(session.Start(scene(), {false, input, ""}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(session.Start(scene(), {false, (dir.path() / "missing.txt").string(), ""}, error));
    EXPECT_FALSE(session.Start(scene(), {false, "", (dir.path() / "no/such/dir/t.jsonl").string()}, error));
}

} // namespace
