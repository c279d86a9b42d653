/*
 * Checks when coroutine routines and timed invokes resume, and what ends them. A test starts work
 * on a Host behaviour, advances the engine with Frames(), and compares marks stamped with the
 * frame number, so a wait ending one frame early or late shows up. A shared counter of live
 * coroutine frames shows whether stopping, deactivating or destroying also released them. Tests
 * that change the time scale tell scaled waits from realtime ones, and the last ones cover delayed
 * destruction of objects.
 */
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/time/time.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Counts live routine frames: a frame left behind by a stopped routine keeps this above 0.
int g_liveFrames = 0;
// Declared as a local in a coroutine body, it is constructed when the body starts and destroyed
// when the body ends or its suspended frame is destroyed. The count thus covers both finished and
// stopped routines.
struct FrameGuard {
    FrameGuard() { ++g_liveFrames; }
    ~FrameGuard() { --g_liveFrames; }
};

struct Host : Behaviour {
    std::vector<std::string> events;
    // Stamps the event with the current frame: "a" marked in frame 2 becomes "a@2".
    void Mark(const std::string& what) { events.push_back(what + "@" + std::to_string(Time::frameCount)); }

    // The tag is taken by value because the body goes on after the caller's argument is gone; a
    // reference to a temporary string would dangle after the first wait.
    Routine WaitThenMark(std::string tag, float seconds) {
        FrameGuard g;
        co_await WaitSeconds(seconds);
        Mark(tag);
    }
    Routine NextFrames(std::string tag, int n) {
        FrameGuard g;
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            Mark(tag);
        }
    }
    // Has no end of its own, so its frame is released only by something outside the body stopping
    // it.
    Routine Forever(std::string tag) {
        FrameGuard g;
        while (true) {
            co_await NextFrame();
            Mark(tag);
        }
    }
};

class RoutineTest : public tavrin::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The counter is shared by the whole file, so it is cleared to keep one test's count out
        // of the next.
        g_liveFrames = 0;
        go = &GameObject::Create("host");
        host = &go->AddComponent<Host>();
    }
    GameObject* go = nullptr;
    Host* host = nullptr;
};

TEST_F(RoutineTest, WaitsResumeOnTheExpectedFrame) {
    struct Case { const char* name; float seconds; int frame; };
    // started before frame 1, 0.1 s per frame: a wait of s ends on the first frame whose clock reaches s
    const Case cases[] = {{"zero", 0.f, 1}, {"one", 0.1f, 1}, {"half", 0.5f, 5}, {"between", 0.55f, 6}, {"second", 1.f, 10}};
    for (auto& c : cases) host->StartRoutine(host->WaitThenMark(c.name, c.seconds));
    Frames(12, 0.1f);
    std::vector<std::string> want;
    for (auto& c : cases) want.push_back(std::string(c.name) + "@" + std::to_string(c.frame));
    // "zero" and "one" both end in frame 1, and the order of routines within a frame is not under
    // test, so both lists are sorted before comparing.
    std::sort(want.begin(), want.end());
    auto got = host->events;
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
    EXPECT_EQ(g_liveFrames, 0);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameAfterUpdate) {
    Frames(3);
    // Three frames have passed, so the first resume falls in frame 4 and the third in frame 6; the
    // two frames after that add nothing.
    host->StartRoutine(host->NextFrames("n", 3));
    EXPECT_TRUE(host->events.empty()) << "runs only up to its first wait when started";
    Frames(5);
    EXPECT_EQ(host->events, (std::vector<std::string>{"n@4", "n@5", "n@6"}));
}

TEST_F(RoutineTest, DeactivationEndsRoutinesAndFreesTheirFrames) {
    host->StartRoutine(host->Forever("a"));
    host->StartRoutine(host->WaitThenMark("late", 1.f));
    Frames(2);
    EXPECT_EQ(g_liveFrames, 2);
    go->SetActive(false);
    EXPECT_EQ(g_liveFrames, 0) << "deactivating ends every routine of the object";
    go->SetActive(true);
    Frames(120);
    EXPECT_EQ(host->events, (std::vector<std::string>{"a@1", "a@2"})) << "they do not come back on reactivation";
    // a new routine after reactivation runs normally
    host->StartRoutine(host->NextFrames("b", 1));
    // 2 and then 120 frames have run, so this is frame 123.
    Frames(1);
    EXPECT_EQ(host->events.back(), "b@123");
}

TEST_F(RoutineTest, DeactivatingAParentEndsAChildsRoutines) {
    auto& child = GameObject::Create("child", &go->transform());
    auto& ch = child.AddComponent<Host>();
    ch.StartRoutine(ch.Forever("c"));
    Frames(1);
    // The child's own active flag is untouched; losing its place in an active hierarchy is enough
    // to end its routine.
    go->SetActive(false);
    Frames(3);
    EXPECT_EQ(ch.events, (std::vector<std::string>{"c@1"}));
    EXPECT_EQ(g_liveFrames, 0);
}

