// A window's opening pop and closing picture: only what is drawn changes; layout,
// hit tests and the window's active state are as without the animation.
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/window_animation.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class WindowAnimationTest : public tavrin::testing::UiTest {
protected:
    // Plain pointers to objects held by the scene, filled in by SetUp() once the base fixture has
    // started the engine.
    GameObject* parent = nullptr;
    Image* window = nullptr;
    Image* button = nullptr;
    WindowAnimation* anim = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        GameObject& canvas = CreateCanvas();
        parent = &CreateObject("Root", &canvas.transform(), {{750, 1334}});
        window = &CreateImage("Window", &parent->transform(), "UI/White", {{400, 300}});
        button = &CreateImage("Button", &window->transform(), "UI/White", {{100, 60}, {100, -80}});
        // Hidden before the animation is added, so the first activation in a test is the one that
        // opens the window.
        window->gameObject().SetActive(false);
        anim = &window->gameObject().AddComponent<WindowAnimation>();
    }
    // the window's own quad (first of its branch) and how many quads are drawn
    static const Quad2D* WindowQuad(const std::vector<Quad2D>& q) { return q.empty() ? nullptr : &q.front(); }
    // Quad corners 0 and 1 lie along one horizontal edge. GetWorldCorners() orders its corners
    // differently, so widths taken from it use 0 and 2.
    static float Width(const Quad2D& q) { return q.pos[1].x - q.pos[0].x; }
    bool Hittable(const Image* g) {
        // The layout runs first so that the hit list reflects any SetActive() made just before.
        UiSystem::Layout();
        for (auto& h : UiSystem::hitTargets())
            if (h.graphic == g) return true;
        return false;
    }
};

TEST_F(WindowAnimationTest, OpeningPopsInWithoutTouchingLayoutOrHits) {
    window->gameObject().SetActive(true);
    EXPECT_TRUE(anim->opening());
    auto q = BuildQuads();
    ASSERT_EQ(q.size(), 2u);
    // The window's width at rest: 400 * 0.54 = 216 pixels, so the first picture must be under
    // about 194.
    const float still = 400 * 405.f / 750.f;
    EXPECT_LT(Width(q[0]), still * 0.9f) << "starts small";
    EXPECT_LT(q[0].color.a, 0.2f) << "and clear";
    // the button is where it is when still, at once
    EXPECT_TRUE(Hittable(button));
    // These corners come from the layout, not the drawn quads, so the button measures its full 54
    // pixels while the window is still drawn small.
    Vec2 c[4];
    button->rectTransform()->GetWorldCorners(c);
    EXPECT_NEAR(c[2].x - c[0].x, 100 * 405.f / 750.f, 0.5f);
    Frames(8);
    q = BuildQuads();
    EXPECT_GT(Width(q[0]), still * 0.98f) << "grown (overshooting a little)";
    Frames(10);
    EXPECT_FALSE(anim->opening());
    q = BuildQuads();
    EXPECT_NEAR(Width(q[0]), still, 0.5f);
    EXPECT_FLOAT_EQ(q[0].color.a, 1.f);
}

TEST_F(WindowAnimationTest, ClosingLeavesAFadingPictureThatNothingHits) {
    window->gameObject().SetActive(true);
    // Longer than the 18 frames after which the opening test finds the pop finished, so closing
    // starts from the full picture.
    Frames(20);
    const size_t drawn = BuildQuads().size();
    window->gameObject().SetActive(false);
    EXPECT_FALSE(window->gameObject().activeSelf()) << "closed at once";
    EXPECT_FALSE(Hittable(button));
    EXPECT_TRUE(anim->closing());
    auto q = BuildQuads();
    ASSERT_EQ(q.size(), drawn) << "its last picture";
    EXPECT_LE(q[0].color.a, 1.f);
    // The picture is still there after 5 frames and gone after 13, which brackets the closing
    // time.
    Frames(5);
    q = BuildQuads();
    ASSERT_EQ(q.size(), drawn);
    EXPECT_LT(q[0].color.a, 0.7f) << "fading";
    EXPECT_LT(Width(q[0]), 400 * 405.f / 750.f) << "shrinking";
    Frames(8);
    EXPECT_TRUE(BuildQuads().empty()) << "gone after the close time";
}

TEST_F(WindowAnimationTest, ParentHidingNeitherPopsNorLeavesAPicture) {
    window->gameObject().SetActive(true);
    Frames(20);
    // Draws the window once before it is hidden, so that there is a picture that could be left
    // behind.
    BuildQuads();
    // The window's own active flag stays true here; only its parent changes. That is what
    // separates this from closing.
    parent->SetActive(false);  // the town root hidden for a run
    EXPECT_FALSE(anim->closing());
    EXPECT_TRUE(BuildQuads().empty());
    parent->SetActive(true);
    EXPECT_FALSE(anim->opening()) << "already open";
    // No frame has run since the parent came back, so a restarted pop would show here as a nearly
    // clear first quad.
    auto q = BuildQuads();
    ASSERT_FALSE(q.empty());
    EXPECT_FLOAT_EQ(q[0].color.a, 1.f);
}

TEST_F(WindowAnimationTest, ReopeningWhileClosingDropsTheClosingPicture) {
    window->gameObject().SetActive(true);
    Frames(20);
    const size_t drawn = BuildQuads().size();
    window->gameObject().SetActive(false);
    // Short enough to still be closing, as the picture lasts more than 5 frames. Drawing old and
    // new together would double the count.
    Frames(3);
    window->gameObject().SetActive(true);
    EXPECT_FALSE(anim->closing());
    EXPECT_EQ(BuildQuads().size(), drawn) << "the window once, not with its old picture";
}

} // namespace
