/*
 * Checks that a run reading and writing through RunProfile reaches the real NewPlayerData and the
 * character and power-up tables. Install puts the adapter in place, then each value is compared
 * with its source in one direction or the other.
 */
#include <gtest/gtest.h>

#include "foundation/character_data.h"
#include "foundation/power_upgrade_data.h"
#include "profile/new_player_data.h"
#include "runner/new_player_data_run_profile.h"
#include "tests/support/engine_fixture.h"

using namespace tavrin;

namespace {

class RealProfileTest : public tavrin::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The profile is a singleton, so it is reset before and after each test to keep values
        // from leaking between them.
        NewPlayerData::ResetInstance();
        NewPlayerDataRunProfile::Install();
    }
    void TearDown() override {
        RunProfile::Set(nullptr);
        NewPlayerData::ResetInstance();
        EngineTest::TearDown();
    }
};

TEST_F(RealProfileTest, RunSeesTheProfileAndTables) {
    RunProfile& run = RunProfile::Get();
    auto& p = NewPlayerData::Instance();
    EXPECT_EQ(run.GetChosenCharacter(), p.GetChosenCharacter());
    EXPECT_EQ(run.GetScoreFactor(), p.GetScoreFactor());
    EXPECT_GE(run.GetScoreFactor(), 1);
    EXPECT_EQ(run.GetResurrectionNum(run.GetChosenCharacter()),
              CharacterData::Instance().GetResurrectionNum(p.GetChosenCharacter()));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(run.GetPowerUpTime(i), PowerUpgradeData::Instance().GetTime(i)) << i;
        EXPECT_GT(run.GetPowerUpTime(i), 0.f) << i;
    }
    // From here on the values go the other way: written through the run, read back from the
    // profile.
    run.SetGuideState(1);
    EXPECT_EQ(p.GetGuideState(), 1);
    run.SetScore(321);
    run.SetRunLevel(run.GetRunLevel() + 1);
    EXPECT_EQ(p.GetScore(), 321);
}

} // namespace
