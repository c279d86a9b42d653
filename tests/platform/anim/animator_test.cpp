/*
 * Runs the animator's state machine frame by frame and checks which state is current, which
 * callbacks ran and how parameters change. Most tests use a fixture that gives one hero object a
 * five-state controller, whose states report entering and leaving into a shared call list. Setters
 * and Play only record a request; the state changes when the next frame evaluates the animator,
 * after the Update calls. Entering a state spends no time, so its clock starts to advance one
 * frame later. The last test checks a controller alone, without objects or frames.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/time/time.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Behaviours are registered by type and the animator makes the instances, so a test cannot hand
// them its own list. They reach it through this pointer, which must be set before an animator with
// a Recorder is evaluated, since it is not checked for null.
std::vector<std::string>* g_calls = nullptr;

struct Recorder : StateMachineBehaviour {
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int layer) override {
        g_calls->push_back("enter " + info.fullPath() + " " + std::to_string(layer));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& info, int) override { g_calls->push_back("exit " + info.fullPath()); }
};

// A hero-like graph: run loops; roll on a trigger and back at its end; jump on a bool;
// death from any state on an int.
std::shared_ptr<AnimatorController> HeroController() {
    auto c = std::make_shared<AnimatorController>("hero");
    c->AddBool("Jump");
    c->AddTrigger("RollTrigger");
    c->AddInt("NormalDeadInt");
    c->AddFloat("BroleBlend", 0.25f);
    // The first state added is the default. These references are used after further states are
    // added, so the controller has to keep its states in place as it grows.
    auto& run = c->AddState("BaseLayer.run", 1.0f, true);
    auto& roll = c->AddState("BaseLayer.roll", 0.5f, false);
    auto& jump = c->AddState("BaseLayer.jump_up", 0.4f, false);
    c->AddState("BaseLayer.die01", 1.0f, false);
    c->AddState("BaseLayer.highDown.JumpL", 0.3f, false);
    run.AddTransition("roll").If("RollTrigger");
    run.AddTransition("BaseLayer.jump_up").If("Jump");
    // Exit time is a fraction of the state's length, so 1.0 means the end of the 0.5 s roll.
    roll.AddTransition("run").ExitTime(1.0f);
    jump.AddTransition("run").IfNot("Jump");
    // Tested whichever state is current, so death can interrupt a run, roll or jump.
    c->AddAnyStateTransition("BaseLayer.die01").Greater("NormalDeadInt", 0);
    // Must follow the last AddState, or later states would go unrecorded and the behaviour count
    // of five checked below would be wrong.
    for (auto& s : c->layer(0).states) s.AddStateMachineBehaviour<Recorder>();
    return c;
}

class AnimatorTest : public tavrin::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list belongs to the fixture, so each test starts with an empty one.
        g_calls = &calls;
        go = &GameObject::Create("hero");
        anim = &go->AddComponent<Animator>();
        anim->controller = HeroController();
    }
    // Full path of the current state on layer 0. Before the first frame this is already the
    // default state, although it has not been entered yet.
    std::string State() { return anim->GetCurrentAnimatorStateInfo(0).fullPath(); }
    std::vector<std::string> calls;
    GameObject* go = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, EntersDefaultAndTakesTriggerTransitionsResettingTheTrigger) {
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("run")) << "reports the default state it will enter";
    EXPECT_TRUE(calls.empty()) << "but enters it only when first evaluated";
    Frames(1, 0.1f);
    EXPECT_EQ(State(), "BaseLayer.run");
    EXPECT_EQ(calls, std::vector<std::string>{"enter BaseLayer.run 0"});
    anim->SetTrigger("RollTrigger");
    // A trigger is stored like a bool, so GetBool shows whether it is still pending.
    EXPECT_TRUE(anim->GetBool("RollTrigger"));
    Frames(1, 0.1f);
    EXPECT_EQ(State(), "BaseLayer.roll");
    EXPECT_FALSE(anim->GetBool("RollTrigger")) << "a trigger is used up by the transition it fires";
    auto info = anim->GetCurrentAnimatorStateInfo(0);
    // IsName accepts both the short name and the full path.
    EXPECT_TRUE(info.IsName("roll"));
    EXPECT_TRUE(info.IsName("BaseLayer.roll"));
    EXPECT_FALSE(info.IsName("run"));
    EXPECT_FLOAT_EQ(info.length, 0.5f);
}

TEST_F(AnimatorTest, ConditionsAddedAfterFirstUseAreResolved) {
    auto& c = *anim->controller;
    c.AddTrigger("Fly");
    c.AddState("BaseLayer.fly", 1.0f, true);
    // states[0] is run, the first state added. Both returned references are used again after the
    // animator has evaluated these transitions, to add conditions to them in place.
    AnimatorStateTransition& toFly = c.layer(0).states[0].AddTransition("fly").If("Fly");
    AnimatorStateTransition& anyFly = c.AddAnyStateTransition("BaseLayer.fly").If("Fly");
    Frames(2, 0.1f);
    ASSERT_EQ(State(), "BaseLayer.run");
    // conditions added to transitions the animator already plays with
    toFly.Greater("BroleBlend", 0.5f);
    // All conditions of a transition must hold. BroleBlend starts at 0.25 and NormalDeadInt at 0,
    // so the trigger alone is not enough. Raising BroleBlend to 1 later opens toFly, while anyFly
    // stays shut.
    anyFly.Greater("NormalDeadInt", 5);
    Frames(1, 0.1f);
    anim->SetTrigger("Fly");
    Frames(1, 0.1f);
    EXPECT_EQ(State(), "BaseLayer.run") << "the new conditions hold the transitions back";
    anim->SetFloat("BroleBlend", 1.f);
    anim->SetTrigger("Fly");
    Frames(1, 0.1f);
    EXPECT_EQ(State(), "BaseLayer.fly");
}

TEST_F(AnimatorTest, UnusedTriggerWaitsUntilAStateTestsIt) {
    Frames(1, 0.1f);
    anim->SetBool("Jump", true);
    Frames(1, 0.1f);
    ASSERT_EQ(State(), "BaseLayer.jump_up");
    anim->SetTrigger("RollTrigger");  // jump_up has no roll transition
    Frames(3, 0.1f);
    EXPECT_TRUE(anim->GetBool("RollTrigger"));
    anim->SetBool("Jump", false);
    // At most one transition is taken here per frame: this one goes from jump_up to run, and only
    // the next finds the waiting trigger and starts the roll.
    Frames(1, 0.1f);
    EXPECT_EQ(State(), "BaseLayer.run");
    Frames(1, 0.1f);
    EXPECT_EQ(State(), "BaseLayer.roll");
    EXPECT_FALSE(anim->GetBool("RollTrigger"));
    anim->SetTrigger("RollTrigger");
    anim->ResetTrigger("RollTrigger");
    EXPECT_FALSE(anim->GetBool("RollTrigger"));
}

TEST_F(AnimatorTest, ExitTimeTransitionWaitsForTheEndOfTheState) {
    Frames(1, 0.1f);
    anim->SetTrigger("RollTrigger");
    Frames(1, 0.1f);  // roll entered, time 0
    ASSERT_EQ(State(), "BaseLayer.roll");
    Frames(4, 0.1f);  // 0.4 of 0.5 s
    EXPECT_EQ(State(), "BaseLayer.roll");
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.8f, 1e-4f);
    Frames(1, 0.1f);  // reaches 1.0
    EXPECT_EQ(State(), "BaseLayer.run");
}

TEST_F(AnimatorTest, LoopingExitTimeIsOfferedOncePerLoop) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Go");
    auto& idle = c->AddState("Base.idle", 1.0f, true);
    c->AddState("Base.next", 1.0f, false);
    // With an exit time the condition is considered only when the state's clock passes that point.
    // Go is still false at 0.5, so setting it at 0.7 has no effect until the clock reaches 1.5,
    // half way through the second loop.
    idle.AddTransition("next").If("Go").ExitTime(0.5f);
    anim->controller = c;
    Frames(1, 0.1f);  // idle at 0
    Frames(7, 0.1f);  // 0.7: past the exit point of the first loop
    anim->SetBool("Go", true);
    Frames(7, 0.1f);  // 1.4: not yet at the second loop's exit point
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).shortName(), "idle");
    Frames(1, 0.1f);  // 1.5
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).shortName(), "next");
}

TEST_F(AnimatorTest, StateCallbacksOnEnterAndOnLeaveInOrder) {
    Frames(1, 0.1f);
    anim->SetTrigger("RollTrigger");
    Frames(1, 0.1f);
    // Roll needs five frames to reach its end and return to run. The sixth is spare and must add
    // no further callback.
    Frames(6, 0.1f);
    std::vector<std::string> want{"enter BaseLayer.run 0", "exit BaseLayer.run", "enter BaseLayer.roll 0",
                                  "exit BaseLayer.roll", "enter BaseLayer.run 0"};
    EXPECT_EQ(calls, want);
    // each animator owns its own behaviour instances
    auto& other = GameObject::Create("other").AddComponent<Animator>();
    other.controller = anim->controller;
    // Instances exist as soon as they are asked for, even though the second animator has not been
    // evaluated: one for each of the controller's five states.
    auto mine = anim->GetBehaviours<Recorder>();
    auto theirs = other.GetBehaviours<Recorder>();
    ASSERT_EQ(mine.size(), 5u);
    ASSERT_EQ(theirs.size(), 5u);
    EXPECT_NE(mine[0], theirs[0]);
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotRestartItsOwnTarget) {
    Frames(1, 0.1f);
    anim->SetInteger("NormalDeadInt", 2);
    Frames(1, 0.1f);
    EXPECT_EQ(State(), "BaseLayer.die01");
    // Drops the calls made on entering die01, so that a restart of the state would show up as new
    // entries.
    calls.clear();
    Frames(5, 0.1f);  // the condition still holds
    EXPECT_TRUE(calls.empty());
    // Five frames of 0.1 s in a 1 s state give 0.5; a restart would have set the clock back.
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, SpeedZeroPausesEverything) {
    Frames(1, 0.1f);
    anim->SetTrigger("RollTrigger");
    Frames(1, 0.1f);
    Frames(2, 0.1f);
    float before = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
    anim->speed = 0;
    calls.clear();
    Frames(20, 0.1f);
    EXPECT_EQ(State(), "BaseLayer.roll");
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    // Parameters can still be changed while paused. The value is kept, and the any-state
    // transition is taken in the first frame after speed returns to 1.
    anim->SetInteger("NormalDeadInt", 1);
    Frames(3, 0.1f);
    EXPECT_TRUE(calls.empty()) << "no transition while paused";
    anim->speed = 1;
    Frames(1, 0.1f);
    EXPECT_EQ(State(), "BaseLayer.die01");
}

TEST_F(AnimatorTest, PlayByNameOrPathAndUnknownStatesAreLogged) {
    Frames(1, 0.1f);
    // The short name is only the last part of the path, so JumpL finds BaseLayer.highDown.JumpL.
    // The offset is a fraction of the state's length, and the entering frame adds nothing to it.
    // The state has no transition of its own, so it stays until the next Play.
    anim->Play("JumpL", -1, 0.5f);
    EXPECT_EQ(State(), "BaseLayer.run") << "Play switches at the next evaluation";
    Frames(1, 0.1f);
    EXPECT_EQ(State(), "BaseLayer.highDown.JumpL");
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    anim->Play("BaseLayer.run");
    Frames(1, 0.1f);
    EXPECT_EQ(State(), "BaseLayer.run");
    // Capturing has to begin before the bad calls, since it is their messages that are looked for
    // below.
    LogCapture log;
    anim->Play("nowhere");
    anim->SetBool("NoSuchFlag", true);
    // Setting an int as a bool is refused and leaves it at 0. Were it stored as 1, the next frame
    // would switch to die01 and the state check below would fail.
    anim->SetBool("NormalDeadInt", true);  // wrong type
    Frames(1, 0.1f);
    EXPECT_EQ(State(), "BaseLayer.run");
    EXPECT_TRUE(log.Contains("nowhere"));
    EXPECT_TRUE(log.Contains("NoSuchFlag"));
    EXPECT_EQ(anim->GetInteger("NormalDeadInt"), 0);
    EXPECT_FLOAT_EQ(anim->GetFloat("BroleBlend"), 0.25f);
}

TEST_F(AnimatorTest, EvaluatedAfterBehavioursUpdate) {
    struct Setter : Behaviour {
        Animator* a = nullptr;
        void Update() override {
            if (Time::frameCount == 3) a->SetTrigger("RollTrigger");
        }
    };
    go->AddComponent<Setter>().a = anim;
    std::vector<std::pair<int, std::string>> poses;
    // Called once per evaluated frame, after the transitions have been settled, so entry 2 holds
    // the state chosen in frame 3.
    anim->onPose = [&](Animator& a) { poses.push_back({Time::frameCount, a.GetCurrentAnimatorStateInfo(0).shortName()}); };
    Frames(3, 0.1f);
    ASSERT_EQ(poses.size(), 3u);
    EXPECT_EQ(poses[2].second, "roll") << "the trigger set in Update of frame 3 is seen by frame 3's evaluation";
}

TEST_F(AnimatorTest, ReenablingReturnsToTheDefaultStateAndParameters) {
    Frames(1, 0.1f);
    anim->SetBool("Jump", true);
    Frames(1, 0.1f);
    ASSERT_EQ(State(), "BaseLayer.jump_up");
    go->SetActive(false);
    Frames(3, 0.1f);
    // The count covers all animators, and the hero's is the only one in this test, so hiding it
    // leaves none.
    EXPECT_EQ(Animator::activeCount(), 0u);
    go->SetActive(true);
    Frames(1, 0.1f);
    EXPECT_EQ(State(), "BaseLayer.run");
    // Disabling also puts parameters back to their defaults. If Jump had stayed true, run would
    // soon lead to jump_up again.
    EXPECT_FALSE(anim->GetBool("Jump"));
}

TEST_F(AnimatorTest, CrossFadeWeightForThePose) {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Go");
    auto& a = c->AddState("Base.a", 1, true);
    c->AddState("Base.b", 1, true);
    // The target becomes the current state at once, and the duration only spreads the blend
    // weight: 0 in the frame of the switch, 0.2 / 0.4 = 0.5 two frames later and 1 after four,
    // when the transition ends.
    a.AddTransition("b").If("Go").Duration(0.4f);
    anim->controller = c;
    Frames(1, 0.1f);
    anim->SetTrigger("Go");
    Frames(1, 0.1f);
    EXPECT_TRUE(anim->IsInTransition(0));
    EXPECT_EQ(anim->GetPreviousAnimatorStateInfo(0).shortName(), "a");
    EXPECT_FLOAT_EQ(anim->GetTransitionWeight(0), 0.f);
    Frames(2, 0.1f);
    EXPECT_NEAR(anim->GetTransitionWeight(0), 0.5f, 1e-4f);
    Frames(2, 0.1f);
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_FLOAT_EQ(anim->GetTransitionWeight(0), 1.f);
}

// Leaving a state deactivates an object (the interface's "hide after this state" behaviour).
struct DeactivateOnExit : StateMachineBehaviour {
    // Static because the animator creates the instances, so a test has no object to set it on
    // beforehand. When null, only the animator's own object is hidden.
    static inline GameObject* target = nullptr;
    void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override {
        a.gameObject().SetActive(false);
        if (target) target->SetActive(false);
    }
};

TEST_F(AnimatorTest, StateBehaviourMayHideAnimatorsWhileTheyAreEvaluated) {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Close");
    auto& shown = c->AddState("Base.shown", 1, true);
    c->AddState("Base.closed", 1, false);
    shown.AddTransition("closed").If("Close");
    shown.AddStateMachineBehaviour<DeactivateOnExit>();
    auto& w1 = GameObject::Create("w1");
    auto& w2 = GameObject::Create("w2");
    auto& a1 = w1.AddComponent<Animator>();
    auto& a2 = w2.AddComponent<Animator>();
    // The controller is shared, but parameters belong to each animator: setting Close on the first
    // does not close the second.
    a1.controller = a2.controller = c;
    DeactivateOnExit::target = &w2;  // the first one hides the second before its turn
    Frames(1, 0.1f);
    a1.SetTrigger("Close");
    // The exit callback deactivates both objects in the middle of the evaluation pass, so the pass
    // must cope with animators leaving it, including one whose turn has not come.
    Frames(1, 0.1f);
    DeactivateOnExit::target = nullptr;
    EXPECT_FALSE(w1.activeSelf());
    EXPECT_FALSE(w2.activeSelf());
    EXPECT_EQ(Animator::activeCount(), 1u) << "only the hero animator of the fixture still runs";
    Frames(3, 0.1f);
    // The second animator was hidden before it could change state, so it still reports the default
    // one.
    EXPECT_TRUE(a2.GetCurrentAnimatorStateInfo(0).IsName("shown"));
}

TEST(AnimatorControllerTest, AuthoringMistakesAreCaughtOnFirstUse) {
    struct Case { const char* what; std::function<void(AnimatorController&)> build; const char* fragment; };
    const Case cases[] = {
        {"unknown destination", [](AnimatorController& c) { c.AddState("L.a").AddTransition("b").If("f"); }, "unknown state b"},
        {"unknown parameter", [](AnimatorController& c) { c.AddState("L.a").AddTransition("a").If("nope"); }, "nope"},
        {"no condition", [](AnimatorController& c) { c.AddState("L.b"); c.AddState("L.a").AddTransition("b"); }, "neither"},
        {"bool compared", [](AnimatorController& c) { c.AddState("L.a").AddTransition("a").Greater("f", 1); }, "type"},
    };
    for (const auto& k : cases) {
        AnimatorController c("t");
        // Gives every case one valid parameter, so that a transition testing f has only the
        // mistake its row is about.
        c.AddBool("f");
        // Building stays outside the try block: AddTransition and its conditions accept unknown
        // names, and the mistakes surface only in Validate.
        k.build(c);
        try {
            c.Validate();
            ADD_FAILURE() << k.what;
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(k.fragment), std::string::npos) << e.what();
        }
    }
    AnimatorController c;
    // Names without a layer part and repeated paths are refused at once by AddState and do not
    // wait for Validate.
    EXPECT_THROW(c.AddState("nolayer"), std::invalid_argument);
    c.AddState("L.a");
    EXPECT_THROW(c.AddState("L.a"), std::invalid_argument);
}

} // namespace
