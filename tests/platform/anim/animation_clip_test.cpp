/*
 * Plays animation clips through an Animator and reads back transforms, alpha values and event
 * counts after a fixed number of fixture frames. The first frame after a state is chosen enters it
 * without advancing its time, so n frames of step d leave it at (n - 1) * d; the expected numbers
 * rest on that. Clips are wrapped in controller states, and the first state added is the one
 * entered by default. The sampling checks call the clip directly, without objects or frames.
 */
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/animated_alpha.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/time/time.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Receives the alpha track through the AnimatedAlpha interface. It starts at 1, so reading 0 after
// the first frame proves that the track wrote to it.
struct FakeImage : Component, AnimatedAlpha {
    float alpha = 1;
    void SetAnimatedAlpha(float a) override { alpha = a; }
};

class AnimationClipTest : public tavrin::testing::EngineTest {};

TEST_F(AnimationClipTest, KeyframesDrivePositionScaleRotationAndAlpha) {
    auto& win = GameObject::Create("window");
    auto& panel = GameObject::Create("panel", &win.transform());
    auto& img = panel.AddComponent<FakeImage>();
    auto clip = std::make_shared<AnimationClip>("open", 1.0f);
    // A track without a path drives the animator's own object, here the window; "panel" names the
    // child it applies to instead.
    clip->Scale({{0, Vec3{0.5f}}, {1, Vec3{1.f}}})
        .Position({{0, Vec3{0, -100, 0}}, {0.5f, Vec3{0, 0, 0}}}, "panel")
        .Rotation({{0, Vec3{0, 0, 0}}, {1, Vec3{0, 0, 90}}}, "panel")
        .Alpha({{0, 0.f}, {1, 1.f}}, "panel");
    auto c = std::make_shared<AnimatorController>("ui");
    c->AddState("Base.open", clip);
    auto& a = win.AddComponent<Animator>();
    a.controller = c;
    Frames(1, 0.25f);  // entered at 0
    EXPECT_FLOAT_EQ(win.transform().localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(img.alpha, 0.f);
    Frames(1, 0.25f);  // 0.25
    // At 0.25 s the scale is 0.5 + 0.25 * 0.5 = 0.625 and the rotation 90 * 0.25 = 22.5. The
    // position track ends at 0.5 s, so it is already half way, from -100 to -50.
    EXPECT_FLOAT_EQ(win.transform().localScale().x, 0.625f);
    EXPECT_NEAR(panel.transform().localPosition().y, -50.f, 1e-4f);
    EXPECT_NEAR(img.alpha, 0.25f, 1e-5f);
    EXPECT_NEAR(panel.transform().localEulerAngles().z, 22.5f, 1e-3f);
    Frames(4, 0.25f);  // past the end: holds the last key
    EXPECT_FLOAT_EQ(win.transform().localScale().x, 1.f);
    EXPECT_FLOAT_EQ(img.alpha, 1.f);
    EXPECT_NEAR(panel.transform().localPosition().y, 0.f, 1e-5f);
}

TEST_F(AnimationClipTest, EventsFireOnceAndTheClosingClipHidesItsWindow) {
    auto& win = GameObject::Create("GamePauseUI");
    int mid = 0, hides = 0;
    auto close = std::make_shared<AnimationClip>("close", 0.5f);
    close->Scale({{0, Vec3{1}}, {0.5f, Vec3{0}}})
        .AddEvent(0.2f, [&](Animator&) { ++mid; })
        .AddEventAtEnd([&](Animator& a) {
            ++hides;
            a.gameObject().SetActive(false);  // the window's Hide
        });
    auto open = std::make_shared<AnimationClip>("open", 0.3f);
    open->Scale({{0, Vec3{0}}, {0.3f, Vec3{1}}});
    auto c = std::make_shared<AnimatorController>("pause");
    // The opening state must be added before the closing one, because the animator starts in the
    // first and returns to it when the window is shown again.
    c->AddState("Base.GamePauseUI_1", open);
    c->AddState("Base.GamePauseUI_3", close);
    auto& a = win.AddComponent<Animator>();
    a.controller = c;
    Frames(10, 0.1f);
    EXPECT_FLOAT_EQ(win.transform().localScale().x, 1.f);
    // The switch happens in the next frame, which enters the closing clip at 0. The event at 0.2 s
    // is therefore crossed within four frames, and the end at 0.5 s is reached with the sixth.
    a.Play("GamePauseUI_3");
    Frames(4, 0.1f);  // 0 .. 0.3
    EXPECT_EQ(mid, 1);
    EXPECT_EQ(hides, 0);
    EXPECT_TRUE(win.activeSelf());
    Frames(2, 0.1f);  // reaches 0.5
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(win.activeSelf());
    // With the window inactive its animator no longer runs, so neither counter may move.
    Frames(10, 0.1f);
    EXPECT_EQ(mid, 1);
    EXPECT_EQ(hides, 1);
    // shown again: the opening state plays from the start
    win.SetActive(true);
    Frames(1, 0.1f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("GamePauseUI_1"));
    EXPECT_FLOAT_EQ(win.transform().localScale().x, 0.f);
}

TEST_F(AnimationClipTest, PlayingFromAnOffsetSkipsEarlierEvents) {
    auto& go = GameObject::Create("w");
    std::vector<float> fired;
    auto clip = std::make_shared<AnimationClip>("c", 1.f);
    clip->AddEvent(0.f, [&](Animator&) { fired.push_back(0.f); })
        .AddEvent(0.5f, [&](Animator&) { fired.push_back(0.5f); })
        .AddEvent(0.8f, [&](Animator&) { fired.push_back(0.8f); });
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Base.idle", 1, true);
    c->AddState("Base.c", clip);
    auto& a = go.AddComponent<Animator>();
    a.controller = c;
    // Play comes before the first frame, so idle is never entered. The clip lasts 1 s, which makes
    // the offset 0.5 also 0.5 s. An event exactly at the starting offset still fires; the one at 0
    // is skipped.
    a.Play("c", 0, 0.5f);
    Frames(5, 0.1f);  // enters at 0.5, runs to 0.9
    EXPECT_EQ(fired, (std::vector<float>{0.5f, 0.8f}));
}

TEST_F(AnimationClipTest, LoopingClipEventsFireEveryLoopAndAtTimeZero) {
    auto& go = GameObject::Create("coin");
    std::vector<int> at;
    auto spin = std::make_shared<AnimationClip>("jifen_1", 0.5f, true);
    spin->AddEvent(0.f, [&](Animator&) { at.push_back(Time::frameCount); });
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Base.jifen_1", spin);
    auto& a = go.AddComponent<Animator>();
    a.controller = c;
    Frames(11, 0.1f);  // state time 0 .. 1.0
    // A 0.5 s loop takes five frames of 0.1 s, so time zero comes round in frames 1, 6 and 11.
    EXPECT_EQ(at, (std::vector<int>{1, 6, 11}));
}

TEST_F(AnimationClipTest, InterpolationModesAndCustomTracks) {
    AnimationClip::Track t;
    t.keys = {{0, Vec3{0}}, {1, Vec3{10}}};
    t.interpolation = AnimationClip::Interpolation::Linear;
    EXPECT_FLOAT_EQ(AnimationClip::Sample(t, 0.25f).x, 2.5f);
    t.interpolation = AnimationClip::Interpolation::Smooth;
    // Smooth eases as 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10.
    EXPECT_NEAR(AnimationClip::Sample(t, 0.25f).x, 1.5625f, 1e-5f);
    t.interpolation = AnimationClip::Interpolation::Constant;
    // Constant holds a key's value until the next key's time is reached, so 0.99 still gives 0 and
    // exactly 1 gives 10.
    EXPECT_FLOAT_EQ(AnimationClip::Sample(t, 0.99f).x, 0.f);
    EXPECT_FLOAT_EQ(AnimationClip::Sample(t, 1.f).x, 10.f);
    EXPECT_FLOAT_EQ(AnimationClip::Sample(t, -1.f).x, 0.f);
    // a time that is not a number stays inside the keys
    for (auto mode : {AnimationClip::Interpolation::Linear, AnimationClip::Interpolation::Constant}) {
        t.interpolation = mode;
        // Every ordered comparison with NaN is false, so a key search needs a defined outcome for
        // it: the first key. Infinity ends on the last one.
        EXPECT_FLOAT_EQ(AnimationClip::Sample(t, std::numeric_limits<float>::quiet_NaN()).x, 0.f);
        EXPECT_FLOAT_EQ(AnimationClip::Sample(t, std::numeric_limits<float>::infinity()).x, 10.f);
    }

    auto& go = GameObject::Create("bar");
    float fill = -1;
    auto clip = std::make_shared<AnimationClip>("fill", 1.f);
    // A custom track hands its sampled value to the callback instead of writing to a transform.
    clip->Custom({{0, 0.f}, {1, 100.f}}, [&](Animator&, float v) { fill = v; });
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Base.fill", clip);
    auto& a = go.AddComponent<Animator>();
    // Unscaled time ignores timeScale, so six frames still bring the clip to 0.5 s and fill to 50.
    // With scaled time it would stay at 0.
    a.unscaledTime = true;
    a.controller = c;
    Time::timeScale = 0;  // interface animators keep going in a frozen game
    Frames(6, 0.1f);
    EXPECT_NEAR(fill, 50.f, 1e-3f);
    // A track needs at least one key, and an empty list is refused as soon as it is added.
    EXPECT_THROW(AnimationClip().Position({}), std::invalid_argument);
}

} // namespace
