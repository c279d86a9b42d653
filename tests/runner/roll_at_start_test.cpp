// A roll in the first frames of a run, while the hero still hangs a hair under the road.
#include <cmath>

#include <gtest/gtest.h>

#include "tests/runner/run_world_fixture.h"

using namespace tavrin;
using engine::Vec3;

namespace {

bool Finite(Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

class RollAtStartTest : public tavrin::testing::RunWorldTest, public ::testing::WithParamInterface<int> {
protected:
    // Rolls `delay` frames after the run is let go, then checks the hero stays on the road
    // and the run still moves on.
    void RollAndCheck(int delay, const char* when) {
        Frames(delay);
        pc().PlayerRoll();
        for (int i = 0; i < 90; ++i) {
            Frames(1);
            ASSERT_TRUE(Finite(hero())) << when << ", roll " << delay << " frames in, " << i + 1 << " frames later";
        }
        EXPECT_NEAR(hero().y, 0.f, 0.05f) << when << ", roll " << delay << " frames in";
        EXPECT_NE(pc().playerState, PlayerState_Roll) << when << ": the roll ended";
    }
};

TEST_P(RollAtStartTest, KeepsTheHeroOnTheRoadAtTheStart) {
    Frames(1);
    int f = FramesUntil([&] { return opened(); }, 300);
    ASSERT_GE(f, 0) << "the opening let the run go";
    RollAndCheck(GetParam(), "start");
}

TEST_P(RollAtStartTest, KeepsTheHeroOnTheRoadAfterARevive) {
    SkipOpening();
    Frames(20);
    pc().PlayerDead(3);
    Frames(100);
    pc().PlayerRevive();
    Frames(80);
    pc().StartRun();
    RollAndCheck(GetParam(), "revive");
}

INSTANTIATE_TEST_SUITE_P(FirstFrames, RollAtStartTest, ::testing::Range(0, 31, 3));

} // namespace
