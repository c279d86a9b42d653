// The developer panel's run jump: a running run goes to its next difficulty mark, then
// on by 1000 m; the town (no run on) is left alone.
#include <gtest/gtest.h>

#include "presentation/dev_tools.h"
#include "tests/runflow/run_flow_fixture.h"

namespace tavrin::testing {
namespace {

class DevToolsRunTest : public RunFlowTest {
protected:
    void PrepareProfile(NewPlayerData& p) override { p.SetGuideState(4); }
};

TEST_F(DevToolsRunTest, JumpRunDistanceGoesFromMarkToMarkOnlyInARun) {
    LoadUIScene();
    Frames(5);
    DevTools::JumpRunDistance();
    EXPECT_EQ(run().m_RunDistance, 0.f) << "no run on in the town";
    StartRunFromTown();
    Frames(1);
    hero().m_Invincible = true;
    std::vector<float> reached;
    for (int i = 0; i < 8; ++i) {
        DevTools::JumpRunDistance();
        reached.push_back(run().m_RunDistance);
        Frames(2);
    }
    ASSERT_EQ(reached.size(), 8u);
    const std::vector<float> marks = {200, 500, 900, 1400, 2000, 2700};
    for (size_t i = 0; i < marks.size(); ++i) EXPECT_FLOAT_EQ(reached[i], marks[i]) << i;
    EXPECT_NEAR(reached[7] - reached[6], 1000.f, 5.f) << "past the last mark, 1000 m a press";
}

} // namespace
} // namespace tavrin::testing
