/*
 * Checks where the layout puts rectangles, and which quads and pointer hits come out of the same
 * object tree. Each test builds a small hierarchy under a fresh canvas, runs the layout or a quad
 * build, then compares corners in window pixels, quad colours or quad counts. Sizes and positions
 * go in as canvas units with y up and come back from GetWorldCorners() as pixels with y down, so
 * the expectations multiply by the canvas's scaleFactor() and flip y. The window size is shared
 * static state that the fixture sets up and restores.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_factory.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class LayoutTest : public tavrin::testing::UiTest {};

struct Window {
    int w, h;
};

// One placement to try. The expected rectangle is a function because the canvas width changes with
// the window, so anchors away from the lower-left corner have no fixed answer.
struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    // expected rectangle in canvas units, origin at the canvas's lower-left, as a function of the canvas size
    Rect (*expected)(Vec2 canvas);
};

// The pivot point lands at the anchor plus the position, and sizeDelta is added to the span
// between the anchors. In the first case the top-right corner sits at (c.x - 10, c.y - 20), so a
// 100 x 50 box starts at (c.x - 110, c.y - 70). In the stretched case the span is the whole
// canvas, and -40 leaves 20 free on each side.
const Case kCases[] = {
    {"top-right corner, pivot at its own top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50},
     [](Vec2 c) { return Rect{c.x - 110, c.y - 70, 100, 50}; }},
    {"bottom-left, pivot at centre", {0, 0}, {0, 0}, {0.5f, 0.5f}, {60, 40}, {100, 50},
     [](Vec2) { return Rect{10, 15, 100, 50}; }},
    {"centre, pivot at bottom", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 100}, {200, 80},
     [](Vec2 c) { return Rect{c.x / 2 - 100, c.y / 2 + 100, 200, 80}; }},
    {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60},
     [](Vec2 c) { return Rect{20, 30, c.x - 40, c.y - 60}; }},
    {"stretched across the top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 120},
     [](Vec2 c) { return Rect{0, c.y - 125, c.x, 120}; }},
};

TEST_F(LayoutTest, AnchorsAndPivotsPlaceRectanglesOnEveryWindowSize) {
    // By height alone these sizes give canvas widths of about 750, 667 and 2668 units. The last is
    // over the 3:4 limit and is held to 1000.5.
    const Window windows[] = {{405, 720}, {1080, 2160}, {1440, 720}};
    for (const Window& win : windows) {
        SetWindow(win.w, win.h);
        for (const Case& c : kCases) {
            SCOPED_TRACE(::testing::Message() << win.w << "x" << win.h << ": " << c.name);
            // The scene is reset for each case, after the window size is set, so the new canvas is
            // created for the current window.
            app().ResetScene();
            GameObject& canvasGo = CreateCanvas();
            auto& canvas = *canvasGo.GetComponent<Canvas>();
            GameObject& go = GameObject::Create("box", &canvasGo.transform());
            auto& rt = go.AddComponent<RectTransform>();
            rt.anchorMin = c.anchorMin;
            rt.anchorMax = c.anchorMax;
            rt.pivot = c.pivot;
            rt.sizeDelta = c.sizeDelta;
            rt.set_anchoredPosition(c.position);
            UiSystem::Layout();

            float s = canvas.scaleFactor();
            Vec2 size = canvas.size();
            Vec2 origin = canvas.originInWindow();
            // the layout keeps the full reference height and never gets wider than 3:4
            EXPECT_NEAR(size.y, 1334.f, 0.5f);
            EXPECT_LE(size.x, size.y * 0.75f + 0.5f);
            // The scaled width plus an equal margin on both sides has to fill the window.
            EXPECT_NEAR(origin.x * 2 + size.x * s, static_cast<float>(win.w), 0.5f) << "centred";

            Rect e = c.expected(size);
            Vec2 corners[4];
            rt.GetWorldCorners(corners);
            // bottom-left and top-right in window pixels (y down)
            EXPECT_NEAR(corners[0].x, origin.x + e.xMin() * s, 0.05f);
            // Flips y: a bottom edge 15 units up at scale 720 / 1334 is about 8 pixels above the
            // window's bottom, so y is about 712 when origin.y is 0.
            EXPECT_NEAR(corners[0].y, win.h - origin.y - e.yMin() * s, 0.05f);
            EXPECT_NEAR(corners[2].x, origin.x + e.xMax() * s, 0.05f);
            EXPECT_NEAR(corners[2].y, win.h - origin.y - e.yMax() * s, 0.05f);
            // rect() stays in canvas units, so no scale factor is applied here.
            EXPECT_NEAR(rt.rect().width, e.width, 1e-3f);
            EXPECT_NEAR(rt.rect().height, e.height, 1e-3f);
        }
    }
}

TEST_F(LayoutTest, WideWindowCentresTheLayoutBetweenSideBands) {
    SetWindow(1440, 720);
    GameObject& canvasGo = CreateCanvas();
    auto& canvas = *canvasGo.GetComponent<Canvas>();
    GameObject& full = CreateStretched("full", &canvasGo.transform());
    UiSystem::Layout();
    Vec2 c[4];
    full.GetComponent<RectTransform>()->GetWorldCorners(c);
    float s = canvas.scaleFactor();
    EXPECT_NEAR(s, 720.f / 1334.f, 1e-4f);
    // The scale cancels the 1334, leaving 0.75 * 720 = 540 pixels. The layout therefore runs from
    // x = 450 to x = 990 in the 1440 pixel window.
    float width = 1334.f * 0.75f * s;
    EXPECT_NEAR(c[0].x, (1440.f - width) / 2, 0.05f);
    EXPECT_NEAR(c[2].x, (1440.f + width) / 2, 0.05f);
    EXPECT_NEAR(c[1].y, 0.f, 0.05f);
    EXPECT_NEAR(c[0].y, 720.f, 0.05f);
}

TEST_F(LayoutTest, NestedScaleAndLocalMoveFollowTheTransform) {
    GameObject& canvasGo = CreateCanvas();
    float s = canvasGo.GetComponent<Canvas>()->scaleFactor();
    GameObject& parent = CreateObject("parent", &canvasGo.transform(), {{200, 200}, {0, 0}, {0.5f, 0.5f}});
    // The {1, 1} puts the child's top-right corner on the parent's, 100 units right of and above
    // the centre.
    GameObject& child = CreateObject("child", &parent.transform(), {{50, 50}, {0, 0}, {1, 1}});
    UiSystem::Layout();
    Vec2 c0[4];
    child.GetComponent<RectTransform>()->GetWorldCorners(c0);
    // parent scaled 2x around its centre: the child's top-right corner goes twice as far from the centre
    parent.transform().set_localScale({2, 2, 1});
    // a local move is the anchored position
    child.transform().set_localPosition({-10, 0, 0});
    // Read before the next Layout(): the anchored position has to follow the local move at once.
    EXPECT_EQ(child.GetComponent<RectTransform>()->anchoredPosition(), Vec2(-10, 0));
    UiSystem::Layout();
    Vec2 c1[4];
    child.GetComponent<RectTransform>()->GetWorldCorners(c1);
    Vec2 centre{Screen::width / 2.f, Screen::height / 2.f};
    // The move happens inside the scaled parent, so it doubles too: (100 - 10) * 2 = 180 units,
    // about 97 pixels in the default window.
    EXPECT_NEAR(c1[2].x - centre.x, 2 * (100 - 10) * s, 0.05f);
    EXPECT_NEAR(centre.y - c1[2].y, 2 * 100 * s, 0.05f);
    EXPECT_NEAR(c1[2].x - c1[0].x, 2 * (c0[2].x - c0[0].x), 0.05f);
}

TEST_F(LayoutTest, DrawOrderFollowsHierarchyAndSkipsInactive) {
    GameObject& canvasGo = CreateCanvas();
    // Each image has its own colour, which is how its quad is recognised below.
    Image& a = CreateImage("a", &canvasGo.transform(), "", {{100, 100}}, Color(1, 0, 0));
    Image& a1 = CreateImage("a1", &a.transform(), "", {{50, 50}}, Color(0, 1, 0));
    Image& b = CreateImage("b", &canvasGo.transform(), "", {{100, 100}}, Color(0, 0, 1));
    Image& hidden = CreateImage("hidden", &canvasGo.transform(), "", {{100, 100}}, Color(1, 1, 0));
    hidden.gameObject().SetActive(false);
    auto quads = BuildQuads();
    // Stops the test on a wrong count, since the lines below index the list.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].color, a.color);
    EXPECT_EQ(quads[1].color, a1.color);
    EXPECT_EQ(quads[2].color, b.color);
    // a second canvas with a lower sorting order draws first
    GameObject& under = CreateCanvas("under", -1);
    CreateImage("u", &under.transform(), "", {{10, 10}}, Color(0.5f, 0.5f, 0.5f));
    quads = BuildQuads();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].color, Color(0.5f, 0.5f, 0.5f));
}

} // namespace

#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"

namespace {

TEST_F(LayoutTest, GroupsFadeBranchesAndZeroScaleHidesThem) {
    GameObject& canvasGo = CreateCanvas();
    Image& box = CreateImage("box", &canvasGo.transform(), "", {{300, 300}}, Color(1, 1, 1, 0.8f));
    CreateImage("inner", &box.transform(), "", {{100, 100}});
    auto& group = box.gameObject().AddComponent<CanvasGroup>();
    static_cast<AnimatedAlpha&>(group).SetAnimatedAlpha(0.5f);  // as an animation clip drives it
    auto quads = BuildQuads();
    ASSERT_EQ(quads.size(), 2u);
    // The group fades the image it sits on as well as the children: 0.8 * 0.5 = 0.4 for the box,
    // and 1 * 0.5 = 0.5 for the inner image.
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(quads[1].color.a, 0.5f);
    Vec2 centre{Screen::width / 2.f, Screen::height / 2.f};
    EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject(centre));
    // the treasure-box strip pops away by scaling to 0
    box.transform().set_localScale({0, 0, 0});
    EXPECT_TRUE(BuildQuads().empty());
    EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject(centre));
}

} // namespace

#include "platform/app/application.h"

namespace {

TEST_F(LayoutTest, EveryFrameDrawsTheInterfaceOnceIntoTheQuadList) {
    GameObject& canvasGo = CreateCanvas();
    CreateImage("a", &canvasGo.transform(), "UI/ToggleBox", {{300, 300}});
    CreateText("t", &canvasGo.transform(), "7", 40, {{100, 60}});
    std::vector<size_t> seen;
    int hook = app().AddHook(FramePhase::Render, [&] { seen.push_back(Draw2D::list().size()); }, 500);
    Frames(3);
    // The hook holds a reference to the local vector, so it has to be gone before the test
    // returns.
    app().RemoveHook(hook);
    // nine slices of the panel and the text, not piling up from frame to frame
    EXPECT_EQ(seen, (std::vector<size_t>{10, 10, 10}));
}

} // namespace
