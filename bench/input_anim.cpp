// Per-frame cost and allocations of input, gesture recognition and animator evaluation.
// Global operator new is replaced to count allocations inside the measured loops; a
// frame that allocates reports an error.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/app/application.h"
#include "platform/app/input_events.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/gestures.h"
#include "platform/input/input.h"
#include "platform/input/swipe_detector.h"
#include "platform/time/time.h"

#include "bench/alloc_counter.h"

using bench::g_allocs;
using bench::g_counting;

using namespace engine;

namespace {

// Drives input with gestures, and then animator evaluation, one simulated frame at a time, and
// checks that a warmed-up frame doesn't touch the heap. Each case builds a step function, runs it
// until buffers have grown, starts a Counting, runs the measured loop and hands the result of Stop
// to Report. Counting remembers the counter's value instead of zeroing it, so Stop returns only
// the allocations made since construction. Stop has to be called explicitly, and before any result
// is written, because nothing else here switches counting off and filling in counters can
// allocate. The last case allocates on purpose to prove that the counter works.
struct Counting {
    long start;
    Counting() : start(g_allocs.load()) { g_counting = true; }
    long Stop() {
        g_counting = false;
        return g_allocs.load() - start;
    }
};

// The count is averaged over the iterations for display, but the check uses the raw total: 1
// allocation in 1000 frames shows as 0.001 and still fails the case.
void Report(benchmark::State& state, long allocs) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    if (allocs != 0) state.SkipWithError("a frame allocated");
}

InputEvent Ptr(InputEvent::Type t, float x, float y, int id) {
    InputEvent e;
    e.type = t;
    e.x = x;
    e.y = y;
    e.pointerId = id;
    return e;
}

// One frame of the input step: two fingers dragging, a tap every 20 frames, a quick
// swipe every 40, the run's swipe detector, a drag handler asking for world deltas.
void BM_InputAndGesturesFrame(benchmark::State& state) {
    Time::Reset();
    Input::Reset();
    Gestures::Reset();
    InputEvents::Clear();
    int taps = 0, swipes = 0, holds = 0;
    Gestures::onFingerTap.Add([&](const Finger&) { ++taps; });
    Gestures::onFingerSwipe.Add([&](const Finger&) { ++swipes; });
    Gestures::onFingerHold.Add([&](const Finger&) { ++holds; });
    // The scripted events have y between 262 and 400, so this test is run without any of them
    // lying below 60.
    Gestures::overInterface = [](Vec2 p) { return p.y < 60; };
    struct Cam {
        // A hundred pixels make one unit, so a drag of (1, -1) pixels becomes (0.01, -0.01).
        Vec3 ScreenToWorldPoint(Vec3 p) { return Vec3{p.x / 100.f, p.y / 100.f, p.z}; }
    } cam;
    SwipeDetector detector;
    int fired = 0;
    Vec3 moved{0};
    long frame = 0;
    auto step = [&] {
        ++frame;
        // The counter is raised first, so the script begins at f == 1 and fingers 1 and 2 first go
        // down at step 40.
        int f = static_cast<int>(frame % 40);
        // fingers 1 and 2 drag in circles-ish, lifted and put down every 40 frames
        if (f == 0) {
            InputEvents::Push(Ptr(InputEvent::Type::PointerDown, 100, 300, 1));
            InputEvents::Push(Ptr(InputEvent::Type::PointerDown, 300, 300, 2));
        } else if (f == 39) {
            // The lifts are sent at the starting points, while the last moves, at f == 38, were at
            // (138, 262) and (262, 338).
            InputEvents::Push(Ptr(InputEvent::Type::PointerUp, 100, 300, 1));
            InputEvents::Push(Ptr(InputEvent::Type::PointerUp, 300, 300, 2));
        } else {
            InputEvents::Push(Ptr(InputEvent::Type::PointerMove, 100.f + f, 300.f - f, 1));
            InputEvents::Push(Ptr(InputEvent::Type::PointerMove, 300.f - f, 300.f + f, 2));
        }
        // primary pointer: a tap at frame 5, a swipe over frames 10..12
        if (f == 5) {
            // Down and up arrive in the same frame, so the tap has to be recognised from queued
            // events and not from a state held between frames. It comes once per 40-frame cycle.
            InputEvents::Push(Ptr(InputEvent::Type::PointerDown, 200, 400, 0));
            InputEvents::Push(Ptr(InputEvent::Type::PointerUp, 200, 400, 0));
        } else if (f == 10) {
            InputEvents::Push(Ptr(InputEvent::Type::PointerDown, 200, 400, 0));
        } else if (f == 11) {
            InputEvents::Push(Ptr(InputEvent::Type::PointerMove, 240, 400, 0));
        } else if (f == 12) {
            // The swipe covers 90 pixels to the right, from 200 to 290, in two frames or about 33
            // ms.
            InputEvents::Push(Ptr(InputEvent::Type::PointerUp, 290, 400, 0));
        }
        // The order matters: the clock moves first, Input then takes in the pushed events, and the
        // gestures and the swipe detector follow so that they work on this frame's input.
        Time::BeginFrame(1.f / 60.f);
        Input::ProcessFrame();
        Gestures::ProcessFrame();
        if (detector.FeedFromInput() != SwipeDirection::None) ++fired;
        const auto& fingers = Gestures::GetFingers(true, 0);
        moved += Gestures::GetWorldDelta(fingers, 1.f, cam);
        benchmark::DoNotOptimize(moved);
    };
    // 200 steps are five whole cycles, and the last one puts fingers 1 and 2 down, so measuring
    // starts in the middle of a drag.
    for (int i = 0; i < 200; ++i) step();  // warm: buffers reach their working size
    Counting counting;
    for (auto _ : state) step();
    Report(state, counting.Stop());
    // These totals include the warm-up steps; they show that gestures really were recognised in
    // the run.
    state.counters["taps"] = taps;
    state.counters["swipes"] = swipes;
    state.counters["run_swipes"] = fired;
    // The handlers added above hold references to locals of this function, so they must not
    // outlive it.
    Gestures::Reset();
}
BENCHMARK(BM_InputAndGesturesFrame);

