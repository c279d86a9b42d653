// The camera target and the rig following it.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "tests/runner/run_world_fixture.h"

using namespace tavrin;
using engine::Vec3;

namespace {

// Compares two points frame by frame: the VirtualPlayer transform, which is the point being
// followed, and the transform of world.camera, which trails it. Reading them apart lets a test
// tell a wrong target from a slow follow. Frames(n) steps the world at 60 frames a second, so
// speeds below are checked as distance per frame.
class CameraTest : public tavrin::testing::RunWorldTest {
protected:
    Vec3 target() { return VirtualPlayer::Instance->transform().position(); }
    Vec3 rig() { return world.camera->transform().position(); }
};

TEST_F(CameraTest, TargetStaysWithinTheRoadSideways) {
    SkipOpening();
    pc().ChangeLane(1);
    Frames(30);
    ASSERT_EQ(pc().playLane, PlayerLane_Left);
    EXPECT_FLOAT_EQ(hero().x, -2.f);
    EXPECT_FLOAT_EQ(target().x, -1.25f) << "on a piece along +z the target keeps 1.25 of the centre line";
    EXPECT_FLOAT_EQ(rig().x, -1.25f);
    pc().ChangeLane(2);
    pc().ChangeLane(2);  // queued: on to the right lane
    Frames(40);
    EXPECT_EQ(pc().playLane, PlayerLane_Right);
    EXPECT_FLOAT_EQ(target().x, 1.25f);
}

TEST_F(CameraTest, LaneChangeEasesTheRigHalfWayPerFrame) {
    SkipOpening();
    struct Sample { float rig, target; bool easing; };
    // Reads rig, target and flag after the same frame, so each sample can be checked against the
    // rig position of the sample before it.
    auto follow = [&](int n) {
        std::vector<Sample> out;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            out.push_back({rig().x, target().x, world.camera->dampingXFlag});
        }
        return out;
    };
    // Must be read before the request, as it is the starting point for the first sample's step.
    float before = rig().x;
    pc().ChangeLane(2);
    auto s = follow(14);
    ASSERT_FLOAT_EQ(s.back().target, 1.25f);
    EXPECT_NEAR(s.back().rig, 1.25f, 1e-3f) << "settles on the target";
    int eased = 0;
    float prev = before;
    for (auto& f : s) {
        // while easing, each frame covers half of what is left to the target
        if (f.easing && std::fabs(f.target - f.rig) > 0.05f) {
            // With the target at 1.25 and the rig at 0.25, the next frame must put the rig at
            // 0.75.
            EXPECT_NEAR(f.rig, prev + (f.target - prev) * 0.5f, 1e-4f);
            ++eased;
        }
        prev = f.rig;
    }
    // Without this count the loop could pass having checked no frame at all.
    EXPECT_GE(eased, 3) << "the rig lags the target during the change";

    // in flight the rig covers 0.3 of the way
    profile.powerUpTimes[3] = 10.f;
    FramesUntil([&] { return !pc().startSpeedCheck; });
    pc().PlayStartFly();
    FramesUntil([&] { return pc().isFlying(); }, 200);
    Frames(5);
    // The rig now rests near 1.25, and the change to the left brings the target back to 0.
    prev = rig().x;
    pc().ChangeLane(1);
    s = follow(20);
    eased = 0;
    for (auto& f : s) {
        if (f.easing && std::fabs(f.target - f.rig) > 0.05f) {
            EXPECT_NEAR(f.rig, prev + (f.target - prev) * 0.3f, 1e-4f);
            ++eased;
        }
        prev = f.rig;
    }
    EXPECT_GE(eased, 3);
    // Each frame leaves 0.7 of the gap, so 14 of the 20 frames already bring 1.25 down to about
    // 0.0085.
    EXPECT_NEAR(rig().x, 0.f, 0.01f);
}

TEST_F(CameraTest, SteppingOntoAHighRoadRaisesTheCameraAtSixUnitsASecond) {
    SkipOpening();
    ASSERT_NEAR(rig().y, 0.f, 0.01f);
    StandOn("HighRoad", 3.f);  // 10 frames on it already
    EXPECT_EQ(pc().roadHeight, RoadHeight_HighRoad);
    EXPECT_NEAR(target().y, 3.f, 0.01f);
    float y10 = rig().y;
    EXPECT_GT(y10, 0.5f);
    EXPECT_LT(y10, 1.2f) << "rising at 6 per second, not jumping there";
    int rest = FramesUntil([&] { return rig().y >= 3.f - 1e-3f; }, 60);
    // 3 units at 6 per second take 30 frames; the 10 spent inside StandOn are added back.
    EXPECT_NEAR(10 + rest, 30, 3) << "3 units in about half a second";
    EXPECT_FALSE(world.camera->dampingYFlag);
    // the child camera moves to its high pose over 2 s
    Frames(120);
    auto& cam = world.camera->mainCamera->transform();
    EXPECT_NEAR(cam.localPosition().y, 4.3f, 1e-3f);
    EXPECT_NEAR(cam.localPosition().z, -4.2f, 1e-3f);
}

TEST_F(CameraTest, RunningOffAHighRoadSinksTheCamera) {
    SkipOpening();
    float z = hero().z;
    // The raised piece starts 2 behind the hero and is 20 long, so it ends 18 ahead of where the
    // hero is placed.
    RaisedRoad("HighRoad", 3.f, z - 2.f, 20.f);
    pc().transform().set_position(Vec3(0, 3.02f, z));
    Frames(60);  // reach the high level, then run off its end
    ASSERT_NEAR(rig().y, 3.f, 0.01f);
    float last = rig().y;
    bool sawDrop = false, sawDropping = false;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        float y = rig().y;
        EXPECT_LE(last - y, 6.f / 60.f + 1e-4f) << "sinks at most 6 per second";
        // Both conditions may hold for a few frames only, so they are noted as they pass and
        // checked after the loop.
        if (root().action_run.highDownFlag()) sawDropping = true;
        // The target reaches the ground while curRoadHeight still holds the old 3; this catches
        // the frames between the two changes.
        if (target().y == 0.f && pc().curRoadHeight == 3.f) sawDrop = true;
        last = y;
    }
    EXPECT_TRUE(sawDropping) << "the run action saw the drop from height";
    EXPECT_TRUE(sawDrop) << "the target went to the ground once the hero was 2 below the road level";
    EXPECT_FLOAT_EQ(pc().curRoadHeight, 0.f);
    EXPECT_NEAR(rig().y, 0.f, 1e-3f);
    EXPECT_GE(gd().downFormHigh, 1.f);
    auto& cam = world.camera->mainCamera->transform();
    EXPECT_NEAR(cam.localPosition().y, 3.8f, 1e-3f) << "back in the low pose";
}

} // namespace
