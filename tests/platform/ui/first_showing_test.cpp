// What a scene was built with is ready before it is first shown: showing a hidden subtree,
// handing out pooled instances under a new parent, an animator's first evaluation and a
// routine of a size never started before make no heap allocation in the frame they happen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/content/pools.h"
#include "platform/content/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/heap_count_hook.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

struct Ticker : Behaviour {
    int ticks = 0;
    void Update() override { ++ticks; }
};
struct LateTicker : Behaviour {
    int ticks = 0;
    void LateUpdate() override { ++ticks; }
};

// A routine whose frame holds a large block across a wait: a frame size nothing else starts.
struct Runner : Behaviour {
    int done = 0;
    Routine Big() {
        volatile char block[3900];
        block[0] = 1;
        co_await NextFrame();
        done += block[0];
    }
};

class FirstShowingTest : public tavrin::testing::EngineTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(HeapCount::counted());
        EngineTest::SetUp();
        Pools::Clear();
        Templates::Clear();
    }
    void TearDown() override {
        Pools::Clear();
        Templates::Clear();
        EngineTest::TearDown();
    }
    static long Allocations(const std::function<void()>& fn) {
        const long before = HeapCount::ThisThread();
        fn();
        return HeapCount::ThisThread() - before;
    }
};

TEST_F(FirstShowingTest, AHiddenSubtreeShownAndTickedAllocatesNothing) {
    auto& root = GameObject::Create("root");
    root.SetActive(false);
    std::vector<Ticker*> tickers;
    std::vector<LateTicker*> late;
    for (int i = 0; i < 300; ++i) {
        auto& go = GameObject::Create("part", &root.transform());
        go.AddComponent<MeshRenderer>();
        tickers.push_back(&go.AddComponent<Ticker>());
        late.push_back(&go.AddComponent<LateTicker>());
    }
    Frames(1);
    const size_t shown = MeshRenderer::enabledList().size();
    EXPECT_EQ(Allocations([&] { root.SetActive(true); }), 0) << "listing the renderers and the ticking behaviours";
    EXPECT_EQ(MeshRenderer::enabledList().size(), shown + 300);
    EXPECT_EQ(Allocations([&] { Frames(2); }), 0) << "starting and ticking them";
    EXPECT_EQ(tickers.back()->ticks, 2);
    EXPECT_EQ(late.back()->ticks, 2);
    // hidden and shown again within one frame: the emptied slots are kept until the frame ends
    EXPECT_EQ(Allocations([&] {
                  root.SetActive(false);
                  root.SetActive(true);
                  Frames(1);
              }),
              0);
    EXPECT_EQ(tickers.back()->ticks, 3);
}

TEST_F(FirstShowingTest, APoolHandsItsInstancesToANewParentGrowingItOnce) {
    Templates::Register("Coin", [](Transform* parent) -> GameObject& {
        auto& go = GameObject::Create("Coin", parent);
        go.AddComponent<Ticker>();
        return go;
    });
    Pool& pool = Pools::Get("Items");
    pool.Prewarm("Coin", 40);
    auto& row = GameObject::Create("row");
    pool.Spawn("Coin", &row.transform());  // the parent's first child: it gets room for the rest
    EXPECT_EQ(Allocations([&] {
                  for (int i = 1; i < 40; ++i) pool.Spawn("Coin", &row.transform());
              }),
              0);
    EXPECT_EQ(row.transform().childCount(), 40);
}

// A state playing a clip of three tracks (the object and two children), on a hidden object.
struct Hidden {
    GameObject* go;
    Animator* anim;
};
Hidden HiddenAnimator() {
    auto clip = std::make_shared<AnimationClip>("wave", 1.f, true);
    clip->Position({{0, Vec3(0)}, {1, Vec3(1)}});
    clip->Scale({{0, Vec3(1)}, {1, Vec3(2)}}, "a");
    clip->Rotation({{0, Vec3(0)}, {1, Vec3(0, 90, 0)}}, "b");
    auto c = std::make_shared<AnimatorController>("wave");
    c->AddBool("Up");
    auto& idle = c->AddState("L.idle", clip);
    auto& up = c->AddState("L.up", 1.f, true);
    idle.AddTransition("up").If("Up");
    up.AddTransition("idle").IfNot("Up");
    auto& go = GameObject::Create("waver");
    GameObject::Create("a", &go.transform());
    GameObject::Create("b", &go.transform());
    go.SetActive(false);
    auto& anim = go.AddComponent<Animator>();
    anim.controller = c;
    return {&go, &anim};
}

TEST_F(FirstShowingTest, AnAnimatorPreparedWithItsSceneFirstPlaysWithoutAllocating) {
    Animator::Install();  // other animators play already
    Hidden h = HiddenAnimator();
    Frames(1);
    scene().PrepareAll();
    EXPECT_EQ(Allocations([&] {
                  h.go->SetActive(true);
                  Frames(3);
              }),
              0);
    EXPECT_EQ(h.anim->GetCurrentAnimatorStateInfo(0).fullPath(), "L.idle");
    EXPECT_GT(h.go->transform().localPosition().x, 0.f) << "the clip played";
}

// Preparing changes when the runtime is made, never what the game sees: what was set on a
// hidden animator before it is shown is dropped at the show, what is set after it stays.
TEST_F(FirstShowingTest, APreparedAnimatorBehavesAsAnUnpreparedOne) {
    struct Case {
        const char* what;
        std::function<void(Hidden&)> before, after;  // around the show
    };
    const Case cases[] = {
        {"nothing", [](Hidden&) {}, [](Hidden&) {}},
        {"set before the show", [](Hidden& h) { h.anim->SetBool("Up", true); }, [](Hidden&) {}},
        {"set after the show", [](Hidden&) {}, [](Hidden& h) { h.anim->SetBool("Up", true); }},
        {"played before the show", [](Hidden& h) { h.anim->Play("up"); }, [](Hidden&) {}},
        {"read before the show", [](Hidden& h) { (void)h.anim->GetBool("Up"); }, [](Hidden&) {}},
    };
    for (const auto& k : cases) {
        std::string seen[2];
        for (int prepared = 0; prepared < 2; ++prepared) {
            Hidden h = HiddenAnimator();
            if (prepared) scene().PrepareAll();
            k.before(h);
            h.go->SetActive(true);
            k.after(h);
            Frames(2);
            seen[prepared] = h.anim->GetCurrentAnimatorStateInfo(0).fullPath() + (h.anim->GetBool("Up") ? " up" : " down");
            scene().DestroyImmediate(*h.go);
        }
        EXPECT_EQ(seen[1], seen[0]) << k.what;
    }
}

TEST_F(FirstShowingTest, ARoutineOfANewFrameSizeStartsWithoutAllocating) {
    auto& r = GameObject::Create("runner").AddComponent<Runner>();
    Frames(1);
    EXPECT_EQ(Allocations([&] { r.StartRoutine(r.Big()); }), 0);
    Frames(2);
    EXPECT_EQ(r.done, 1);
}

} // namespace