// Counts state entries through a pointer to the benchmark's own variable, which must outlive the
// controller, and clears the bool that led into the state.
struct Callback : StateMachineBehaviour {
    int* entered;
    explicit Callback(int* e) : entered(e) {}
    void OnStateEnter(Animator& a, const AnimatorStateInfo& info, int) override {
        ++*entered;
        if (info.IsName("BaseLayer.run")) a.SetBool("Run", false);
        // Left set, Jump would send the hero up again as soon as the fall returned to run.
        if (info.IsName("BaseLayer.jump_up")) a.SetBool("Jump", false);
    }
};

// Evaluates N hero animators (transitions on triggers, bools, ints, exit times, state
// behaviours, a pose hook) and N interface animators (keyframed clips with events).
void BM_AnimatorFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Application::Get().Shutdown();
    Scene& scene = Application::Get().ResetScene("bench");
    int entered = 0, events = 0;
    auto hero = std::make_shared<AnimatorController>("hero");
    hero->AddBool("Run");
    hero->AddBool("Jump");
    hero->AddTrigger("RollTrigger");
    hero->AddInt("NormalDeadInt");
    hero->AddFloat("BroleBlend");
    // The references to these states are used after later AddState calls, so adding a state must
    // not move the earlier ones.
    auto& idle = hero->AddState("BaseLayer.idle", 1, true);
    auto& run = hero->AddState("BaseLayer.run", 0.8f, true);
    auto& roll = hero->AddState("BaseLayer.roll", 0.5f);
    auto& jump = hero->AddState("BaseLayer.jump_up", 0.3f);
    auto& fall = hero->AddState("BaseLayer.highDown.jump_down", 0.4f);
    auto& die = hero->AddState("BaseLayer.die01", 1.0f);
    idle.AddTransition("run").If("Run");
    run.AddTransition("roll").If("RollTrigger");
    run.AddTransition("jump_up").If("Jump");
    // Roll lasts 0.5 seconds, or 30 frames, so a roll triggered at k == 30 is over at about k ==
    // 60, before the jump at 70.
    roll.AddTransition("run").ExitTime(1);
    jump.AddTransition("BaseLayer.highDown.jump_down").ExitTime(1);
    fall.AddTransition("run").ExitTime(1).Duration(0.1f);
    die.AddTransition("idle").Equals("NormalDeadInt", 0);
    hero->AddAnyStateTransition("BaseLayer.die01").Greater("NormalDeadInt", 0);
    // Runs after the last AddState, because only states already in the layer get the behaviour.
    for (auto& s : hero->layer(0).states) s.AddStateMachineBehaviour<Callback>(&entered);

    auto clip = std::make_shared<AnimationClip>("jifen_1", 0.5f, true);
    // The tracks without a name act on the animated object itself, those with "label" on its
    // child. The clip lasts 30 frames and has two events, one at 0.1 seconds and one at the end.
    clip->Scale({{0, Vec3{1}}, {0.25f, Vec3{1.2f}}, {0.5f, Vec3{1}}})
        .Position({{0, Vec3{0}}, {0.5f, Vec3{0, 10, 0}}}, "label")
        .Rotation({{0, Vec3{0}}, {0.5f, Vec3{0, 0, 30}}}, "label")
        .AddEvent(0.1f, [&](Animator&) { ++events; })
        .AddEventAtEnd([&](Animator&) { ++events; });
    auto ui = std::make_shared<AnimatorController>("ui");
    ui->AddState("Base.jifen_1", clip);

    std::vector<Animator*> heroes, uis;
    Vec3 pose{0};
    for (int i = 0; i < n; ++i) {
        auto& h = GameObject::Create(scene, "hero");
        auto& a = h.AddComponent<Animator>();
        // All heroes share one controller, while the parameters are set on each Animator
        // separately.
        a.controller = hero;
        a.onPose = [&pose](Animator& an) {
            auto info = an.GetCurrentAnimatorStateInfo(0);
            pose.x += info.normalizedTime * an.GetTransitionWeight(0);
        };
        heroes.push_back(&a);
        auto& w = GameObject::Create(scene, "score");
        // The name has to match the "label" used by the clip's tracks.
        GameObject::Create(scene, "label", &w.transform());
        auto& u = w.AddComponent<Animator>();
        u.controller = ui;
        uis.push_back(&u);
    }
    long frame = 0;
    auto step = [&] {
        ++frame;
        for (size_t i = 0; i < heroes.size(); ++i) {
            Animator* a = heroes[i];
            // Each hero runs the same 120-frame script 7 frames ahead of the one before, which
            // spreads the transitions over different frames. At frame 100 hero 3 has (100 + 21) %
            // 120 = 1 and starts to run.
            long k = (frame + static_cast<long>(i) * 7) % 120;
            if (k == 1) a->SetBool("Run", true);
            if (k == 30) a->SetTrigger("RollTrigger");
            if (k == 70) a->SetBool("Jump", true);
            if (k == 110) a->SetInteger("NormalDeadInt", 2);
            if (k == 115) a->SetInteger("NormalDeadInt", 0);
            a->SetFloat("BroleBlend", 0.25f);
            // Evaluate is called directly and not through Application::Frame, so the time holds
            // animator work without the rest of the engine.
            a->Evaluate(1.f / 60.f);
        }
        for (Animator* u : uis) u->Evaluate(1.f / 60.f);
    };
    // Two full scripts, so every hero has met each scripted change, whatever its offset, before
    // counting starts.
    for (int i = 0; i < 240; ++i) step();
    Counting counting;
    for (auto _ : state) step();
    Report(state, counting.Stop());
    state.counters["state_entries"] = entered;
    state.counters["clip_events"] = events;
    benchmark::DoNotOptimize(pose);
    // The pose hooks, clip events and state behaviours refer to locals, so the scene is shut down
    // while those are still alive.
    Application::Get().Shutdown();
}
BENCHMARK(BM_AnimatorFrame)->Arg(1)->Arg(100);