TEST_F(RoutineTest, DisablingTheBehaviourKeepsRoutinesRunning) {
    host->StartRoutine(host->NextFrames("n", 2));
    // Clearing the enabled flag is not the same as deactivating the object: the routine keeps both
    // of its remaining resumes.
    host->set_enabled(false);
    Frames(2);
    EXPECT_EQ(host->events, (std::vector<std::string>{"n@1", "n@2"}));
}

TEST_F(RoutineTest, DestroyEndsRoutines) {
    host->StartRoutine(host->Forever("a"));
    Frames(1);
    Destroy(*go);
    Frames(3);
    EXPECT_EQ(g_liveFrames, 0);
}

TEST_F(RoutineTest, WaitSecondsStandsStillUnderTimeScaleZero) {
    host->StartRoutine(host->WaitThenMark("scaled", 0.5f));
    // The host comes in as a parameter, not a capture. Parameters are copied into the coroutine
    // frame, while captures live in the lambda object, which is gone by the end of this statement.
    Routine real = [](Host* h) -> Routine {
        co_await WaitSecondsRealtime(0.5f);
        h->Mark("real");
    }(host);
    host->StartRoutine(std::move(real));
    Frames(2, 0.1f);  // 0.2 s scaled so far
    Time::timeScale = 0.f;
    Frames(100, 0.1f);
    EXPECT_EQ(host->events, (std::vector<std::string>{"real@5"})) << "only the realtime wait ends while time stands";
    Time::timeScale = 1.f;
    // The scaled clock stood at 0.2 s through frame 102. Frames 103 and 104 bring it to 0.4 s,
    // still short of the 0.5 s wait.
    Frames(2, 0.1f);
    EXPECT_EQ(host->events.size(), 1u);
    Frames(1, 0.1f);  // 0.5 s of scaled time now
    EXPECT_EQ(host->events, (std::vector<std::string>{"real@5", "scaled@105"}));
}

TEST_F(RoutineTest, TimeScaleStretchesWaits) {
    Time::timeScale = 0.5f;
    host->StartRoutine(host->WaitThenMark("w", 0.5f));
    // At half scale each 0.1 s frame adds 0.05 s, so nine frames give 0.45 s and the tenth reaches
    // 0.5 s.
    Frames(9, 0.1f);
    EXPECT_TRUE(host->events.empty());
    Frames(1, 0.1f);
    EXPECT_EQ(host->events, (std::vector<std::string>{"w@10"}));
}

Routine Child(Host* h, bool fail) {
    FrameGuard g;
    h->Mark("child-start");
    co_await NextFrame();
    h->Mark("child-after-frame");
    // Counted from the resume in frame 1, two steps of 0.1 s end this wait in frame 3.
    co_await WaitSeconds(0.2f);
    if (fail) throw std::runtime_error("child failed");
    h->Mark("child-end");
}

Routine Parent(Host* h, bool fail) {
    FrameGuard g;
    h->Mark("parent-start");
    try {
        // The child starts at once, up to its first wait, and the parent goes on in the same frame
        // in which the child ends. An exception in the child is thrown again here, so an ordinary
        // try block catches it.
        co_await Child(h, fail);
    } catch (const std::exception& e) {
        h->Mark(std::string("caught ") + e.what());
    }
    h->Mark("parent-after-child");
    co_await NextFrame();
    h->Mark("parent-end");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    host->StartRoutine(Parent(host, false));
    Frames(20, 0.1f);
    EXPECT_EQ(host->events, (std::vector<std::string>{"parent-start@0", "child-start@0", "child-after-frame@1",
                                                      "child-end@3", "parent-after-child@3", "parent-end@4"}));
    EXPECT_EQ(g_liveFrames, 0);
}

TEST_F(RoutineTest, NestedFailureReachesTheParent) {
    host->StartRoutine(Parent(host, true));
    Frames(20, 0.1f);
    EXPECT_EQ(host->events, (std::vector<std::string>{"parent-start@0", "child-start@0", "child-after-frame@1",
                                                      "caught child failed@3", "parent-after-child@3", "parent-end@4"}));
}

TEST_F(RoutineTest, StoppingANestedRoutineFreesBothFrames) {
    auto h = host->StartRoutine(Parent(host, false));
    Frames(1, 0.1f);
    // The parent is suspended on the child and the child on its own wait, so both guards are
    // alive; one handle, the parent's, has to release the two.
    EXPECT_EQ(g_liveFrames, 2);
    host->StopRoutine(h);
    EXPECT_EQ(g_liveFrames, 0);
    Frames(10, 0.1f);
    EXPECT_EQ(host->events.back(), "child-after-frame@1");
}

