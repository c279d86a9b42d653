/*
 * Checks the polled view of input: what Input reports for buttons, keys, wheel and touches in each
 * frame, and how direction keys are turned into finger swipes. Tests queue events, step frames and
 * read Input either after the step or in the probe's callback during it. The swipe tests also feed
 * a SwipeDetector from Input on each frame, so they cover the path from a key press through a
 * synthetic finger to a direction.
 */
#include <SDL2/SDL_keycode.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/swipe_detector.h"
#include "tests/platform/input/input_fixture.h"

using namespace engine;
using T = InputEvent::Type;

namespace {

class InputStateTest : public tavrin::testing::InputTest {};

TEST_F(InputStateTest, PrimaryPointerFrameFlagsAndBottomLeftPosition) {
    // One frame's snapshot, so that seen[n] describes the n-th frame, counted from 0.
    struct Seen { bool down, held, up; Vec2 pos; };
    std::vector<Seen> seen;
    probe->fn = [&] {
        seen.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0), Input::mousePosition()});
    };
    // Five frames follow: press, move, rest, release, rest. The down and up flags may show only in
    // the first and the fourth.
    Down(100, 700);
    Frames(1);
    Move(110, 650);
    Frames(1);
    Frames(1);
    Up(120, 600);
    Frames(1);
    Frames(1);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_TRUE(seen[0].down && seen[0].held && !seen[0].up);
    EXPECT_EQ(seen[0].pos, (Vec2{100, 20}));  // 720 - 700: y up from the bottom
    EXPECT_TRUE(!seen[1].down && seen[1].held && !seen[1].up);
    EXPECT_EQ(seen[1].pos, (Vec2{110, 70}));
    EXPECT_TRUE(!seen[2].down && seen[2].held && !seen[2].up);
    // On the release frame up is set and held is already false; the two do not overlap.
    EXPECT_TRUE(!seen[3].down && !seen[3].held && seen[3].up);
    EXPECT_EQ(seen[3].pos, (Vec2{120, 120}));
    EXPECT_TRUE(!seen[4].down && !seen[4].held && !seen[4].up);
}

TEST_F(InputStateTest, ClickWithinOneFrameReportsDownAndUp) {
    // Both events are read by one frame, so down and up are reported together while the button
    // does not count as held.
    Down(10, 10);
    Up(10, 10);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 1);  // the ended touch is still seen this frame
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputStateTest, RightButtonIsNotTheFirstTouch) {
    // Window button 3 is index 1 for GetMouseButton. Only that index reacts, and no touch is made.
    InputEvents::Push(Pointer(T::PointerDown, 5, 5, 0, /*button=*/3));
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputStateTest, KeysRepeatBackAndWheel) {
    Key(T::KeyDown, SDLK_f);
    Key(T::KeyDown, SDLK_ESCAPE);
    InputEvent w;
    w.type = T::Wheel;
    w.wheel = 1;
    InputEvents::Push(w);
    // Wheel steps read in the same frame add up: 1 + 0.5 = 1.5. The next frame starts from 0
    // again.
    w.wheel = 0.5f;
    InputEvents::Push(w);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(SDLK_f));
    EXPECT_TRUE(Input::GetKey(SDLK_f));
    EXPECT_TRUE(Input::backPressed());
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 1.5f);
    // No KeyUp came in between, so this is a repeat: the key stays held but is not newly down.
    // Back is also reported for its first frame only, though Escape was never released.
    Key(T::KeyDown, SDLK_f);  // key repeat from the window
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(SDLK_f));
    EXPECT_TRUE(Input::GetKey(SDLK_f));
    EXPECT_FALSE(Input::backPressed());
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 0.f);
    Key(T::KeyUp, SDLK_f);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(SDLK_f));
    EXPECT_FALSE(Input::GetKey(SDLK_f));
}

TEST_F(InputStateTest, FocusLossReleasesWhatWasHeld) {
    Key(T::KeyDown, SDLK_q);
    Down(50, 50);
    Frames(1);
    // Neither a KeyUp nor a PointerUp is pushed. Without a release on lost focus the key and
    // button would stay held, as their real release may go to another window.
    InputEvent lost;
    lost.type = T::FocusLost;
    InputEvents::Push(lost);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(SDLK_q));
    EXPECT_FALSE(Input::GetKey(SDLK_q));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputStateTest, TouchesKeepTheirOrderAndDeltas) {
    // Finger 2 goes down first and so keeps index 0, although finger 1 has the lower id.
    Down(100, 100, 2);
    Frames(1);
    Down(300, 100, 1);
    Move(110, 90, 2);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    EXPECT_EQ(a.fingerId, 2);
    EXPECT_EQ(a.phase, TouchPhase::Moved);
    // The window y fell from 100 to 90, which is +10 with y up.
    EXPECT_EQ(a.deltaPosition, (Vec2{10, 10}));
    EXPECT_EQ(b.fingerId, 1);
    EXPECT_EQ(b.phase, TouchPhase::Began);
    // A frame without events turns a resting finger Stationary.
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // Two touches are down, so 1 is the last valid index.
    EXPECT_THROW(Input::GetTouch(2), std::out_of_range);
}

