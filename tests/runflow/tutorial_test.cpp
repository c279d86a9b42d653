/*
 * Plays the in-run tutorial through the assembled game, stepping frames until a step shows and
 * then answering it with swipes and taps. A showing step freezes the run through pauseRun, and the
 * input that step asks for hides it and lets the run go on. The first test walks steps 1 to 5 and
 * sees the profile's guide state change only at the end; the second moves the hero ahead to see
 * which step comes up.
 */
#include "foundation/language_data.h"
#include "platform/ui/text.h"
#include "runflow/game_guide_ui.h"
#include "runflow/game_main_ui.h"
#include "runflow/novice_guide_manager.h"
#include "tests/runflow/run_flow_fixture.h"

namespace tavrin::testing {
namespace {

using engine::SwipeDirection;

class TutorialTest : public RunFlowTest {
protected:
    GameGuideUI& guide() { return *GameGuideUI::Instance; }
    // Runs until a step shows; the step number, or 0 when none came.
    int UntilStep(float maxSeconds = 30.f) {
        // Seconds become frames at 60 per second, so the default 30 s is 1800 frames. The check
        // follows each frame, so even a step that is due at once costs one frame.
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            Frames(1);
            if (guide().isShowing()) return guide().guideId();
            // ADD_FAILURE is used because ASSERT macros cannot return from a function that gives
            // back an int; the 0 then fails the caller's comparison too.
            if (app().quitRequested()) { ADD_FAILURE() << "quit at frame " << i; return 0; }
        }
        return 0;
    }
    float heroZ() { return hero().transform().localPosition().z; }
};

TEST_F(TutorialTest, StepsInOrderOnlyTheAskedSwipeContinues) {
    LoadUIScene();
    ASSERT_TRUE(UntilRunning());

    ASSERT_EQ(UntilStep(), 1);
    EXPECT_TRUE(run().pauseRun);
    float z = heroZ();
    Frames(60);
    EXPECT_FLOAT_EQ(heroZ(), z) << "the run is frozen while a step shows";
    Tap();
    EXPECT_FALSE(guide().isShowing());
    EXPECT_FALSE(run().pauseRun);

    struct Step {
        int id;
        SwipeDirection wrong, right;
    };
    // The right swipes chain: step 2 takes the hero from the middle to the right lane, and step 3
    // brings him back to the middle.
    const Step steps[] = {{2, SwipeDirection::Left, SwipeDirection::Right},
                          {3, SwipeDirection::Right, SwipeDirection::Left},
                          {4, SwipeDirection::Down, SwipeDirection::Up},
                          {5, SwipeDirection::Up, SwipeDirection::Down}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.id);
        int got = UntilStep();
        ASSERT_EQ(got, s.id) << "hero z " << heroZ() << " state " << hero().playerState << " paused " << run().pauseRun;
        EXPECT_TRUE(run().pauseRun);
        PlayerLane lane = hero().playLane;
        Swipe(s.wrong);
        Tap();
        EXPECT_TRUE(guide().isShowing()) << "a wrong swipe or a tap does nothing";
        EXPECT_EQ(guide().guideId(), s.id);
        EXPECT_EQ(hero().playLane, lane);
        if (s.id == 4) {
            EXPECT_EQ(guide().firstText->text, LanguageData::Instance().GetLanguageById(75));
        }
        if (s.id == 5) {
            EXPECT_TRUE(Shown(ui().hud->pauseObj)) << "step 5 shows the pause button";
        }
        // Still 0 even while step 5 shows, so it is the last right swipe that records completion,
        // not the appearance of the last step.
        EXPECT_EQ(profile().GetGuideState(), 0);
        Swipe(s.right);
        EXPECT_FALSE(guide().isShowing());
        EXPECT_FALSE(run().pauseRun);
        if (s.id == 2) {
            EXPECT_EQ(hero().playLane, PlayerLane_Right);
        }
        if (s.id == 3) {
            EXPECT_EQ(hero().playLane, PlayerLane_Middle);
        }
        if (s.id == 4) {
            EXPECT_EQ(hero().playerState, PlayerState_Jump);
        }
        if (s.id == 5) {
            EXPECT_EQ(hero().playerState, PlayerState_Roll);
        }
    }
    EXPECT_EQ(profile().GetGuideState(), 1);
    EXPECT_TRUE(Shown(ui().hud->pauseObj));
    EXPECT_FALSE(NoviceGuideManager::InRunGuide());
    // the run goes on as a normal one: swipes steer the hero, and no step shows again
    Swipe(SwipeDirection::Left, 30);
    // Step 3 left the hero in the middle lane, so one left swipe is enough to reach the left one.
    EXPECT_EQ(hero().playLane, PlayerLane_Left);
    EXPECT_EQ(UntilStep(3.f), 0);
}

TEST_F(TutorialTest, PassingTwoStepPositionsShowsOnlyTheCurrentStep) {
    LoadUIScene();
    ASSERT_TRUE(UntilRunning());
    ASSERT_EQ(UntilStep(), 1);
    Tap();
    auto& m = *NoviceGuideManager::Instance;
    auto p = hero().transform().localPosition();
    // Only z changes. The midpoint is past the position of step 3 but short of step 4, so step 3
    // must show now and step 4 only after more running.
    hero().transform().set_localPosition({p.x, p.y, (m.Guide3Pos + m.Guide4Pos) / 2});
    Frames(2);
    ASSERT_TRUE(guide().isShowing());
    EXPECT_EQ(guide().guideId(), 3);
    Swipe(SwipeDirection::Left);
    ASSERT_EQ(UntilStep(), 4) << "step 2 was skipped for good";
}

} // namespace
} // namespace tavrin::testing