// The frame of a stretch of road with coins: N animators on one still state each (a coin's
// look: no clip, no transition, no pose hook), evaluated by the frame hook with the caches
// gone cold before each frame (range(1) MB written outside the timing), as in a paced game.
// A cold frame pays a memory trip for each cache line an animator's evaluation reads.
void BM_StillAnimatorsCold(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto& app = Application::Get();
    app.Shutdown();
    Scene& scene = app.ResetScene("bench");
    auto looks = std::make_shared<AnimatorController>("looks");
    looks->AddState("BaseLayer.single", 1, true);
    looks->AddState("BaseLayer.double", 1, true);
    std::vector<Animator*> all;
    for (int i = 0; i < n; ++i) {
        auto& go = GameObject::Create(scene, "coin");
        auto& a = go.AddComponent<Animator>();
        a.controller = looks;
        all.push_back(&a);
    }
    constexpr float kDt = 1.f / 60.f;
    for (int i = 0; i < 60; ++i) app.Frame(kDt);
    for (size_t i = 0; i < all.size(); i += 2) all[i]->Play("double");
    app.Frame(kDt);
    std::vector<unsigned char> junk(static_cast<size_t>(state.range(1)) << 20, 1);
    unsigned sink = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < junk.size(); i += 64) sink += ++junk[i];
        state.ResumeTiming();
        app.Frame(kDt);
    }
    benchmark::DoNotOptimize(sink);
    int doubles = 0;
    for (Animator* a : all) doubles += a->GetCurrentAnimatorStateInfo(0).IsName("double");
    state.counters["double_looks"] = doubles;
    app.Shutdown();
}
BENCHMARK(BM_StillAnimatorsCold)->Args({100, 0})->Args({100, 32})->Unit(benchmark::kMicrosecond);

// Shows the counter sees allocations: one vector a frame reads 1.
void BM_CounterSeesAllocations(benchmark::State& state) {
    Counting counting;
    for (auto _ : state) {
        std::vector<int> v(16);
        // Letting the pointer escape stops the compiler from removing the unused vector along with
        // its allocation.
        benchmark::DoNotOptimize(v.data());
    }
    long allocs = counting.Stop();
    // Written directly and not through Report, which would treat the expected allocation as an
    // error.
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CounterSeesAllocations);

} // namespace

BENCHMARK_MAIN();
