/*
 * Checks the pure arithmetic behind the runner with worked numbers and no world or frames: speed
 * tiers, jump launch, lane positions, easing, swipe angles and camera damping. The swipe helpers
 * form a chain, from two points to an angle, to whole degrees, to a direction, to a tutorial id.
 * Many cases sit right on a boundary, where a change in rounding or comparison would show first.
 */
#include <gtest/gtest.h>

#include "runner/player_controller.h"
#include "runner/player_input_controller.h"
#include "runner/runner_math.h"

using namespace tavrin;
using engine::Vec2;
using engine::Vec3;

namespace {

TEST(RunnerMath, TierSpeeds) {
    const float expected[] = {10.5f, 11, 12, 13.5f, 14, 15, 16.5f};
    for (int tier = 1; tier <= 7; ++tier) EXPECT_FLOAT_EQ(runmath::TierSpeed(tier), expected[tier - 1]) << tier;
    EXPECT_FLOAT_EQ(runmath::TierSpeed(8), 16.5f) << "past the last tier the top speed holds";
    EXPECT_FLOAT_EQ(runmath::TierSpeed(0), 10.5f);
}

// For height 1.8 the weak gravity covers the top 0.27, so the change speed is sqrt(2 * 15 * 0.27),
// about 2.85. The strong one covers the other 1.53, giving a launch of sqrt(8.1 + 2 * 55 * 1.53),
// about 13.28. The rise takes 10.43 / 55 + 2.85 / 15, about 0.38 seconds.
TEST(RunnerMath, JumpLaunchAndPhases) {
    struct Case { float h, launch, phaseSeconds; };
    // rise time: strong gravity until the change speed, then the weak one to the top
    for (Case c : {Case{1.8f, 13.28f, 0.38f}, Case{6.f, 24.25f, 0.69f}}) {
        auto l = runmath::JumpLaunchFor(c.h, 55, 15, 0.15f);
        EXPECT_NEAR(l.velocity, c.launch, 0.01f) << c.h;
        float up = (l.velocity - l.velocityChangeGravity) / 55.f + l.velocityChangeGravity / 15.f;
        EXPECT_NEAR(up, c.phaseSeconds, 0.01f) << c.h;
        // the weak phase covers the top 15% of the height
        EXPECT_NEAR(l.velocityChangeGravity * l.velocityChangeGravity / (2 * 15.f), 0.15f * c.h, 1e-4f);
    }
}

// Lanes lie 2 units apart. The result is an x when the road runs along z and a z when it runs
// along x, and left follows the running direction.
TEST(RunnerMath, LaneCoordinates) {
    struct Case { Vec3 piece, dir; PlayerLane lane; float expected; };
    const Case cases[] = {
        {{10, 0, 0}, {0, 0, 1}, PlayerLane_Left, 8},     // along +z: left is -x
        {{10, 0, 0}, {0, 0, 1}, PlayerLane_Right, 12},
        {{10, 0, 0}, {0, 0, 1}, PlayerLane_Middle, 10},
        {{0, 0, 5}, {-1, 0, 0}, PlayerLane_Left, 3},     // along -x: left lies at piece.z - 2
        {{0, 0, 5}, {1, 0, 0}, PlayerLane_Left, 7},      // along +x: left is +z
        {{0, 0, 5}, {0, 0, -1}, PlayerLane_Left, 2},     // along -z, from piece.x 0: left is +x
    };
    for (auto& c : cases) EXPECT_FLOAT_EQ(runmath::LaneCoordinate(c.piece, c.dir, c.lane), c.expected);
}

TEST(RunnerMath, AlignGoalSnapsOrEases) {
    EXPECT_FLOAT_EQ(runmath::AlignGoal(0.04f, 0.f), 0.f) << "within 0.05 it snaps in one frame";
    EXPECT_FLOAT_EQ(runmath::AlignGoal(1.f, 0.f), 0.9f) << "further away it moves a tenth of the way";
    EXPECT_FLOAT_EQ(runmath::AlignGoal(-3.f, -2.f), -2.9f);
}

// The angle is cut towards zero and negatives get 360 added, so -44.9 becomes -44 and then 316. In
// whole degrees up is 45 to 134, left 135 to 224, down 225 to 315, and right the rest.
TEST(RunnerMath, SwipeAngleTable) {
    struct Case { float atan2deg; runmath::Swipe swipe; int guide; };
    const Case cases[] = {
        {45.f, runmath::Swipe::Up, 4},       {44.9f, runmath::Swipe::Right, 2},
        {-45.f, runmath::Swipe::Down, 5},    {-44.9f, runmath::Swipe::Right, 2},
        {0.f, runmath::Swipe::Right, 2},     {134.9f, runmath::Swipe::Up, 4},
        {135.f, runmath::Swipe::Left, 3},    {180.f, runmath::Swipe::Left, 3},
        {-135.f, runmath::Swipe::Down, 5},   {-135.5f, runmath::Swipe::Down, 5},  // truncated to -135: 225
        {-136.f, runmath::Swipe::Left, 3},   {90.f, runmath::Swipe::Up, 4},
    };
    for (auto& c : cases) {
        auto s = runmath::SwipeFromDegrees(runmath::SwipeDegrees(c.atan2deg));
        EXPECT_EQ(s, c.swipe) << c.atan2deg;
        EXPECT_EQ(runmath::SwipeGuideId(s), c.guide) << c.atan2deg;
    }
    EXPECT_EQ(runmath::SwipeDegrees(-44.9f), 316);
    EXPECT_EQ(runmath::SwipeDegrees(-45.f), 315);
}

TEST(RunnerMath, AngleAndLengthHelpers) {
    EXPECT_FLOAT_EQ(PlayerInputController::GetAngleAtan2(Vec2(0, 0), Vec2(10, 10)), 45.f);
    // Starts away from the origin, because 44.99999 would be cut to 44 and turn an up swipe into a
    // right one.
    EXPECT_EQ(runmath::SwipeDegrees(PlayerInputController::GetAngleAtan2(Vec2(3, 7), Vec2(13, 17))), 45)
        << "an exact diagonal must not truncate to 44";
    EXPECT_FLOAT_EQ(PlayerInputController::GetAngleAtan2(Vec2(0, 0), Vec2(-1, 0)), 180.f);
    // 3 across and 4 up give 9 + 16, so a caller has to compare against a squared threshold.
    EXPECT_FLOAT_EQ(PlayerInputController::GetMoveLength(Vec2(1, 1), Vec2(4, 5)), 25.f) << "squared, not rooted";
}

TEST(RunnerMath, CameraHeightDamping) {
    // 6 units a second, never past the target
    EXPECT_FLOAT_EQ(runmath::DampHeight(0, 3, 6, 6, 0.1f), 0.6f);
    // A full step of 0.6 would reach 3.5, so the result stops at the target.
    EXPECT_FLOAT_EQ(runmath::DampHeight(2.9f, 3, 6, 6, 0.1f), 3.f);
    EXPECT_FLOAT_EQ(runmath::DampHeight(3, 0, 6, 6, 0.1f), 2.4f);
    EXPECT_FLOAT_EQ(runmath::DampHeight(0.2f, 0, 6, 6, 0.1f), 0.f);
}

} // namespace
