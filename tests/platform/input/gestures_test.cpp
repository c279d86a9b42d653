/*
 * Pushes pointer, key and focus events, steps frames at 60 fps and checks which gestures come out
 * of them. The handlers added in SetUp log taps, holds and swipes into separate lists, so a test
 * queues events, calls Frames and then reads the lists or asks Gestures for its fingers. Nothing
 * pushed has an effect until a frame reads it. Events carry window points with y down, while
 * gesture positions and deltas have y up.
 */
#include <SDL2/SDL_keycode.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/input/input_fixture.h"

using namespace engine;

namespace {

class GesturesTest : public tavrin::testing::InputTest {
protected:
    // The base goes first because it calls Gestures::Reset, and only then are the handlers added.
    void SetUp() override {
        InputTest::SetUp();
        Gestures::onFingerTap.Add([this](const Finger& f) { taps.push_back(f.screenPosition); });
        Gestures::onFingerHold.Add([this](const Finger& f) { holds.push_back(Time::frameCount); (void)f; });
        Gestures::onFingerSwipe.Add([this](const Finger& f) { swipes.push_back(f.swipeScreenDelta()); });
    }
    // press, hold still for `frames` frames, release (60 fps)
    void PressFor(int frames, float travel = 0) {
        // The release is read frames + 1 frames after the press: PressFor(5) holds for 6 frames,
        // 0.1 s.
        Down(200, 400);
        Frames(1);
        for (int i = 0; i < frames; ++i) {
            // Spreads the travel evenly, so the release adds no jump: 60 px over 10 frames goes
            // 206, 212 and on to 260, where Up lands too.
            if (travel != 0) Move(200 + travel * (i + 1) / frames, 400);
            Frames(1);
        }
        Up(200 + travel, 400);
        Frames(1);
    }
    std::vector<Vec2> taps;
    std::vector<int> holds;
    std::vector<Vec2> swipes;
};

TEST_F(GesturesTest, TapHoldOrNeither) {
    struct Case { int frames; float travel; int taps, holds, swipes; const char* what; };
    // The rows bracket the limits in time and distance. The same 60 px is a swipe in 11 frames
    // (0.18 s) but not in 51 (0.85 s), and a still press of 31 frames (0.52 s) is too long for a
    // tap and too short for a hold.
    const Case cases[] = {
        {5, 0, 1, 0, 0, "quick still press is a tap"},
        {6, 8, 1, 0, 0, "a little jitter is still a tap"},
        {30, 0, 0, 0, 0, "half a second still: neither tap nor hold"},
        {70, 0, 0, 1, 0, "over a second still: a hold, once"},
        {70, 60, 0, 0, 0, "over a second but dragged: no hold"},
        {10, 60, 0, 0, 1, "quick long move: a swipe"},
        {50, 60, 0, 0, 0, "slow drag: no swipe"},
    };
    for (const auto& c : cases) {
        // The handlers append to the same lists for the whole test, so each case has to start from
        // empty ones.
        taps.clear();
        holds.clear();
        swipes.clear();
        PressFor(c.frames, c.travel);
        EXPECT_EQ(static_cast<int>(taps.size()), c.taps) << c.what;
        EXPECT_EQ(static_cast<int>(holds.size()), c.holds) << c.what;
        EXPECT_EQ(static_cast<int>(swipes.size()), c.swipes) << c.what;
    }
}

TEST_F(GesturesTest, HoldFiresAfterOneSecondWhileStillHeld) {
    Down(100, 100);
    Frames(1);
    // Taken after the frame that read the press, so the hold's age is counted from there.
    int start = Time::frameCount;
    Frames(59);  // 59/60 s
    EXPECT_TRUE(holds.empty());
    Frames(3);
    ASSERT_EQ(holds.size(), 1u);
    // Frame 60 is one full second; 61 is accepted too, as summed steps of 1/60 s may round to just
    // below it.
    EXPECT_GE(holds[0] - start, 60);
    EXPECT_LE(holds[0] - start, 61);
    // Holding on must not fire the hold again, and the late release must not count as a tap.
    Frames(30);
    EXPECT_EQ(holds.size(), 1u);
    Up(100, 100);
    Frames(1);
    EXPECT_TRUE(taps.empty());
}

TEST_F(GesturesTest, SwipeCarriesItsScreenDelta) {
    Down(300, 400);
    Frames(1);
    Move(250, 410);
    Frames(1);
    // The last move and the release share a frame. The swipe delta still spans the whole press: x
    // 200 - 300 = -100, and 20 px down the window is -20.
    Move(200, 420);
    Up(200, 420);
    Frames(1);
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0], (Vec2{-100, -20}));  // y up: moving down the window is negative
}

