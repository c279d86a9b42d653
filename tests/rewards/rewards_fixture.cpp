#include "tests/rewards/rewards_fixture.h"

#include "foundation/language_data.h"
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
    RewardLinks::Get().traceEvent = [this](const std::string& line) { trace.push_back(line); };
    RewardLinks::Get().openWarning = [this](RewardWarning k, const std::string& t, std::function<void()> g) {
        warnings.push_back({k, t, std::move(g)});
    };
}

void RewardsTest::TearDown() {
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

int RewardsTest::Traced(const std::string& piece) const {
    int n = 0;
    for (auto& l : trace)
        if (l.find(piece) != std::string::npos) ++n;
    return n;
}

} // namespace tavrin::testing