TEST_F(RoutineTest, StopByHandleAndByNameStopOnlyThose) {
    auto a = host->StartRoutine(host->Forever("a"));
    host->StartRoutine("named", host->Forever("b"));
    host->StartRoutine("other", host->Forever("c"));
    Frames(1);
    host->StopRoutine(a);
    // The first routine is stopped by handle and the second by name, which leaves c alone to mark
    // frames 2 and 3.
    host->StopRoutine("named");
    EXPECT_FALSE(host->IsRunning(a));
    Frames(2);
    EXPECT_EQ(host->events, (std::vector<std::string>{"a@1", "b@1", "c@1", "c@2", "c@3"}));
    EXPECT_EQ(g_liveFrames, 1);
    host->StopRoutine(RoutineHandle{});  // an empty handle is harmless
    host->StopAllRoutines();
    EXPECT_EQ(g_liveFrames, 0);
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndStartAnother) {
    RoutineHandle self;
    Routine r = [](Host* h, RoutineHandle* me) -> Routine {
        co_await NextFrame();
        // Stopping itself cannot cut off code that is already running: the body goes on to its
        // next co_await and is not resumed from there. The routine started here is separate and
        // still resumes in frame 2.
        h->StopRoutine(*me);
        h->StartRoutine(h->NextFrames("next", 1));
        h->Mark("goes on to its next wait");
        co_await NextFrame();
        h->Mark("never");
    }(host, &self);
    // The handle exists only once StartRoutine returns. The body reads it through the pointer
    // after its first wait, by which time it has been filled in.
    self = host->StartRoutine(std::move(r));
    Frames(3);
    EXPECT_EQ(host->events, (std::vector<std::string>{"goes on to its next wait@1", "next@2"}));
}

TEST_F(RoutineTest, WaitUntilChecksFromTheNextFrame) {
    bool flag = true;
    Routine r = [](Host* h, bool* f) -> Routine {
        co_await WaitUntil([f] { return *f; });
        h->Mark("until");
    }(host, &flag);
    host->StartRoutine(std::move(r));
    EXPECT_TRUE(host->events.empty()) << "a condition already true still waits a frame";
    // Cleared before the first frame runs, so a check made at the start would have let the routine
    // through, while checks from frame 1 on see false until frame 4.
    flag = false;
    Frames(3);
    EXPECT_TRUE(host->events.empty());
    flag = true;
    Frames(1);
    EXPECT_EQ(host->events, (std::vector<std::string>{"until@4"}));
}

struct PhaseLog : Behaviour {
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
};

TEST_F(RoutineTest, EndOfFrameComesAfterLateUpdate) {
    std::vector<std::string> log;
    auto& p = go->AddComponent<PhaseLog>();
    p.log = &log;
    Frames(1);
    log.clear();
    Routine r = [](std::vector<std::string>* l) -> Routine {
        co_await NextFrame();
        l->push_back("next");
        co_await EndOfFrame();
        l->push_back("end");
    }(&log);
    host->StartRoutine(std::move(r));
    // NextFrame resumes after Update but before LateUpdate, and EndOfFrame, awaited from there,
    // still completes within this same frame.
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Update", "next", "LateUpdate", "end"}));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    go->SetActive(false);
    // The refusal shows as an empty handle, not an exception, so a caller that needs the routine
    // has to test it.
    auto h = host->StartRoutine(host->Forever("x"));
    EXPECT_FALSE(h);
    EXPECT_EQ(g_liveFrames, 0);
}