// The runner's view: a detector fed from Input every frame.
struct SwipeLog {
    // Keeps its state between frames, so one detector has to see the whole swipe.
    SwipeDetector detector;
    std::vector<std::pair<int, SwipeDirection>> fired;
    void Step() {
        auto d = detector.FeedFromInput();
        // The frame is stored with the direction, so tests can check when a swipe fired as well as
        // which.
        if (d != SwipeDirection::None) fired.push_back({Time::frameCount, d});
    }
};

TEST_F(InputStateTest, ArrowsAndWasdPlayAFingerSwipe) {
    struct Case { int32_t key; bool dev; SwipeDirection want; };
    // With developer keys on, A no longer swipes but the arrow still does. F is an ordinary key
    // that plays no swipe in either column's sense of None.
    const Case cases[] = {
        {SDLK_LEFT, false, SwipeDirection::Left}, {SDLK_RIGHT, false, SwipeDirection::Right},
        {SDLK_UP, false, SwipeDirection::Up},     {SDLK_DOWN, false, SwipeDirection::Down},
        {SDLK_a, false, SwipeDirection::Left},    {SDLK_w, false, SwipeDirection::Up},
        {SDLK_s, false, SwipeDirection::Down},    {SDLK_d, false, SwipeDirection::Right},
        {SDLK_a, true, SwipeDirection::None},     {SDLK_LEFT, true, SwipeDirection::Left},
        {SDLK_f, false, SwipeDirection::None},
    };
    for (const auto& c : cases) {
        // The setting outlives a loop pass, so each case sets it.
        Input::developerKeys = c.dev;
        SwipeLog log;
        int keySwipeFrames = 0;
        // Replaces the callback that refers to the previous pass's log before another frame can
        // run.
        probe->fn = [&] {
            log.Step();
            keySwipeFrames += Input::primaryIsKeySwipe();
        };
        Key(T::KeyDown, c.key);
        Frames(1);
        // The frame that has just read the key press. If it is frame 10, the swipe must fire on
        // 11.
        int pressFrame = Time::frameCount;
        Key(T::KeyUp, c.key);
        // The synthetic finger is present for 3 frames, so five more are enough to see it lifted.
        Frames(5);
        if (c.want == SwipeDirection::None) {
            EXPECT_TRUE(log.fired.empty()) << c.key;
            EXPECT_FALSE(Input::GetMouseButton(0));
        } else {
            ASSERT_EQ(log.fired.size(), 1u) << c.key;
            EXPECT_EQ(log.fired[0].second, c.want) << c.key;
            EXPECT_EQ(log.fired[0].first, pressFrame + 1) << "seen one frame after the key, like a quick flick";
            EXPECT_EQ(keySwipeFrames, 3) << "the interface can tell the key swipe from a finger";
        }
        EXPECT_FALSE(Input::GetMouseButton(0)) << "the synthetic finger is lifted again";
    }
}

TEST_F(InputStateTest, KeySwipesQueueBehindEachOther) {
    SwipeLog log;
    probe->fn = [&] { log.Step(); };
    // Both keys arrive in one frame. The second swipe has to wait for the first to lift its
    // finger, or the two would merge; eight frames leave room for two swipes of three.
    Key(T::KeyDown, SDLK_LEFT);
    Key(T::KeyDown, SDLK_UP);
    Frames(8);
    ASSERT_EQ(log.fired.size(), 2u);
    EXPECT_EQ(log.fired[0].second, SwipeDirection::Left);
    EXPECT_EQ(log.fired[1].second, SwipeDirection::Up);
    EXPECT_GT(log.fired[1].first, log.fired[0].first);
}

TEST_F(InputStateTest, RealPressWinsOverAKeySwipe) {
    SwipeLog log;
    probe->fn = [&] { log.Step(); };
    // The real finger must be down before the key arrives, as the test is about a key swipe
    // meeting a press in progress.
    Down(100, 100);
    Frames(1);
    Key(T::KeyDown, SDLK_RIGHT);
    Frames(4);
    EXPECT_TRUE(log.fired.empty());
    EXPECT_TRUE(Input::GetMouseButton(0)) << "the key swipe must not lift the player's finger";
    EXPECT_FALSE(Input::primaryIsKeySwipe());
    // Still the player's point, 720 - 100 = 620; the key swipe has not moved it.
    EXPECT_EQ(Input::mousePosition(), (Vec2{100, 620}));
}

TEST_F(InputStateTest, KeySwipesCanBeSwitchedOff) {
    // Turns off only the synthetic finger: the key itself is still reported. The fixture sets it
    // back to true in the next SetUp.
    Input::keySwipes = false;
    Key(T::KeyDown, SDLK_LEFT);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(SDLK_LEFT));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

} // namespace
