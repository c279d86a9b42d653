// Swipes and keys through the engine's real input path.
#include <SDL2/SDL_keycode.h>

#include <cmath>

#include <gtest/gtest.h>

#include "runner/player_input_controller.h"
#include "tests/runner/run_world_fixture.h"

using namespace tavrin;

namespace {

// Tests drags and key presses through PlayerInputController and checks them by the run events that
// come out, so script frames and Frames counts have to match.
class InputTest : public tavrin::testing::RunWorldTest {
protected:
    // A press at the screen centre and one drag by (dx right, dy up) pixels.
    void DragBy(float dx, float dy, int holdFrames = 2) {
        // Input is scripted from the next frame on, because the current one has already run. With
        // holdFrames 2 the press falls on f, the move on f + 1 and the release on f + 3.
        int f = engine::Time::frameCount + 1;
        float x = 200, y = 360;
        engine::ScriptedInput s;
        // Screen y grows downwards, so an upward drag subtracts dy.
        s.AddPress(f, x, y);
        s.AddMove(f + 1, x + dx, y - dy);
        s.AddRelease(f + 1 + holdFrames, x + dx, y - dy);
        engine::ScriptedInput::Play(s);
        // Runs f to f + holdFrames + 2, one frame past the release, so the press is over before
        // the next drag starts.
        Frames(holdFrames + 3);
    }
    // ... at `degrees` counter-clockwise from the right, as seen on screen
    void Drag(double degrees, double length) {
        double rad = degrees * 3.14159265358979 / 180.0;
        DragBy(static_cast<float>(length * std::cos(rad)), static_cast<float>(length * std::sin(rad)));
    }
    void RunningAndSettled() {
        SkipOpening();
        // Drops whatever the opening raised, so that events.front() and the size checks see just
        // the commands under test.
        events.clear();
    }
};

TEST_F(InputTest, SwipeDirections) {
    // exact diagonals in whole pixels; the 44.9 degree drags 20 pixels long
    const float c449 = 20.f * std::cos(44.9f * 3.14159265f / 180.f), s449 = 20.f * std::sin(44.9f * 3.14159265f / 180.f);
    struct Case { const char* what; float dx, dy; const char* event; };
    // Each drag is longer than the 12 pixel threshold: the diagonals are about 14.1 pixels, the
    // others 20. The pairs at 45 and 44.9 degrees pin down on which side of a boundary a swipe
    // falls.
    const Case cases[] = {
        {"45", 10, 10, "jump"},          {"44.9", c449, s449, "laneRight"}, {"-45", 10, -10, "roll"},
        {"-44.9", c449, -s449, "laneRight"}, {"90", 0, 20, "jump"},        {"180", -20, 0, "laneLeft"},
        {"135", -10, 10, "laneLeft"},    {"225", -10, -10, "roll"},         {"270", 0, -20, "roll"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a fresh world, so a lane change or a roll from one case can't affect the
        // next. Tearing down first keeps the calls paired with the SetUp before the test body and
        // the TearDown after it.
        TearDown();
        SetUp();
        RunningAndSettled();
        DragBy(c.dx, c.dy);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(), c.event);
    }
}

TEST_F(InputTest, ExactDiagonalInWholePixelsIsUp) {
    RunningAndSettled();
    int f = engine::Time::frameCount + 1;
    engine::ScriptedInput s;
    s.AddPress(f, 100, 500);
    s.AddMove(f + 1, 110, 490);  // 10 right, 10 up
    // The move alone gives the command; no release is scripted here.
    engine::ScriptedInput::Play(s);
    Frames(3);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "jump");
}

