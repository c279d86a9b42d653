/*
 * Starts tweens on a fresh object, advances the engine by counted frames and checks the value
 * after them. Steps moves time on by kDt per frame, so time here is a number of steps: ten for a
 * one-second tween. Ease, loops, delay and callbacks are chained on the returned Tween before the
 * first step. The result is then read from the transform or from a local that the setter captured
 * by reference, which has to outlive the tween. The later tests cover the ways a tween ends: kill,
 * completion, destruction, scene change or an exception.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/time/time.h"
#include "platform/tween/tweens.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// The tests count on the tenth step finishing a one-second tween, so changing this value means
// recounting the Steps calls.
constexpr float kDt = 0.1f;

class TweenTest : public tavrin::testing::EngineTest {
protected:
    // go and tr are borrowed pointers to an object made anew for each test; the fixture does not
    // delete them. A test that destroys the object or resets the scene must not use them
    // afterwards.
    void SetUp() override {
        EngineTest::SetUp();
        go = &GameObject::Create("mover");
        tr = &go->transform();
    }
    void Steps(int n) { Frames(n, kDt); }
    GameObject* go = nullptr;
    Transform* tr = nullptr;
};

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The parent at x 10 with scale 2 makes world and local values differ: local (1, 2, 3) is world
// (12, 4, 6). Move to world (4, 5, 6) has to end at local (-3, 2.5, 3), so mixing up the two
// spaces shows.
TEST_F(TweenTest, EveryKindLandsExactlyOnItsEndValue) {
    auto& parent = GameObject::Create("parent");
    parent.transform().set_localPosition({10, 0, 0});
    parent.transform().set_localScale({2, 2, 2});
    tr->SetParent(&parent.transform(), false);
    tr->set_localPosition({1, 2, 3});
    struct Case {
        const char* name;
        std::function<Tween&()> start;
        std::function<Vec3()> read;
        Vec3 want;
    };
    float value = 0;
    const std::vector<Case> cases = {
        {"Move", [&]() -> Tween& { return Tweens::Move(*tr, {4, 5, 6}, 1); }, [&] { return tr->position(); }, {4, 5, 6}},
        {"LocalMove", [&]() -> Tween& { return Tweens::LocalMove(*tr, {-1, 0, 2}, 1); }, [&] { return tr->localPosition(); }, {-1, 0, 2}},
        {"MoveX", [&]() -> Tween& { return Tweens::MoveX(*tr, 20, 1); }, [&] { return Vec3(tr->position().x); }, Vec3(20)},
        {"MoveY", [&]() -> Tween& { return Tweens::MoveY(*tr, -3, 1); }, [&] { return Vec3(tr->position().y); }, Vec3(-3)},
        {"MoveZ", [&]() -> Tween& { return Tweens::MoveZ(*tr, 9, 1); }, [&] { return Vec3(tr->position().z); }, Vec3(9)},
        {"LocalMoveX", [&]() -> Tween& { return Tweens::LocalMoveX(*tr, 7, 1); }, [&] { return Vec3(tr->localPosition().x); }, Vec3(7)},
        {"LocalMoveY", [&]() -> Tween& { return Tweens::LocalMoveY(*tr, 0.8f, 1); }, [&] { return Vec3(tr->localPosition().y); }, Vec3(0.8f)},
        {"LocalMoveZ", [&]() -> Tween& { return Tweens::LocalMoveZ(*tr, -5, 1); }, [&] { return Vec3(tr->localPosition().z); }, Vec3(-5)},
        {"Rotate", [&]() -> Tween& { return Tweens::Rotate(*tr, {0, 90, 0}, 1); }, [&] { return tr->eulerAngles(); }, {0, 90, 0}},
        {"LocalRotate", [&]() -> Tween& { return Tweens::LocalRotate(*tr, {0, 0, 45}, 1); }, [&] { return tr->localEulerAngles(); }, {0, 0, 45}},
        {"Scale", [&]() -> Tween& { return Tweens::Scale(*tr, {3, 1, 0.5f}, 1); }, [&] { return tr->localScale(); }, {3, 1, 0.5f}},
        {"Value", [&]() -> Tween& { return Tweens::Value(2, 8, 1, [&](float v) { value = v; }); }, [&] { return Vec3(value); }, Vec3(8)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one transform and start where earlier ones left it: MoveX sets out from
        // world x 8, because LocalMove ended at local x -1. The rotation is reset so that both
        // rotation cases start from zero.
        tr->set_localEulerAngles({0, 0, 0});
        int completed = 0;
        c.start().OnComplete([&] { ++completed; });
        Steps(5);
        Vec3 mid = c.read();
        EXPECT_GT(glm::length(mid - c.want), 1e-3f) << "halfway it is not there yet";
        Steps(5);
        ExpectNear(c.read(), c.want);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(Tweens::activeCount(), 0);
        Steps(3);
        ExpectNear(c.read(), c.want);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, EasesShapeTheCurve) {
    struct Case { Ease ease; float atHalf; };
    // Expected values are the curves at t = 0.5: in-cubic gives 0.5^3 = 0.125 and out-cubic 1 -
    // 0.125 = 0.875. The in-out curves cross 0.5 there, so this point cannot tell them from
    // linear.
    const Case cases[] = {
        {Ease::Linear, 0.5f},      {Ease::InQuad, 0.25f},  {Ease::OutQuad, 0.75f},   {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},   {Ease::OutCubic, 0.875f}, {Ease::InOutCubic, 0.5f},
        {Ease::InSine, 1 - std::cos(3.14159265f / 4)}, {Ease::OutSine, std::sin(3.14159265f / 4)}, {Ease::InOutSine, 0.5f},
    };
    for (auto& c : cases) {
        float v = -1;
        Tweens::Value(0, 1, 1, [&](float x) { v = x; }).SetEase(c.ease);
        Steps(5);
        EXPECT_NEAR(v, c.atHalf, 2e-3f) << static_cast<int>(c.ease);
        // The half-finished tween refers to this round's v. Without the kill it would go on
        // writing after that variable is gone.
        Tweens::KillAll();
    }
    float v = -1;
    Tweens::Value(0, 1, 1, [&](float x) { v = x; });
    Steps(5);
    EXPECT_NEAR(v, 0.75f, 2e-3f) << "out-quad is the default";
}

TEST_F(TweenTest, ZeroSecondTweenLandsAtTheNextUpdate) {
    tr->set_position({0, 0, 0});
    int done = 0;
    Tweens::Move(*tr, {1, 2, 3}, 0).OnComplete([&] { ++done; });
    ExpectNear(tr->position(), {0, 0, 0});
    Frames(1);
    ExpectNear(tr->position(), {1, 2, 3});
    EXPECT_EQ(done, 1);
    Frames(2);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartValueWhenItEnds) {
    tr->set_localPosition({0, 0, 0});
    Tweens::LocalMoveX(*tr, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    Steps(3);
    EXPECT_FLOAT_EQ(tr->localPosition().x, 0) << "nothing moves during the delay";
    tr->set_localPosition({4, 0, 0});  // moved by someone else meanwhile
    Steps(2);                          // delay over exactly: starts from 4
    EXPECT_NEAR(tr->localPosition().x, 4, 1e-4f);
    Steps(5);
    // Halfway from 4 to 10 is 7. Had the start been read at creation, when x was 0, this would be
    // 5.
    EXPECT_NEAR(tr->localPosition().x, 7, 1e-3f);
    Steps(5);
    EXPECT_FLOAT_EQ(tr->localPosition().x, 10);
}

TEST_F(TweenTest, RestartLoopsRunEachRoundFromTheStart) {
    float v = 0;
    int done = 0;
    // 15 steps are 1.5 s, so the second round stands at 5. At step 29 the callback must still be
    // silent, since the end of a round is not completion; step 30 ends the third round.
    Tweens::Value(0, 10, 1, [&](float x) { v = x; }).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++done; });
    Steps(15);
    EXPECT_NEAR(v, 5, 1e-3f) << "halfway through the second round";
    Steps(14);
    EXPECT_EQ(done, 0);
    Steps(1);
    EXPECT_FLOAT_EQ(v, 10);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, YoyoGoesBackAndEvenRoundsEndAtTheStart) {
    tr->set_localScale({1, 1, 1});
    int done = 0;
    // The second round runs from 2 back to 1: after 13 steps it is 0.3 s in, 2 - 0.3 = 1.7, and
    // after 20 it completes at the start value.
    Tweens::Scale(*tr, {2, 2, 2}, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++done; });
    Steps(10);
    EXPECT_NEAR(tr->localScale().x, 2, 1e-4f);
    Steps(3);
    EXPECT_NEAR(tr->localScale().x, 1.7f, 1e-3f) << "on its way back";
    Steps(7);
    EXPECT_FLOAT_EQ(tr->localScale().x, 1);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, EndlessYoyoNeverCompletesAndStaysInRange) {
    float v = 0;
    bool done = false;
    Tweens::Value(0, 1, 0.3f, [&](float x) { v = x; }).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { done = true; }).SetId("pulse");
    // lo and hi start at the opposite ends, so a value stuck at 0 or 1 fails one of the checks. In
    // 20 s the 0.3 s round repeats more than sixty times.
    float lo = 1, hi = 0;
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_FALSE(done);
    EXPECT_TRUE(Tweens::IsTweening("pulse"));
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
    EXPECT_GE(lo, 0.f);
    EXPECT_LE(hi, 1.f);
}

TEST_F(TweenTest, KillByTargetStopsWhereItIs) {
    tr->set_position({0, 0, 0});
    int done = 0;
    Tweens::MoveX(*tr, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Tweens::Scale(*tr, {2, 2, 2}, 1);
    Steps(5);
    EXPECT_TRUE(Tweens::IsTweening(tr));
    // The count covers both the move and the scale on this transform. A plain kill leaves x at 5
    // and drops the callback.
    EXPECT_EQ(Tweens::Kill(tr), 2);
    EXPECT_FALSE(Tweens::IsTweening(tr));
    float x = tr->position().x;
    EXPECT_NEAR(x, 5, 1e-3f);
    Steps(10);
    EXPECT_FLOAT_EQ(tr->position().x, x);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, KillWithCompleteLandsAndCallsBack) {
    tr->set_position({0, 0, 0});
    int done = 0;
    Tweens::MoveX(*tr, 10, 1).OnComplete([&] { ++done; });
    Steps(2);
    Tweens::Complete(tr);
    EXPECT_FLOAT_EQ(tr->position().x, 10);
    EXPECT_EQ(done, 1);
    Steps(10);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, CompletingALoopingTweenLandsWhereItsLastRoundEnds) {
    struct Case { int loops; LoopType type; float want; };
    // Completion goes by the loop count, not by the round in progress: two yoyo rounds end back at
    // 0, three end at 10. v starts at -1, so the expected 0 has to come from the setter.
    const Case cases[] = {{2, LoopType::Yoyo, 0}, {3, LoopType::Yoyo, 10}, {4, LoopType::Restart, 10}};
    for (auto& c : cases) {
        float v = -1;
        Tweens::Value(0, 10, 1, [&](float x) { v = x; }).SetLoops(c.loops, c.type).SetId("loop");
        Steps(3);
        EXPECT_EQ(Tweens::Complete(std::string("loop")), 1);
        EXPECT_FLOAT_EQ(v, c.want) << c.loops;
    }
}

TEST_F(TweenTest, KillByIdLeavesOthers) {
    float a = 0, b = 0;
    Tweens::Value(0, 1, 1, [&](float x) { a = x; }).SetId("a");
    Tweens::Value(0, 1, 1, [&](float x) { b = x; }).SetId("b");
    Steps(2);
    EXPECT_EQ(Tweens::Kill(std::string("a")), 1);
    float aWas = a;
    Steps(8);
    EXPECT_FLOAT_EQ(a, aWas);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_EQ(Tweens::Kill(std::string("nobody")), 0);
}

TEST_F(TweenTest, ScaledTimeAndTheIgnoreTimeScaleSwitch) {
    float scaled = 0, unscaled = 0;
    Tweens::Value(0, 1, 1, [&](float x) { scaled = x; }).SetEase(Ease::Linear);
    Tweens::Value(0, 1, 1, [&](float x) { unscaled = x; }).SetEase(Ease::Linear).SetUpdate(true);
    // At timeScale 0 the scaled tween stands still while the other covers 0.5 s. At 0.5, ten steps
    // give the scaled one 0.5 s and the other more than it needs to end at 1.
    Time::timeScale = 0;
    Steps(5);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_NEAR(unscaled, 0.5f, 1e-3f);
    Time::timeScale = 0.5f;
    Steps(10);  // 0.5 s of game time
    EXPECT_NEAR(scaled, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(unscaled, 1);
}

TEST_F(TweenTest, RotationTakesTheShortWayRound) {
    // From 350 to 10 is 20 degrees through 360, so halfway is 0; interpolating the plain numbers
    // would give 180. Rounding may leave the reading just under 360, so both sides of zero are
    // accepted.
    tr->set_localEulerAngles({0, 350, 0});
    Tweens::LocalRotate(*tr, {0, 10, 0}, 1).SetEase(Ease::Linear);
    Steps(5);
    float y = tr->localEulerAngles().y;
    EXPECT_TRUE(y < 1e-2f || y > 359.99f) << y << " (through 0, not 180)";
    Steps(5);
    EXPECT_NEAR(tr->localEulerAngles().y, 10, 1e-3f);
}

TEST_F(TweenTest, DestroyedObjectDropsItsTweensWithoutCompleting) {
    int done = 0;
    // The move is tied to the object through its transform, the value tween through SetLink.
    // Destroying the object has to drop both.
    Tweens::Move(*tr, {5, 5, 5}, 1).OnComplete([&] { ++done; });
    Tweens::Value(0, 1, 1, [](float) {}).SetLink(*go).SetId("linked");
    Steps(2);
    Destroy(*go);
    Steps(1);
    EXPECT_EQ(Tweens::activeCount(), 0);
    EXPECT_FALSE(Tweens::IsTweening("linked"));
    Steps(20);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, TweensGoWithTheirScene) {
    int calls = 0;
    Tweens::Value(0, 1, 5, [&](float) { ++calls; });
    Steps(1);
    EXPECT_EQ(calls, 1);
    app().Shutdown();
    app().ResetScene("Next");
    Steps(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Tweens::activeCount(), 0);
    // the manager still runs in the next scene
    float v = 0;
    Tweens::Value(0, 1, 0.2f, [&](float x) { v = x; });
    Steps(2);
    EXPECT_FLOAT_EQ(v, 1);
}

TEST_F(TweenTest, OnCompleteMayChainANewTweenOnTheSameTarget) {
    tr->set_position({0, 0, 0});
    bool second = false;
    Tweens::MoveX(*tr, 1, 0.2f).OnComplete([&] {
        Tweens::Kill(tr);  // the usual guard before a new tween; must not hit the new one
        Tweens::MoveX(*tr, 3, 0.2f).OnComplete([&] { second = true; });
    });
    Steps(2);
    // Still exactly 1: the tween created by the callback in this frame must not move the target
    // yet. Its 0.2 s are the next two steps.
    EXPECT_FLOAT_EQ(tr->position().x, 1);
    Steps(2);
    EXPECT_FLOAT_EQ(tr->position().x, 3);
    EXPECT_TRUE(second);
}

TEST_F(TweenTest, ShakeScaleWobblesAndComesBack) {
    tr->set_localScale({1, 1, 1});
    Tweens::ShakeScale(*tr, 1, 0.3f, 10, 90).SetEase(Ease::Linear);
    float maxDev = 0;
    for (int i = 0; i < 9; ++i) {
        Steps(1);
        maxDev = std::max(maxDev, glm::length(tr->localScale() - Vec3(1)));
    }
    EXPECT_GT(maxDev, 0.05f);
    // With 0.3 on all three axes the length is 0.3 * sqrt(3), about 0.52, just under this bound of
    // 0.525. The lower bound shows that the scale moved at all.
    EXPECT_LT(maxDev, 0.3f * 1.75f);
    Steps(1);
    ExpectNear(tr->localScale(), {1, 1, 1});
}

} // namespace

namespace {

// A setter that throws anything at all ends its own tween only: the others keep running
// and the failed one is not retried every frame.
TEST_F(TweenTest, ThrowingSetterEndsOnlyItsOwnTween) {
    int calls = 0;
    float other = 0;
    bool done = false;
    // Throws an int, so catching std::exception alone would not stop it. calls staying at 1 over
    // six steps shows that the tween was dropped at its first failure.
    Tweens::Value(0, 1, 1, [&](float) {
        ++calls;
        throw 42;
    });
    Tweens::Value(0, 1, 0.5f, [&](float v) { other = v; }).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    Steps(6);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(other, 1);
    EXPECT_TRUE(done);
    EXPECT_EQ(Tweens::activeCount(), 0);
}

} // namespace
