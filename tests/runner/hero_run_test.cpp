// The hero on the real engine: speed ramp, jumps, rolls, lane changes.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "runner/road_node.h"
#include "tests/runner/run_world_fixture.h"

using namespace tavrin;
using engine::Vec3;

namespace {

// Drives the hero through the same calls the game uses, such as PlayerJump, PlayerRoll and
// ChangeLane, then steps frames and checks position, state and the names collected in events.
// Durations are checked as frame counts at 60 a second, with a small allowance for the frame on
// which a change is noticed.
class HeroRunTest : public tavrin::testing::RunWorldTest {
protected:
    // Compares whole names, so "jump" does not count a "bigJump".
    int Count(const char* name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
    // Frames until the hero is back in the run action on the ground; the highest point on the way.
    float PeakUntilLanded(int max = 240) {
        float peak = hero().y;
        for (int i = 0; i < max; ++i) {
            Frames(1);
            peak = std::max(peak, hero().y);
            // Both are required, since the run state alone does not say that the hero is on the
            // ground. If this does not happen within max frames, the peak is returned all the
            // same, so callers check the landing separately where it matters.
            if (pc().playerState == PlayerState_Run && pc().IsGrounded()) break;
        }
        return peak;
    }
};

TEST_F(HeroRunTest, OpeningMoveStartsTheRunOnTheRoad) {
    Frames(1);
    EXPECT_FALSE(pc().startSpeedCheck);
    int f = FramesUntil([&] { return pc().startSpeedCheck; }, 200);
    // Two seconds are 120 frames.
    EXPECT_NEAR(f, 120, 2) << "running starts when the 2 s start-camera move completes";
    EXPECT_FALSE(gd().pauseRun);
    EXPECT_FALSE(world.camera->startCamera->gameObject().activeSelf());
    Frames(120);
    EXPECT_NE(pc().inRoadNode, nullptr);
    EXPECT_EQ(pc().playerState, PlayerState_Run);
    EXPECT_NEAR(hero().y, 0.f, 0.05f);
    EXPECT_GT(gd().m_RunDistance, 5.f);
    EXPECT_FLOAT_EQ(gd().m_GameScore, gd().m_RunDistance) << "score factor 1, no double score";
}

TEST_F(HeroRunTest, RampReachesTheTierSpeedAfterTwoSeconds) {
    SkipOpening();
    struct Case { int tier; float target; };
    for (Case c : {Case{1, 10.5f}, Case{3, 12.f}, Case{7, 16.5f}}) {
        gd().roadDifficulty = c.tier;
        // Starts the ramp again from 4, so each tier is measured from the same speed although the
        // hero is already running.
        pc().realStartRun();
        EXPECT_FLOAT_EQ(pc().runSpeed, 4.f) << c.tier;
        Frames(60);
        // The ramp is linear, so one second is the midpoint: tier 1 is at 4 + 6.5 / 2 = 7.25 and
        // tier 7 at 10.25.
        EXPECT_NEAR(pc().runSpeed, 4.f + (c.target - 4.f) * 0.5f, 1e-3f) << c.tier;
        Frames(60);
        EXPECT_NEAR(pc().runSpeed, c.target, 1e-3f) << c.tier;
        Frames(2);
        EXPECT_FALSE(pc().startSpeedCheck) << c.tier;
        EXPECT_FLOAT_EQ(pc().runSpeed, c.target) << c.tier;
        Frames(60);
        EXPECT_FLOAT_EQ(pc().runSpeed, c.target) << "and holds it";
    }
}

TEST_F(HeroRunTest, RampClockRunsOnWhileTheRunIsFrozen) {
    SkipOpening();
    pc().realStartRun();
    Frames(30);
    float z = hero().z;
    gd().pauseRun = true;
    // 30 running and 95 frozen frames make 125, just over the 120 of the ramp. Counting only the
    // running ones would leave the speed at about 5.6.
    Frames(95);
    EXPECT_FLOAT_EQ(hero().z, z) << "nothing moves while frozen";
    EXPECT_FALSE(pc().startSpeedCheck) << "but the 2 s of the ramp have passed";
    EXPECT_FLOAT_EQ(pc().runSpeed, 10.5f);
    gd().pauseRun = false;
    Frames(1);
    EXPECT_FLOAT_EQ(pc().runSpeed, 10.5f) << "unfrozen at the tier speed, not part-way up the ramp";
}

TEST_F(HeroRunTest, JumpApexFromEachRoadHeight) {
    struct Case { const char* tag; float road; bool big; };
    const Case cases[] = {{"Road", 0, false},       {"HalfHighRoad", 1.5f, false}, {"HighRoad", 3, false},
                          {"Road", 0, true},        {"HalfHighRoad", 1.5f, true},  {"HighRoad", 3, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.big ? " big" : " normal"));
        // Each case gets a new world, so no road, height or queued request carries over. The calls
        // stay paired because the framework's own TearDown closes the last SetUp.
        TearDown();
        SetUp();
        SkipOpening();
        if (c.road > 0) StandOn(c.tag, c.road);
        ASSERT_FLOAT_EQ(pc().curRoadHeight, c.road);
        ASSERT_TRUE(pc().IsGrounded());
        // Read after StandOn, because the camera target has by then moved up to the raised road.
        float camStart = VirtualPlayer::Instance->transform().position().y;
        float camPeak = camStart;
        pc().PlayerJump(c.big);
        float peak = hero().y;
        // Written out instead of calling PeakUntilLanded because the camera target's highest point
        // has to be followed over the same frames.
        for (int i = 0; i < 240; ++i) {
            Frames(1);
            peak = std::max(peak, hero().y);
            camPeak = std::max(camPeak, VirtualPlayer::Instance->transform().position().y);
            if (pc().playerState == PlayerState_Run && pc().IsGrounded()) break;
        }
        float h = c.big ? 6.f : 1.8f;
        // frame stepping overshoots by at most half a frame of the launch speed (13.3 or 24.3 at 60 fps)
        EXPECT_NEAR(peak, c.road + h, c.big ? 0.2f : 0.06f);
        // The lower bound is much tighter than the upper: a jump may overshoot a little but must
        // not fall short. A big jump from the high road has to reach 3 + 6 = 9.
        EXPECT_GE(peak, c.road + h - 0.01f);
        EXPECT_NEAR(hero().y, c.road, 0.03f) << "lands back on its road";
        // The camera follows big jumps only. From the high road its target has to pass 8, while a
        // normal jump leaves it at 3.
        if (c.big)
            EXPECT_GT(camPeak, c.road + 5.f) << "a big jump lifts the camera";
        else
            EXPECT_NEAR(camPeak, c.road, 0.03f) << "a normal jump leaves the camera's height";
    }
}

TEST_F(HeroRunTest, SecondJumpIsQueuedAndStartsOnLanding) {
    SkipOpening();
    pc().PlayerJump();
    Frames(10);
    pc().PlayerJump();
    Frames(2);
    pc().PlayerJump();  // a third while the first is in the air: not queued
    EXPECT_EQ(root().action_jump.continueEnterCount(), 1);
    int landed = FramesUntil([&] { return pc().IsGrounded(); }, 120);
    ASSERT_GT(landed, 0);
    EXPECT_EQ(Count("jump"), 1);
    // the landing lasts 0.1 s, then the queued jump takes off without a new request
    int second = FramesUntil([&] { return Count("jump") == 2; }, 20);
    // 0.1 s is 6 frames.
    EXPECT_NEAR(second, 6, 1);
    EXPECT_EQ(pc().playerState, PlayerState_Jump);
    float peak = PeakUntilLanded();
    EXPECT_NEAR(peak, 1.8f, 0.06f);
    // Long enough for a wrongly kept third jump to pass its landing delay and show up in the
    // count.
    Frames(30);
    EXPECT_EQ(Count("jump"), 2) << "the third request was not kept";
    EXPECT_TRUE(root().action_jump.continueBigJumpFlag.empty());
}

TEST_F(HeroRunTest, QueuedJumpAfterBigJumpIsNormal) {
    SkipOpening();
    pc().PlayerJump(true);
    Frames(10);
    pc().PlayerJump(false);
    FramesUntil([&] { return Count("jump") == 1; }, 200);
    // The height belongs to the request and not to the chain: the queued jump must use 1.8 and not
    // inherit the 6 of the big jump before it.
    EXPECT_FLOAT_EQ(root().action_jump.m_jumpHeight, 1.8f);
    EXPECT_EQ(Count("bigJump"), 1);
}

TEST_F(HeroRunTest, LaneChangeDropsTheQueuedJump) {
    SkipOpening();
    pc().PlayerJump();
    Frames(8);
    pc().PlayerJump();
    pc().ChangeLane(1);
    // The lane change empties the queue at once but leaves the jump in the air alone, so exactly
    // one jump is counted below.
    EXPECT_EQ(root().action_jump.continueEnterCount(), 0);
    PeakUntilLanded();
    Frames(30);
    EXPECT_EQ(Count("jump"), 1);
}

TEST_F(HeroRunTest, RollCancelsAJumpAndPutsTheHeroDown) {
    SkipOpening();
    pc().PlayerJump();
    Frames(12);
    // Makes sure the roll really starts near the top of the jump, since on the ground the checks
    // on height would prove nothing.
    ASSERT_GT(hero().y, 1.5f);
    pc().PlayerRoll();
    EXPECT_EQ(pc().playerState, PlayerState_Roll);
    EXPECT_FALSE(root().action_jump.isCurrent());
    EXPECT_TRUE(root().action_roll.isCurrent());
    EXPECT_TRUE(pc().animationController->GetBool("JumpToRoll")) << "the roll from the air";
    Frames(1);
    EXPECT_NEAR(hero().y, 0.f, 0.03f) << "on the surface below at once";
    // the roll lasts 1 s; asking again meanwhile does not restart it
    Frames(30);
    pc().PlayerRoll();
    int back = FramesUntil([&] { return pc().playerState == PlayerState_Run; }, 120);
    // 31 of the roll's 60 frames have passed, so 29 remain. Had the second request restarted it,
    // this would be about 60.
    EXPECT_NEAR(back, 29, 2);
    EXPECT_EQ(Count("roll"), 1);
}

TEST_F(HeroRunTest, LaneChanges) {
    struct Case {
        const char* what;
        PlayerLane start;
        int first, second, gap;  // requests (1 left, 2 right) and the frames between them
        PlayerLane end;
        float x;
    };
    // Lanes lie 2 apart, at -2, 0 and 2. A request made during a change is still carried out if
    // there is a lane left on that side: from the right, two quick lefts end at -2, but from the
    // middle the second left has nowhere to go.
    const Case cases[] = {
        {"middle: left then right before it completes", PlayerLane_Middle, 1, 2, 1, PlayerLane_Middle, 0},
        {"middle: right then left before it completes", PlayerLane_Middle, 2, 1, 1, PlayerLane_Middle, 0},
        {"right: left, left quickly", PlayerLane_Right, 1, 1, 1, PlayerLane_Left, -2},
        {"middle: left, left quickly (second ignored)", PlayerLane_Middle, 1, 1, 1, PlayerLane_Left, -2},
        {"left: left does nothing", PlayerLane_Left, 1, 0, 0, PlayerLane_Left, -2},
        {"middle: left, then later right", PlayerLane_Middle, 1, 2, 20, PlayerLane_Middle, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        SkipOpening();
        // The world starts in the middle lane, so a side lane is reached by a real change that is
        // given time to finish.
        if (c.start != PlayerLane_Middle) {
            pc().ChangeLane(c.start == PlayerLane_Left ? 1 : 2);
            Frames(30);
            ASSERT_EQ(pc().playLane, c.start);
        }
        float xBefore = hero().x;
        pc().ChangeLane(c.first);
        // At the edge the action ends within the request itself, so neither the action nor the
        // flag may be left set, and the hero must not move sideways.
        if (c.start == PlayerLane_Left && c.first == 1) {
            EXPECT_FALSE(root().action_changeLineLeft.isCurrent()) << "entered and left at once";
            EXPECT_FALSE(pc().m_bChangeLane);
            Frames(1);
            EXPECT_FLOAT_EQ(hero().x, xBefore);
        }
        if (c.second) {
            Frames(c.gap);
            pc().ChangeLane(c.second);
            // Picks the rows that turn back one frame into a change. There playLane must already
            // name the first target lane, because the second change is worked out from it.
            if (c.start == PlayerLane_Middle && c.first != c.second && c.gap == 1) {
                EXPECT_EQ(pc().playLane, c.first == 1 ? PlayerLane_Left : PlayerLane_Right)
                    << "the interrupted change counts as done for the instant between";
            }
        }
        // Leaves room for the first change and for one that follows it, at about 6 frames each.
        Frames(40);
        EXPECT_EQ(pc().playLane, c.end);
        EXPECT_NEAR(hero().x, c.x, 1e-3f);
        EXPECT_FALSE(pc().m_bChangeLane);
    }
}

TEST_F(HeroRunTest, DoubleChangeCountsASecondRequestDuringAChange) {
    struct Case {
        const char* what;
        float changeTime;
        int gap;  // frames between the two requests
        float counted;
    };
    // A change of 0.1 s lasts 6 frames. With a gap of 3 it is still moving and the request counts;
    // with 20 the window is still open but the change is over, so it does not. In the last row 70
    // frames are past the one-second window but inside the 1.5 s change.
    const Case cases[] = {
        {"second request while the first still moves", 0.1f, 3, 1},
        {"second request after the first has landed", 0.1f, 20, 0},
        // a slow change outlasts the one-second window; the second request reopens it and still counts
        {"slow change, window closed meanwhile", 1.5f, 70, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        SkipOpening();
        pc().changeTime = c.changeTime;
        pc().ChangeLane(2);
        Frames(c.gap);
        pc().ChangeLane(1);
        EXPECT_FLOAT_EQ(gd().doubleChangeTimes, c.counted);
        // The second request opens the window again whether or not it was counted.
        EXPECT_TRUE(gd().m_doubleChangeCheck);
    }
}

TEST_F(HeroRunTest, LanesAndCameraOnPiecesRunningEachWay) {
    struct Case {
        const char* what;
        Vec3 dir;
        float leftAcross;    // the left lane's across coordinate, from the piece's
        float targetAcross;  // the camera target's, held within 1.25 of the centre line
    };
    const Case cases[] = {
        {"along +z: left is -x", {0, 0, 1}, -2, -1.25f},
        {"along -z: left is +x", {0, 0, -1}, 2, 1.25f},
        {"along +x: left is +z", {1, 0, 0}, 2, 1.25f},
        {"along -x: left is -z", {-1, 0, 0}, -2, -1.25f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        SkipOpening();
        Vec3 h = hero();
        // Reaches 1000 units to each side along z and, once widened below, along x, so the hero
        // can run any of the four ways without leaving the ground.
        auto& floor = RaisedRoad("Road", 1.f, h.z - 1000.f, 2000.f);
        floor.GetComponent<engine::BoxCollider>()->center.y = -0.5f;
        floor.GetComponent<engine::BoxCollider>()->size.x = 2000.f;
        // a piece whose centre line is off the hero's, so the alignment has to bring it over
        auto& piece = scene().CreateObject("Turned", &world.root->transform());
        // Offset on both axes, so the hero starts half a unit off the centre line whichever axis
        // turns out to be the sideways one.
        Vec3 centre(h.x + 0.5f, 0, h.z + 0.5f);
        piece.transform().set_position(centre);
        auto& node = piece.AddComponent<RoadNode>();
        node.RoadNodeDirection = c.dir;
        // Enters the piece by a direct call, so the result does not depend on the hero touching
        // it.
        pc().EnterRoad(node);
        bool alongX = c.dir.x != 0;
        // Gives the coordinate at right angles to the running direction: z on a piece along x, x
        // on a piece along z.
        auto across = [&](Vec3 p) { return alongX ? p.z : p.x; };
        float centreAcross = across(centre);
        Frames(90);
        EXPECT_NEAR(across(hero()), centreAcross, 1e-3f) << "eased onto the middle lane";
        pc().ChangeLane(1);
        Frames(30);
        EXPECT_EQ(pc().playLane, PlayerLane_Left);
        // For the piece along +x, left is +z, so the hero has to end at the centre's z plus 2.
        EXPECT_NEAR(across(hero()), centreAcross + c.leftAcross, 1e-3f);
        EXPECT_NEAR(across(VirtualPlayer::Instance->transform().position()), centreAcross + c.targetAcross, 1e-3f);
        EXPECT_NEAR(across(world.camera->transform().position()), centreAcross + c.targetAcross, 1e-3f);
        Vec3 before = hero();
        Frames(6);
        Vec3 moved = hero() - before;
        // Multiplying by the direction's sign makes forward positive for all four pieces, so
        // running backwards fails.
        EXPECT_GT(alongX ? moved.x * c.dir.x : moved.z * c.dir.z, 0.5f) << "runs the piece's way";
    }
}

TEST_F(HeroRunTest, LaneChangeTakesAboutATenthOfASecond) {
    SkipOpening();
    pc().ChangeLane(2);
    EXPECT_FLOAT_EQ(pc().velocity_x, 20.f) << "2 units in 0.1 s";
    int f = FramesUntil([&] { return !pc().m_bChangeLane; }, 30);
    EXPECT_NEAR(f, 6, 1);
    // Adding up steps of a third of a unit would not be sure to give exactly 2, so the final frame
    // has to set the lane position itself.
    EXPECT_FLOAT_EQ(hero().x, 2.f) << "set exactly onto the lane";
    EXPECT_FLOAT_EQ(pc().velocity_x, 0.f);
}

TEST_F(HeroRunTest, AlignmentEasesTheHeroOntoItsLane) {
    SkipOpening();
    Vec3 p = hero();
    pc().transform().set_position(Vec3(1.f, p.y, p.z));
    Frames(1);
    EXPECT_NEAR(hero().x, 0.9f, 1e-4f) << "a tenth of the way per frame";
    // A plain tenth of the way would leave 0.036 here, so reaching exactly 0 shows the snap.
    pc().transform().set_position(Vec3(0.04f, hero().y, hero().z));
    Frames(1);
    EXPECT_FLOAT_EQ(hero().x, 0.f) << "close enough: snapped";
}

TEST_F(HeroRunTest, FootstepsOnlyWhileRunning) {
    std::vector<std::string> sounds;
    RunLinks::Get().playSound = [&](const std::string& n, float) {
        // True only for names that begin with "run", which keeps other sounds out of the list.
        if (n.rfind("run", 0) == 0) sounds.push_back(n);
    };
    SkipOpening();
    sounds.clear();
    Frames(60);
    // One step every 20 frames at this point of the run.
    ASSERT_EQ(sounds.size(), 3u);
    // The index has moved on by three since the first sound in the list, so 3 is taken off before
    // wrapping into run1 to run6. An index of 7 gives (7 - 3) % 6 + 1 = 5, so "run5".
    EXPECT_EQ(sounds[0], "run" + std::to_string((pc().footstepIndex() - 3) % 6 + 1));
    sounds.clear();
    // A big jump stays up for the whole 40 frames checked here.
    pc().PlayerJump(true);
    Frames(40);
    EXPECT_TRUE(sounds.empty()) << "none in the air";
    PeakUntilLanded();
    Frames(10);
    gd().pauseRun = true;
    // Cleared after the freeze, so steps from the landing frames are not held against it.
    sounds.clear();
    Frames(60);
    EXPECT_TRUE(sounds.empty()) << "none while frozen";
}

TEST_F(HeroRunTest, FirstFootstepIsNumberTwo) {
    std::vector<std::string> sounds;
    RunLinks::Get().playSound = [&](const std::string& n, float) {
        if (n.rfind("run", 0) == 0) sounds.push_back(n);
    };
    // The opening is not skipped, so the very first step is caught. The limit of 100 frames lies
    // before the opening move ends at about 120, so steps are already heard while it plays.
    FramesUntil([&] { return !sounds.empty(); }, 100);
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0], "run2");
}

} // namespace

namespace {

TEST_F(HeroRunTest, JumpAskedDuringTheDropLandingHappensWhenItEnds) {
    SkipOpening();
    float z = hero().z;
    // This piece ends 10 units ahead of the hero, which then falls the full 3 to the road below.
    RaisedRoad("HighRoad", 3.f, z - 2.f, 12.f);
    pc().transform().set_position(Vec3(0, 3.02f, z));
    Frames(5);
    ASSERT_FLOAT_EQ(pc().curRoadHeight, 3.f);
    auto& run = root().action_run;
    // The flag together with ground contact marks the short landing after a drop: the fall is over
    // but the run action has not finished with it.
    int f = FramesUntil([&] { return run.highDownFlag() && pc().IsGrounded(); }, 300);
    ASSERT_GT(f, 0) << "ran off the end and landed below";
    std::vector<std::string> before = events;
    pc().PlayerJump();
    EXPECT_FALSE(root().action_jump.isCurrent()) << "kept until the landing is over";
    int started = FramesUntil([&] { return root().action_jump.isCurrent(); }, 20);
    // The range surrounds the 6 frames of the landing, as it may be a little way in when the wait
    // above notices it.
    EXPECT_GE(started, 3);
    EXPECT_LE(started, 7) << "the landing lasts 0.1 s";
    EXPECT_FALSE(run.highDownFlag());
    EXPECT_EQ(std::count(events.begin(), events.end(), std::string("jump")), 1);
}

} // namespace
