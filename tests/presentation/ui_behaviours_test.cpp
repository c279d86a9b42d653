// The small interface behaviours on plain objects: the tall-screen fit, the grid,
// the progress masks, the jelly wobble, the start button's hop, the explanation
// buttons and a state that switches its object off.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "presentation/ui_behaviours.h"
#include "tests/support/engine_fixture.h"

namespace tavrin::testing {
namespace {

using engine::GameObject;
using engine::Vec3;

class UiBehavioursTest : public EngineTest {
protected:
    // A null parent leaves the new object without one. Objects are made through the fixture's
    // scene, so a component added to one is run by Frames().
    GameObject& Make(const std::string& name, engine::Transform* parent = nullptr) {
        return scene().CreateObject(name, parent);
    }
};

TEST_F(UiBehavioursTest, ShiPeiUsesTheNarrowLayoutBelowTheReferenceShape) {
    struct Case {
        int w, h;
        bool narrow;
    };
    // The switch lies strictly between two of these shapes: 1080/2160 is 0.5 and narrow, 750/1334
    // is about 0.5622 and still wide. The wide row sits slightly under 1080/1920 = 0.5625, so
    // comparing against exactly 0.5625 would fail it.
    for (const Case c : {Case{1080, 2160, true}, Case{750, 1334, false}, Case{1080, 1920, false}, Case{1080, 2340, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(ShiPei::Narrow(static_cast<float>(c.w), static_cast<float>(c.h)), c.narrow);
        auto& root = Make("Town");
        // The root is moved off the origin so that local and world places differ. Narrow puts cats
        // at local x 25.4, which is world 26.4; wide puts it at world x 26.5, which is local 25.5.
        // With the root at zero, mixing up the two spaces would go unnoticed.
        root.transform().set_position(Vec3(1, 0, 0));
        auto& fit = root.AddComponent<ShiPei>();
        fit.cats = &Make("cats", &root.transform());
        fit.newTask = &Make("newTask", &root.transform());
        fit.RenWuHand = &Make("RenWuHand", &root.transform());
        fit.Fit(static_cast<float>(c.w), static_cast<float>(c.h));
        EXPECT_EQ(fit.newTask->transform().localPosition(), c.narrow ? Vec3(-167, 243, 0) : Vec3(-279, 243, 0));
        EXPECT_EQ(fit.RenWuHand->transform().localPosition(), c.narrow ? Vec3(227, 426, 0) : Vec3(289, 426, 0));
        // narrow: a local place; wide: a world place
        if (c.narrow) EXPECT_EQ(fit.cats->transform().localPosition(), Vec3(25.4f, -20.31f, -3.11f));
        else EXPECT_EQ(fit.cats->transform().position(), Vec3(26.5f, -20.31f, -3.11f));
    }
}

TEST_F(UiBehavioursTest, ShiPeiFitsAgainWhenTheWindowCrossesTheShape) {
    // The screen size is static and shared by the whole test program, so it is kept here and put
    // back at the end. The checks in between are EXPECTs, which let the test run on to the
    // restoring lines even after a failure.
    const int w0 = engine::Screen::width, h0 = engine::Screen::height;
    engine::Screen::width = 405;
    engine::Screen::height = 720;  // 0.5625: the wide layout
    auto& root = Make("Town");
    auto& fit = root.AddComponent<ShiPei>();
    // Only newTask is assigned, so this also shows that the fit works with its other objects left
    // unset.
    fit.newTask = &Make("newTask", &root.transform());
    Frames(1);
    EXPECT_EQ(fit.newTask->transform().localPosition().x, -279.f);
    // 405/900 is 0.45, well on the narrow side. Nothing calls Fit here: the component has to
    // notice the new size by itself within one frame.
    engine::Screen::height = 900;  // a taller window
    Frames(1);
    EXPECT_EQ(fit.newTask->transform().localPosition().x, -167.f);
    engine::Screen::width = w0;
    engine::Screen::height = h0;
}

TEST_F(UiBehavioursTest, GridOfThreeActiveChildrenHasTwoRows) {
    auto& grid = engine::ui::CreateObject("Grid", nullptr, {{400, 300}, {0, 0}});
    auto& fit = grid.AddComponent<TruelyOpenSelfFit>();
    std::vector<engine::ui::RectTransform*> cells;
    for (int i = 0; i < 4; ++i)
        cells.push_back(engine::ui::CreateObject("Cell" + std::to_string(i), &grid.transform(), {{50, 50}})
                            .GetComponent<engine::ui::RectTransform>());
    // The inactive cell is last by index, so the three counted children are also the first three.
    // Three cells take two columns and two rows: 400/2 = 200 wide and 300/2 = 150 high, with
    // centres at plus or minus 100 and 75.
    cells[3]->gameObject().SetActive(false);
    EXPECT_EQ(fit.ActiveChild(), 3);
    Frames(1);
    // cells of 200 x 150, the first one top-left
    EXPECT_EQ(cells[0]->anchoredPosition(), engine::Vec2(-100, 75));
    EXPECT_EQ(cells[1]->anchoredPosition(), engine::Vec2(100, 75));
    EXPECT_EQ(cells[2]->anchoredPosition(), engine::Vec2(-100, -75)) << "left column of the second row";
    EXPECT_EQ(cells[3]->anchoredPosition(), engine::Vec2(0, 0)) << "only the first n by index";
}

TEST_F(UiBehavioursTest, ProgressMasksFollowTheConstructionProgress) {
    EXPECT_EQ(BgMaskManager::Progress(2, 5), 13);
    auto& go = Make("BgMaskManager");
    auto& m = go.AddComponent<BgMaskManager>();
    for (int i = 0; i < 4; ++i) {
        m.lieWenList.push_back(&Make("LieWen" + std::to_string(i)));
        m.zheZhaoList.push_back(&Make("ZheZhao" + std::to_string(i)));
    }
    struct Case {
        int p;
        bool cracks[4];
        int mask;
    };
    // For mask number m, cracks 0 to m are off and only mask m is on: progress 24 gives mask 2, so
    // cracks 0, 1 and 2 are gone. From 35 the last mask stays, and 48 does not run past the lists.
    const Case cases[] = {{0, {false, true, true, true}, 0},   {11, {false, true, true, true}, 0},
                          {13, {false, false, true, true}, 1}, {24, {false, false, false, true}, 2},
                          {35, {false, false, false, false}, 3}, {48, {false, false, false, false}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        // The same component takes all rows in rising order, so each step to a new mask also
        // proves that the previous mask is switched off again.
        m.Apply(c.p);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(m.lieWenList[static_cast<size_t>(i)]->activeSelf(), c.cracks[i]) << "crack " << i;
            EXPECT_EQ(m.zheZhaoList[static_cast<size_t>(i)]->activeSelf(), i == c.mask) << "mask " << i;
        }
    }
}

TEST_F(UiBehavioursTest, JellyWobblesWhileEnabledAndRestsAtItsScale) {
    auto& go = Make("Mark");
    // The object is off while the component is added and its fields are set, because enabling is
    // what starts the wobble. If it were on, the tween could start before OriScale and Strenth
    // hold the test's values.
    go.SetActive(false);
    auto& j = go.AddComponent<JellyEffect>();
    j.OriScale = Vec3(2, 2, 2);
    j.Strenth = 0.3f;
    go.SetActive(true);
    // The tween is found through an id made of the class name and the object's name, so two
    // wobbling objects with the same name would share one id.
    EXPECT_TRUE(engine::Tweens::IsTweening(j.id()));
    EXPECT_EQ(j.id(), "JellyEffectMark");
    float moved = 0;
    // The largest distance over 40 frames is kept, since a wobble passes through its rest scale
    // and a single sample could land there.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        moved = std::max(moved, glm::length(go.transform().localScale() - Vec3(2)));
    }
    EXPECT_GT(moved, 0.05f) << "it wobbles";
    Frames(120);
    EXPECT_TRUE(engine::Tweens::IsTweening(j.id())) << "looping";
    // Switching off has to end the tween and also put back OriScale exactly; otherwise the object
    // would keep whatever scale the wobble had at that moment.
    go.SetActive(false);
    EXPECT_EQ(go.transform().localScale(), Vec3(2));
    EXPECT_FALSE(engine::Tweens::IsTweening(j.id()));
    go.SetActive(true);
    // Enabling has already started a run with looping on. The change to isLooped is put into
    // effect by Refresh, which the component reads on the next frame and clears itself, so one
    // request restarts the wobble once.
    j.isLooped = false;
    j.Refresh = true;
    Frames(1);
    EXPECT_FALSE(j.Refresh);
    Frames(90);
    EXPECT_FALSE(engine::Tweens::IsTweening(j.id())) << "once, after the refresh";
}

// An animator with the states `names` (0.5 s each, back to the first) counting entries.
engine::Animator& Counting(GameObject& go, const std::vector<std::string>& names, std::map<std::string, int>& entered) {
    auto c = std::make_shared<engine::AnimatorController>("Counting");
    for (const auto& n : names) {
        auto clip = std::make_shared<engine::AnimationClip>(n, 0.5f);
        auto& st = c->AddState("BaseLayer." + n, clip);
        // Each state but the first leaves when its clip has played through, so a state entered
        // from outside falls back after 0.5 s and can be entered and counted again.
        if (n != names.front()) st.AddTransition("BaseLayer." + names.front()).ExitTime(1.f);
    }
    auto& a = go.AddComponent<engine::Animator>();
    a.controller = c;
    // The map is captured by reference and must outlive the animator's updates. The names are
    // copied, because callers pass a temporary list that is gone once this function returns.
    a.onStateEnter = [&entered, names](engine::Animator&, const engine::AnimatorStateInfo& info, int) {
        for (const auto& n : names)
            if (info.IsName(n)) ++entered[n];
    };
    return a;
}

TEST_F(UiBehavioursTest, GoTimePlaysGoAboutEveryFiveSeconds) {
    auto& go = Make("Button_Go");
    std::map<std::string, int> entered;
    auto& a = Counting(go, {"idle", "go1"}, entered);
    go.AddComponent<GoTime>().anim = &a;
    // At 60 frames a second this stops at 290 frames, just short of 5 s. The next 30 reach 320,
    // just past it, and 900 more reach 1220, about 20.3 s, which covers the entries near 5, 10, 15
    // and 20 s.
    Frames(60 * 5 - 10);
    EXPECT_EQ(entered["go1"], 0);
    Frames(30);
    EXPECT_EQ(entered["go1"], 1);
    Frames(60 * 15);
    EXPECT_EQ(entered["go1"], 4) << "every 5 s";
}

TEST_F(UiBehavioursTest, ExplanationButtonsShowOnePanelAndHideTheHero) {
    auto& go = Make("LightButton");
    auto& l = go.AddComponent<LightButton>();
    l.explainBG = &Make("explainBG");
    l.FJ = &Make("FJ");
    l.Coin2 = &Make("Coin2");
    l.HuaBan = &Make("HuaBan");
    l.XiTie = &Make("XiTie");
    l.PlayerButton = &Make("PlayerButton");
    l.explainBG->SetActive(false);
    struct Case {
        void (LightButton::*press)();
        GameObject* panel;
    };
    for (const Case c : {Case{&LightButton::Button_FJ, l.FJ}, Case{&LightButton::Button_Coin, l.Coin2},
                         Case{&LightButton::Button_HuaBan, l.HuaBan}, Case{&LightButton::Button_XiTie, l.XiTie}}) {
        // The previous press hid the hero's button, so it is switched on again; without this only
        // the first case would prove that a press hides it.
        l.PlayerButton->SetActive(true);
        (l.*c.press)();
        EXPECT_TRUE(l.explainBG->activeSelf());
        EXPECT_FALSE(l.PlayerButton->activeSelf());
        for (auto* p : {l.FJ, l.Coin2, l.HuaBan, l.XiTie}) EXPECT_EQ(p->activeSelf(), p == c.panel) << p->name();
    }
}

TEST_F(UiBehavioursTest, LeavingAStateWithSetActiveAfterEndSwitchesItsObjectOff) {
    auto& go = Make("Panel");
    auto c = std::make_shared<engine::AnimatorController>("Close");
    auto& closing = c->AddState("BaseLayer.close", std::make_shared<engine::AnimationClip>("close", 0.3f));
    closing.AddStateMachineBehaviour<SetActiveAfterEnd>();
    // The target is named before that state is added, so the transition refers to it by name and
    // the order of the two calls does not matter.
    closing.AddTransition("BaseLayer.done").ExitTime(1.f);
    c->AddState("BaseLayer.done", std::make_shared<engine::AnimationClip>("done", 1.f));
    go.AddComponent<engine::Animator>().controller = c;
    // The closing clip lasts 0.3 s, or 18 frames. After 10 frames the state is still playing;
    // after 30 it has been left, and leaving is what switches the object off.
    Frames(10);
    EXPECT_TRUE(go.activeSelf()) << "still in the state";
    Frames(20);
    EXPECT_FALSE(go.activeSelf());
}

TEST_F(UiBehavioursTest, SpriteOffsetRepairMovesByItsOffset) {
    auto& go = Make("Sprite");
    go.transform().set_position(Vec3(1, 2, 3));
    auto& r = go.AddComponent<SpriteOffsetRepair>();
    // The offset is added to the world position: (1, 2, 3) + (0.5, -1, 0) = (1.5, 1, 3). These
    // values are exact in floating point, so plain equality holds.
    r.offset = Vec3(0.5f, -1, 0);
    r.Move();
    EXPECT_EQ(go.transform().position(), Vec3(1.5f, 1, 3));
}

} // namespace
} // namespace tavrin::testing
