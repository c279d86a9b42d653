/*
 * Gives each reward test fresh shared state, a pinned clock and a searchable trace. SetUp clears
 * the singletons and statics on top of the engine fixture, then opens a trace file in the data
 * directory and collects reward warnings in a vector. Traced re-reads that file at each call, and
 * ClearTrace only moves the index where counting starts. TearDown resets the same statics again,
 * so the next test does not inherit them.
 */
#include "tests/rewards/rewards_fixture.h"

#include <fstream>

#include "foundation/language_data.h"
#include "platform/content/paths.h"
#include "platform/content/prefs.h"
#include "profile/new_player_data.h"
#include "rewards/box_script.h"
#include "rewards/daily_mission_manager.h"
#include "rewards/time_server.h"
#include "runflow/run_flow_links.h"
#include "runner/run_links.h"

namespace tavrin::testing {

void RewardsTest::SetUp() {
    EngineTest::SetUp();
    NewPlayerData::ResetInstance();
    engine::Prefs::Reload();
    BoxScript::ResetStatic();
    DailyMissionManager::Destroy();
    RewardLinks::Reset();
    RunLinks::Reset();
    RunFlowLinks::Reset();
    TimeServer::configPath.clear();
    SetNow(2024, 3, 5, 12);
    tracePath_ = dataDir() + "trace.jsonl";
    std::filesystem::create_directories(dataDir());
    ASSERT_TRUE(trace_.Open(tracePath_));
    trace_.Install();
    // The handler captures this fixture, so TearDown resets RewardLinks before the object goes
    // away.
    RewardLinks::Get().openWarning = [this](RewardWarning k, int id, std::function<void()> g) {
        warnings.push_back({k, id, std::move(g)});
    };
}

void RewardsTest::TearDown() {
    trace_.Close();
    DailyMissionManager::Destroy();
    RewardLinks::Reset();
    RunLinks::Reset();
    RunFlowLinks::Reset();
    EngineTest::TearDown();
    NewPlayerData::ResetInstance();
    engine::Prefs::Reload();
    BoxScript::ResetStatic();
    TimeServer::configPath.clear();
    TimeServer::timeoutSeconds = TimeServer::kTimeoutSeconds;
    DateTime::SetNowOverride(std::nullopt);
    DateTime::StartClockAt(std::nullopt);
}

NewPlayerData& RewardsTest::profile() { return NewPlayerData::Instance(); }

void RewardsTest::SetNow(int y, int mo, int d, int h, int mi, int s) {
    DateTime::SetNowOverride(DateTime::FromCivil(y, mo, d, h, mi, s));
}

std::vector<std::string> RewardsTest::TraceLines() const {
    std::vector<std::string> out;
    std::ifstream in(tracePath_);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The file is kept: with 7 lines written so far, counting starts at index 7.
void RewardsTest::ClearTrace() { traceSkip_ = TraceLines().size(); }

// Counts lines, not occurrences, so a line holding the piece twice adds one.
int RewardsTest::Traced(const std::string& piece) const {
    auto lines = TraceLines();
    int n = 0;
    for (size_t i = traceSkip_; i < lines.size(); ++i)
        if (lines[i].find(piece) != std::string::npos) ++n;
    return n;
}

} // namespace tavrin::testing