TEST_F(RoutineTest, InvokeFiresOnceAtItsTime) {
    int fired = 0;
    int firedAt = -1;
    host->Invoke("Go", 0.3f, [&] { ++fired; firedAt = Time::frameCount; });
    EXPECT_TRUE(host->IsInvoking("Go"));
    Frames(10, 0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(firedAt, 3);
    EXPECT_FALSE(host->IsInvoking("Go"));
}

TEST_F(RoutineTest, CancelInvokeByNameAndAll) {
    std::vector<std::string> calls;
    host->Invoke("A", 0.2f, [&] { calls.push_back("A"); });
    host->Invoke("B", 0.2f, [&] { calls.push_back("B"); });
    host->CancelInvoke("A");
    EXPECT_FALSE(host->IsInvoking("A"));
    EXPECT_TRUE(host->IsInvoking("B"));
    Frames(5, 0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
    host->Invoke("C", 0.2f, [&] { calls.push_back("C"); });
    host->InvokeRepeating("D", 0.1f, 0.1f, [&] { calls.push_back("D"); });
    // Without a name it clears everything pending, the one-shot C and the repeating D alike.
    host->CancelInvoke();
    Frames(5, 0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
}

TEST_F(RoutineTest, InvokeRepeatingKeepsItsRhythmAndCanCancelItself) {
    std::vector<int> frames;
    // The first call is due at 0.2 s and the rest 0.3 s apart, hence frames 2, 5 and 8. The third
    // call cancels its own entry while that entry is being run.
    host->InvokeRepeating("Tick", 0.2f, 0.3f, [&] {
        frames.push_back(Time::frameCount);
        if (frames.size() == 3) host->CancelInvoke("Tick");
    });
    Frames(20, 0.1f);
    EXPECT_EQ(frames, (std::vector<int>{2, 5, 8}));
}

TEST_F(RoutineTest, InvokeUnderTimeScaleZeroWaits) {
    int fired = 0;
    host->Invoke("Go", 0.1f, [&] { ++fired; });
    Time::timeScale = 0.f;
    Frames(30);
    EXPECT_EQ(fired, 0);
    Time::timeScale = 1.f;
    Frames(7);
    EXPECT_EQ(fired, 1);
}

TEST_F(RoutineTest, InvokesSurviveDeactivationButNotDestroy) {
    int fired = 0;
    host->Invoke("Go", 0.1f, [&] { ++fired; });
    // Unlike a routine, a pending invoke outlives deactivation and fires while the object is
    // inactive.
    go->SetActive(false);
    Frames(10);
    EXPECT_EQ(fired, 1);
    auto& other = GameObject::Create("other");
    auto& oh = other.AddComponent<Host>();
    oh.Invoke("Go", 0.5f, [&] { ++fired; });
    Destroy(other);
    Frames(60);
    EXPECT_EQ(fired, 1);
}

// A behaviour that asks for timed calls or routines from its last handler (OnDestroy) is
// about to be freed: nothing it asks for may run afterwards.
struct LastWords : Behaviour {
    // Points at a counter owned by the test, so a late call could still be counted after the
    // behaviour is gone.
    int* calls = nullptr;
    bool started = false;
    Routine Later() {
        co_await NextFrame();
        ++*calls;
    }
    void OnDestroy() override {
        Invoke("Late", 0.1f, [this] { ++*calls; });
        InvokeRepeating("Again", 0.f, 0.1f, [this] { ++*calls; });
        started = static_cast<bool>(StartRoutine(Later()));
    }
};

TEST_F(RoutineTest, NothingAskedForInOnDestroyRunsAfterwards) {
    int calls = 0;
    // Covers both ways out: Destroy, which leaves the object until later, and DestroyImmediate,
    // which removes it on the spot.
    for (bool immediate : {false, true}) {
        auto& doomed = GameObject::Create("doomed");
        auto& lw = doomed.AddComponent<LastWords>();
        lw.calls = &calls;
        if (immediate) scene().DestroyImmediate(doomed);
        else Destroy(doomed);
        Frames(30);
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(RoutineTest, InvokeThatSchedulesAnotherDuringItsCall) {
    std::vector<int> frames;
    std::function<void()> again;
    // A zero delay asked for inside a call is due in the next frame, not in the same pass, so
    // three calls land in frames 1, 2 and 3. The function captures itself by reference and must
    // outlive them.
    again = [&] {
        frames.push_back(Time::frameCount);
        if (frames.size() < 3) host->Invoke("Again", 0.f, again);
    };
    host->Invoke("Again", 0.f, again);
    Frames(5);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, DelayedDestroyNeverHitsAnObjectReusingTheAddress) {
    auto& doomed = GameObject::Create("doomed");
    scene().Destroy(doomed, 0.5f);
    // The 0.5 s request is still pending when its target goes, so it must lapse with that object.
    scene().DestroyImmediate(doomed);
    // the allocator hands the freed block to the next object of the same size
    std::vector<GameObject*> made;
    for (int i = 0; i < 8; ++i) made.push_back(&GameObject::Create("new" + std::to_string(i)));
    Frames(60);
    for (int i = 0; i < 8; ++i) EXPECT_NE(scene().Find("new" + std::to_string(i)), nullptr) << i;
}

TEST_F(RoutineTest, DelayedDestroyHappensOnTime) {
    auto& later = GameObject::Create("later");
    scene().Destroy(later, 0.5f);
    // Four frames make 0.4 s, so the object is still there; the fifth reaches 0.5 s and removes
    // it.
    Frames(4, 0.1f);
    EXPECT_NE(scene().Find("later"), nullptr);
    Frames(1, 0.1f);
    EXPECT_EQ(scene().Find("later"), nullptr);
}

} // namespace