TEST_F(GesturesTest, FingersDeltasAndWorldDelta) {
    // an orthographic-like camera: 100 pixels per world unit, camera at (5, 5)
    ScreenToWorld toWorld = [](const Vec3& p) { return Vec3{5 + p.x / 100.f, 5 + p.y / 100.f, p.z}; };
    Down(100, 400, 1);
    Frames(1);
    Move(120, 380, 1);
    Frames(1);
    const auto& fs = Gestures::GetFingers();
    ASSERT_EQ(fs.size(), 1u);
    EXPECT_EQ(fs[0]->screenDelta(), (Vec2{20, 20}));
    EXPECT_EQ(Gestures::GetScreenDelta(fs), (Vec2{20, 20}));
    // The camera offset of 5 cancels out, as the delta is the difference of two converted points:
    // 20 px / 100 = 0.2. Both use the same distance, so z is 0.
    Vec3 wd = Gestures::GetWorldDelta(fs, 10.f, toWorld);
    EXPECT_NEAR(wd.x, 0.2f, 1e-5f);
    EXPECT_NEAR(wd.y, 0.2f, 1e-5f);
    EXPECT_NEAR(wd.z, 0.f, 1e-6f);
    // A camera can be passed in place of a function if it has ScreenToWorldPoint; here 20 px * 0.5
    // = 10.
    struct FakeCam {
        Vec3 ScreenToWorldPoint(Vec3 p) { return p * 0.5f; }
    } cam;
    Vec3 camDelta = Gestures::GetWorldDelta(fs, 1.f, cam);
    EXPECT_NEAR(camDelta.x, 10.f, 1e-5f);

    // a second finger: the centre moves by the mean
    Down(300, 400, 2);
    Frames(1);
    EXPECT_EQ(Gestures::GetFingers().size(), 2u);
    EXPECT_TRUE(Gestures::GetFingers(true, 1).empty()) << "one finger required, two down";
    Move(140, 360, 1);
    Move(300, 380, 2);
    Frames(1);
    // Finger 1 moved (20, 20) and finger 2 moved (0, 20), so the mean is (10, 20).
    EXPECT_EQ(Gestures::GetScreenDelta(Gestures::GetFingers()), (Vec2{10, 20}));
    Frames(1);
    EXPECT_EQ(Gestures::GetScreenDelta(Gestures::GetFingers()), (Vec2{0, 0})) << "no movement, no delta";
}

TEST_F(GesturesTest, FingersThatStartOverTheInterface) {
    // the lower 100 pixels of the screen are a button bar
    Gestures::overInterface = [](Vec2 p) { return p.y < 100; };
    // 720 - 680 = 40 lies inside the bar, while the second finger's 720 - 300 = 420 lies above it.
    Down(50, 680, 1);  // y up: 40
    Down(50, 300, 2);
    Frames(1);
    ASSERT_EQ(Gestures::fingers().size(), 2u);
    EXPECT_TRUE(Gestures::fingers()[0]->startedOverGui);
    EXPECT_FALSE(Gestures::fingers()[1]->startedOverGui);
    // Passing true leaves out fingers that began over the interface; false keeps them.
    ASSERT_EQ(Gestures::GetFingers(true).size(), 1u);
    EXPECT_EQ(Gestures::GetFingers(true)[0]->index, 2);
    EXPECT_EQ(Gestures::GetFingers(false).size(), 2u);
    // it keeps the answer it got when it went down
    Move(50, 300, 1);
    // The finger is now at y 420, where asking overInterface again would give false.
    Frames(1);
    EXPECT_TRUE(Gestures::fingers()[0]->startedOverGui);
}

TEST_F(GesturesTest, MouseLeftButtonIsAFingerButKeySwipesAreNot) {
    InputEvents::Push(Pointer(InputEvent::Type::PointerDown, 10, 10, 0, 3));  // right button
    Frames(1);
    EXPECT_TRUE(Gestures::fingers().empty());
    Key(InputEvent::Type::KeyDown, SDLK_LEFT);
    Frames(4);
    EXPECT_TRUE(Gestures::fingers().empty());
    EXPECT_TRUE(swipes.empty()) << "arrow keys steer the run, not the town map";
    Down(10, 10);
    Up(10, 10);
    Frames(1);
    EXPECT_EQ(taps.size(), 1u) << "a click inside one frame is a tap";
}

TEST_F(GesturesTest, LosingFocusCancelsFingersWithoutATap) {
    int ups = 0;
    Gestures::onFingerUp.Add([&](const Finger& f) {
        ++ups;
        EXPECT_TRUE(f.up);
    });
    Down(10, 10);
    Frames(1);
    // No PointerUp is pushed: the loss of focus alone has to end the finger, with onFingerUp but
    // without a tap.
    InputEvent lost;
    lost.type = InputEvent::Type::FocusLost;
    InputEvents::Push(lost);
    Frames(1);
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(taps.empty());
    Frames(1);
    EXPECT_TRUE(Gestures::fingers().empty());
}

TEST_F(GesturesTest, HandlersMayUnsubscribeWhileCalled) {
    int a = 0, b = 0;
    // Declared before Add because the handler reads it by reference when called, after Add has
    // returned the id.
    int idA = 0;
    idA = Gestures::onFingerTap.Add([&](const Finger&) {
        ++a;
        Gestures::onFingerTap.Remove(idA);
    });
    Gestures::onFingerTap.Add([&](const Finger&) {
        ++b;
        throw std::runtime_error("handler failure");
    });
    PressFor(2);
    PressFor(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2) << "a throwing handler does not stop the others, nor itself next time";
    // The fixture's own tap handler, added first, sees both presses in spite of the removal and
    // the throws.
    EXPECT_EQ(taps.size(), 2u);
}

} // namespace
