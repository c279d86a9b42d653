#pragma once
// A headless engine with a fresh profile, preferences and reward state per test, the
// clock pinned, and the reward trace and warnings collected.
#include <string>
#include <vector>

#include "foundation/date_time.h"
#include "rewards/reward_links.h"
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
    // how many trace lines contain `piece`
    int Traced(const std::string& piece) const;

    struct Warning {
        RewardWarning kind;
        std::string text;
        std::function<void()> goAndGet;
    };
    std::vector<Warning> warnings;
    std::vector<std::string> trace;
};

} // namespace tavrin::testing