TEST_F(InputTest, TwelvePixelThresholdAndOneCommandPerPress) {
    RunningAndSettled();
    int f = engine::Time::frameCount + 1;
    engine::ScriptedInput s;
    s.AddPress(f, 200, 400);
    s.AddMove(f + 1, 210, 400);  // 10 px: nothing yet
    s.AddMove(f + 2, 212, 400);  // exactly 12 px: still nothing (not above)
    s.AddMove(f + 3, 213, 400);  // 13 px: one command
    s.AddMove(f + 4, 260, 400);  // the same press goes on: nothing more
    s.AddMove(f + 5, 260, 300);
    s.AddRelease(f + 6, 260, 300);
    engine::ScriptedInput::Play(s);
    // Runs f and f + 1, the press and the 10 pixel move. Each later Frames(1) plays exactly one
    // more move, so the checks between them tell 12 pixels from 13.
    Frames(2);
    auto* in = pc().input();
    EXPECT_TRUE(in->pressActive());
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_TRUE(events.empty()) << "12 pixels is not enough";
    Frames(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "laneRight");
    // The command ends the press although the finger is still down, which is why the longer moves
    // at f + 4 and f + 5 add nothing.
    EXPECT_FALSE(in->pressActive());
    Frames(5);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(InputTest, SwipesDoNothingWhileFrozenOrBeforeTheTutorial) {
    RunningAndSettled();
    gd().pauseRun = true;
    Drag(90, 30);
    EXPECT_TRUE(events.empty());
    gd().pauseRun = false;
    // The run is no longer frozen here, so the unfinished tutorial is the one thing left that
    // holds the swipes back.
    profile.guideState = 0;
    Drag(90, 30);
    EXPECT_TRUE(events.empty()) << "tutorial not finished and no step showing";
    Drag(180, 30);
    EXPECT_TRUE(events.empty());
}

TEST_F(InputTest, TutorialStepGetsTheDirectionInstead) {
    RunningAndSettled();
    profile.guideState = 0;
    std::vector<int> ids;
    // With guideState 0 and a step showing, a swipe goes to guideTouchMove as an id: right 2, up
    // 4, left 3, down 5.
    RunLinks::Get().guideInShow = [] { return true; };
    RunLinks::Get().guideTouchMove = [&](int id) { ids.push_back(id); };
    Drag(0, 30);
    Drag(90, 30);
    Drag(180, 30);
    Drag(270, 30);
    EXPECT_EQ(ids, (std::vector<int>{2, 4, 3, 5}));
    EXPECT_TRUE(events.empty()) << "the hero is not commanded";
}

TEST_F(InputTest, PressFromBeforeDeathIsDropped) {
    RunningAndSettled();
    int f = engine::Time::frameCount + 1;
    engine::ScriptedInput s;
    s.AddPress(f, 200, 400);
    // Frame f + 1 is left without a move, which makes room for the death between the press and the
    // 30 pixel upward drag.
    s.AddMove(f + 2, 200, 370);
    engine::ScriptedInput::Play(s);
    Frames(1);
    EXPECT_TRUE(pc().input()->pressActive());
    pc().PlayerDead(2);
    ASSERT_EQ(pc().playerState, PlayerState_Dead);
    Frames(1);
    EXPECT_FALSE(pc().input()->pressActive()) << "dropped at the first held frame after death";
    pc().playerState = PlayerState_Run;  // even back alive, that press gives nothing
    Frames(2);
    // Counts jumps alone, since the death may have raised events of its own.
    EXPECT_EQ(std::count(events.begin(), events.end(), std::string("jump")), 0);
}

TEST_F(InputTest, DeveloperKeysOnlyWhenSwitchedOn) {
    RunningAndSettled();
    auto key = [&](int32_t k) {
        engine::ScriptedInput s;
        s.AddKey(engine::Time::frameCount + 1, k);
        engine::ScriptedInput::Play(s);
        Frames(2);
    };
    key(SDLK_f);
    EXPECT_FALSE(root().action_fly.isCurrent()) << "developer keys are off";
    // Both switches are set before the same key is tried again, the one on the controller and the
    // engine-wide one.
    pc().input()->keyInput = true;
    engine::Input::developerKeys = true;
    key(SDLK_f);
    EXPECT_TRUE(root().action_fly.isCurrent());
    key(SDLK_d);
    EXPECT_EQ(events.back(), "laneRight");
    key(SDLK_t);
    EXPECT_TRUE(pc().m_broleState);
}

} // namespace
