// A long run with random swipes: the hero keeps to the road and its lanes.
#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "tests/runner/run_world_fixture.h"

using namespace tavrin;

namespace {

class LongRunTest : public tavrin::testing::RunWorldTest {};

TEST_F(LongRunTest, RandomSwipesKeepTheHeroOnItsLanes) {
    SkipOpening();
    // A fixed seed gives the same swipes on each run, so a failing frame number can be reproduced.
    engine::Random::Seed(99);
    engine::ScriptedInput s;
    int f0 = engine::Time::frameCount + 1;
    const engine::SwipeDirection dirs[] = {engine::SwipeDirection::Left, engine::SwipeDirection::Right,
                                           engine::SwipeDirection::Up, engine::SwipeDirection::Down};
    // Swipes come at least 4 frames apart, so many land while an earlier move is still going on.
    // The index relies on Range leaving out its upper bound, as dirs ends at 3.
    for (int f = f0; f < f0 + 3000; f += engine::Random::Range(4, 40)) s.AddSwipe(f, dirs[engine::Random::Range(0, 4)]);
    engine::ScriptedInput::Play(s);
    float lastZ = hero().z;
    // The 100 frames beyond the script let the last moves play out.
    for (int i = 0; i < 3100; ++i) {
        Frames(1);
        auto p = hero();
        ASSERT_GE(p.x, -2.001f) << "frame " << i;
        ASSERT_LE(p.x, 2.001f) << "frame " << i;
        ASSERT_GE(p.y, -0.01f) << "frame " << i;
        ASSERT_LT(p.y, 2.f) << "frame " << i;
        ASSERT_GT(p.z, lastZ) << "always forward, frame " << i;
        lastZ = p.z;
    }
    EXPECT_GT(gd().m_RunDistance, 500.f);
    EXPECT_LE(world.road->pieces().size(), 6u) << "old pieces are dropped";
    // In the middle of a lane change x lies between two lanes, so the exact position is compared
    // just when none is under way.
    if (!pc().m_bChangeLane) {
        float lanes[] = {-2.f, 0.f, 2.f};
        EXPECT_FLOAT_EQ(hero().x, lanes[pc().playLane == PlayerLane_Left ? 0 : pc().playLane == PlayerLane_Right ? 2 : 1]);
    }
}

} // namespace
