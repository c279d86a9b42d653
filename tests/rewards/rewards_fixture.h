#pragma once
// A headless engine with a fresh profile, preferences and reward state per test, the
// clock pinned, and the reward trace and warnings collected.
#include <string>
#include <vector>

#include "foundation/date_time.h"
#include "rewards/reward_links.h"
#include "runner/run_trace.h"
#include "tests/support/engine_fixture.h"

namespace tavrin {
class NewPlayerData;
}

namespace tavrin::testing {

class RewardsTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    NewPlayerData& profile();
    void SetNow(int y, int mo, int d, int h = 0, int mi = 0, int s = 0);
    void SetNow(const DateTime& t) { DateTime::SetNowOverride(t); }
    DateTime Now() const { return DateTime::Now(); }
    // how many lines of the program's trace since the last ClearTrace contain `piece`
    int Traced(const std::string& piece) const;
    void ClearTrace();

    struct Warning {
        RewardWarning kind;
        int textId;
        std::function<void()> goAndGet;
    };
    std::vector<Warning> warnings;

private:
    RunTrace trace_;
    std::string tracePath_;
    size_t traceSkip_ = 0;
    std::vector<std::string> TraceLines() const;
};

} // namespace tavrin::testing
