// The town map built in a headless scene: names, looks, colliders, badges and
// the animations of the construction effect and the score pop.
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/texture.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/engine_fixture.h"
#include "town/town_art.h"
#include "town/town_map.h"
#include "town/town_map_layout.h"

namespace tavrin {
namespace {

using engine::GameObject;
using glm::vec2;

// GoogleTest makes a new fixture object for each test and runs SetUp on it, so a test may switch
// looks or effects on and off without putting them back. The pointers in map lead to objects of
// the scene built in that SetUp.
class TownMapTest : public testing::EngineTest {
protected:
    TownMapObjects map;
    void SetUp() override {
        // The base fixture goes first, because the next line already asks it for the scene.
        EngineTest::SetUp();
        auto& parent = scene().CreateObject("UIRoot");
        map = BuildTownMap(scene(), &parent.transform());
        Frames(1);
    }
    // Drops z, so that a transform can be compared with the flat points of the layout.
    static vec2 XY(engine::Transform& t) { return {t.position().x, t.position().y}; }
};

// The pointer checks are ASSERTs because the lines after them dereference the pointer; the rest
// are EXPECTs, so one run reports as many wrong names as it can.
TEST_F(TownMapTest, ObjectsCarryTheNamesTheTownLooksFor) {
    ASSERT_NE(map.mapRoot, nullptr);
    EXPECT_EQ(map.mapRoot->name(), "TownMap");
    EXPECT_EQ(map.mapRoot->transform().parent()->gameObject().name(), "UIRoot");
    for (int i = 0; i < 12; ++i) {
        const auto& b = map.buildings[i];
        const TownPlot& plot = TownMapLayout::Get().plots[i];
        ASSERT_NE(b.root, nullptr);
        // Building names count from 1 while the array counts from 0: buildings[6] is "Building7".
        // The level names below keep the array's index, so looks[0] is "Level0".
        EXPECT_EQ(b.root->name(), "Building" + std::to_string(i + 1));
        EXPECT_EQ(b.root->tag(), "SLGBuilding");
        EXPECT_EQ(b.root->transform().parent(), &map.mapRoot->transform());
        int active = 0;
        for (int lv = 0; lv < 5; ++lv) {
            ASSERT_NE(b.looks[lv], nullptr);
            EXPECT_EQ(b.looks[lv]->name(), "Level" + std::to_string(lv));
            EXPECT_EQ(b.looks[lv]->transform().parent(), &b.root->transform());
            auto* sr = b.looks[lv]->GetComponent<engine::SpriteRenderer>();
            ASSERT_NE(sr, nullptr);
            ASSERT_NE(sr->sprite, nullptr);
            // A sprite pointer can be set and still be marked as a placeholder, so the null check
            // above is not enough to show that the real picture was found.
            EXPECT_FALSE(sr->sprite->placeholder);
            if (b.looks[lv]->activeSelf()) ++active;
        }
        // Exactly one look may be switched on. Together with the next line this proves that Level1
        // to Level4 are all off, without testing them one by one.
        EXPECT_EQ(active, 1);
        EXPECT_TRUE(b.looks[0]->activeSelf()) << "a new map shows the empty lots";
        ASSERT_NE(b.navPoint, nullptr);
        EXPECT_EQ(b.navPoint->gameObject().name(), "NavPoint");
        // The world position is held against the layout's own point, so this also fails if a
        // parent of the building shifts or scales the map. The small tolerance leaves room for
        // float rounding through the parent chain.
        EXPECT_NEAR(glm::length(XY(*b.navPoint) - plot.navPoint), 0, 1e-4f);
        ASSERT_NE(b.pivot, nullptr);
        ASSERT_NE(b.lockBadge, nullptr);
        ASSERT_NE(b.hintBadge, nullptr);
        EXPECT_EQ(b.lockBadge->name(), "LockBadge");
        EXPECT_EQ(b.hintBadge->name(), "HintBadge");
        // Both badges must exist from the start but stay hidden.
        EXPECT_FALSE(b.lockBadge->activeSelf());
        EXPECT_FALSE(b.hintBadge->activeSelf());
    }
    ASSERT_NE(map.levelupEffect, nullptr);
    EXPECT_EQ(map.levelupEffect->name(), "LevelupEffect");
    EXPECT_FALSE(map.levelupEffect->activeSelf());
    ASSERT_NE(map.cats, nullptr);
    EXPECT_EQ(map.cats->name(), "Cats");
    EXPECT_GE(map.cats->transform().childCount(), 3);
    ASSERT_NE(map.jifen, nullptr);
    EXPECT_EQ(map.jifen->name(), "jifen");
    // Walks the hierarchy by path and compares pointers, so a second object with the same name
    // elsewhere would not satisfy it.
    EXPECT_EQ(scene().Find("UIRoot/TownMap/Building7/Level0"), map.buildings[6].looks[0]);
}

TEST_F(TownMapTest, ATapOnAPlotOrItsBuildingHitsThatBuildingOnly) {
    for (int i = 0; i < 12; ++i) {
        const TownPlot& plot = TownMapLayout::Get().plots[i];
        // Exactly one collider may cover the centre of a plot: two would mean that a neighbour
        // reaches over it or that the building carries a second collider there.
        auto hits = engine::Physics2D::OverlapPointAll(plot.center);
        ASSERT_EQ(hits.size(), 1u) << "building " << i + 1;
        // The collider has to sit on the building's root, not on a look, so the hit does not
        // depend on which level is shown.
        EXPECT_EQ(&hits[0]->gameObject(), map.buildings[i].root);
        // the front corner of the plot and a point on the walls above it
        EXPECT_FALSE(engine::Physics2D::OverlapPointAll(plot.footprint[0] + vec2(0, 0.05f)).empty());
        // Half a unit above the centre another building's collider may overlap as well, so this
        // point does not demand a single hit, only that this building is among them.
        auto high = engine::Physics2D::OverlapPointAll(plot.center + vec2(0, 0.5f));
        bool found = false;
        // The comparison binds tighter than |=, so found turns true at the first match and stays
        // true for the remaining hits.
        for (auto* c : high) found |= &c->gameObject() == map.buildings[i].root;
        EXPECT_TRUE(found) << "building " << i + 1;
        // the street in front is no building
        EXPECT_TRUE(engine::Physics2D::OverlapPointAll(plot.navPoint).empty()) << "building " << i + 1;
    }
}

TEST_F(TownMapTest, FinishedLooksHaveMovingParts) {
    // every finished building has a little life; the moving parts move while shown
    for (int i = 0; i < 12; ++i) {
        // Index 4 is the last of the five looks, the finished building.
        auto& look = *map.buildings[i].looks[4];
        EXPECT_GT(look.transform().childCount(), 0) << "building " << i + 1;
    }
    auto& cafe = map.buildings[0];
    // The looks are swapped by hand, keeping to the rule that one look is active at a time.
    cafe.looks[0]->SetActive(false);
    cafe.looks[4]->SetActive(true);
    auto& puff = cafe.looks[4]->transform().GetChild(0);
    // One frame runs after the look is switched on, so the starting values are read from a part
    // that has already been shown for a frame.
    Frames(1);
    auto p0 = puff.localPosition();
    auto s0 = puff.localScale();
    Frames(20);
    // Movement and growth are added together, so a part that only drifts and one that only swells
    // both pass.
    EXPECT_GT(glm::length(puff.localPosition() - p0) + glm::length(puff.localScale() - s0), 0.01f);
}

TEST_F(TownMapTest, ConstructionEffectAnimatesWhileShown) {
    auto* hammer = map.levelupEffect->transform().Find("Hammer");
    auto* dust = map.levelupEffect->transform().Find("Dust0");
    ASSERT_NE(hammer, nullptr);
    ASSERT_NE(dust, nullptr);
    map.levelupEffect->SetActive(true);
    // The start pose is taken two frames after the effect is shown, and compared with the pose
    // nine frames later.
    Frames(2);
    float a0 = hammer->localEulerAngles().z;
    auto d0 = dust->localPosition();
    Frames(9);
    // The angles are in degrees, and only the fact of a change matters. A turn from 359 to 1 reads
    // as a difference of 358 instead of 2, and both are over the limit.
    EXPECT_GT(std::abs(hammer->localEulerAngles().z - a0), 1.f);
    EXPECT_GT(glm::length(dust->localPosition() - d0), 0.005f);
    // hidden, it stands still
    map.levelupEffect->SetActive(false);
    // Read after hiding, so that the last visible movement is not counted. The comparison below is
    // exact: a hidden effect must not write the position at all, not even by a rounding error.
    auto d1 = dust->localPosition();
    Frames(10);
    EXPECT_EQ(dust->localPosition(), d1);
}

TEST_F(TownMapTest, ScorePopPlaysAndFadesBack) {
    auto* anim = map.jifen->GetComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr);
    // The state is looked up by name here because Play and IsName below both depend on this exact
    // name.
    ASSERT_TRUE(anim->HasState("jifen_1"));
    auto* star = map.jifen->transform().Find("Star");
    ASSERT_NE(star, nullptr);
    auto* sr = star->gameObject().GetComponent<engine::SpriteRenderer>();
    Frames(3);
    // Three frames pass without a Play call, which shows that the pop does not start by itself
    // when the map is built.
    EXPECT_LT(sr->color.a, 0.01f) << "nothing shows until the score rises";
    anim->Play("jifen_1");
    Frames(18);  // 0.3 s
    // The state must still be running at 0.3 s, and the three checks below catch the star in the
    // middle of it: nearly opaque, risen and close to full size.
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("jifen_1"));
    EXPECT_GT(sr->color.a, 0.9f);
    EXPECT_GT(star->localPosition().y, 0.2f);
    EXPECT_GT(star->localScale().x, 0.8f);
    Frames(60);  // past the end
    // Now 78 frames, or 1.3 s, have passed since Play. The animator must have left the state
    // without being told to, and the star must be transparent again.
    EXPECT_FALSE(anim->GetCurrentAnimatorStateInfo(0).IsName("jifen_1"));
    EXPECT_LT(sr->color.a, 0.01f);
    // it plays again
    anim->Play("jifen_1");
    // 12 frames are 0.2 s at the same 60 frames a second, enough for the star to be nearly opaque
    // a second time.
    Frames(12);
    EXPECT_GT(sr->color.a, 0.9f);
}

// A look's pixel at an offset from its pivot (transparent outside the picture).
engine::Color LookPixel(const engine::Sprite& s, int dx, int dy) {
    // The pivot is a fraction of the picture measured from the bottom, while pixel rows count from
    // the top, hence 1 - pivot.y. With w 100, h 200 and pivot (0.5, 0.25), offset (0, 0) is pixel
    // (50, 150), and a negative dy goes up.
    int px = static_cast<int>(s.pivot.x * s.w) + dx, py = static_cast<int>((1 - s.pivot.y) * s.h) + dy;
    // The picture is only a part of its texture page, so reading past its edge would return pixels
    // from outside this picture. The check must come before s.x and s.y are added.
    if (px < 0 || py < 0 || px >= static_cast<int>(s.w) || py >= static_cast<int>(s.h)) return {0, 0, 0, 0};
    return s.texture->GetPixel(static_cast<int>(s.x) + px, static_cast<int>(s.y) + py);
}

TEST(TownArt, EveryLevelOfEveryBuildingLooksDifferentFromTheOneBefore) {
    const TownArt& art = TownArt::Get();
    for (int b = 0; b < 12; ++b)
        for (int lv = 1; lv < 5; ++lv) {
            const auto& a = *art.looks[b][lv - 1].body;
            const auto& c = *art.looks[b][lv].body;
            int shown = 0, changed = 0;
            // Both looks are sampled at the same offsets from their pivots, so pictures of
            // different sizes line up on the ground. Every second pixel in both directions makes
            // 210 by 125, or 26250, samples.
            for (int dy = -340; dy < 80; dy += 2)
                for (int dx = -125; dx < 125; dx += 2) {
                    engine::Color p = LookPixel(a, dx, dy), q = LookPixel(c, dx, dy);
                    // Where both looks are mostly transparent there is nothing to compare.
                    // Counting such points would enlarge shown and make the required share of
                    // changes meaningless.
                    if (p.a < 0.5f && q.a < 0.5f) continue;
                    ++shown;
                    // Colours are weighted by alpha, so a colour stored under a transparent pixel
                    // does not count. Opaque red against full transparency gives d = 1 and is a
                    // change; a slight shift in shade stays under 0.25.
                    float d = std::abs(p.r * p.a - q.r * q.a) + std::abs(p.g * p.a - q.g * q.a) + std::abs(p.b * p.a - q.b * q.a);
                    if (d > 0.25f) ++changed;
                }
            // Without a minimum, two blank pictures would leave the ratio below with nothing to
            // measure.
            ASSERT_GT(shown, 1000) << "building " << b + 1 << " level " << lv;
            // More than a sixth of the visible samples must differ. With shown at 6000 that takes
            // at least 1001 changed ones.
            EXPECT_GT(changed, shown / 6) << "building " << b + 1 << " level " << lv << " is too like level " << lv - 1 << " (" << changed << " of " << shown << ")";
        }
}

TEST(TownArt, PaintedInTheBackgroundItIsThePictureOfAPaintingAtOnce) {
    std::shared_ptr<void> painting;
    // Passing the holder asks for painting in the background; the call below without it paints at
    // once. The holder is declared before later, so it is destroyed after it.
    auto later = TownArt::Paint(TownMapLayout::Get(), &painting);
    auto now = TownArt::Paint(TownMapLayout::Get());
    auto same = [](const engine::Sprite& a, const engine::Sprite& b, const std::string& what) {
        // The sizes must agree before the loop, which reads b at coordinates bounded by a. A
        // failed ASSERT leaves only this lambda, so the other pictures are still compared.
        ASSERT_EQ(a.w, b.w) << what;
        ASSERT_EQ(a.h, b.h) << what;
        EXPECT_EQ(a.pivot, b.pivot) << what;
        // Mismatches are counted rather than expected one by one, so a bad picture gives one
        // failure line instead of thousands.
        int differ = 0;
        for (int y = 0; y < static_cast<int>(a.h); ++y)
            for (int x = 0; x < static_cast<int>(a.w); ++x) {
                engine::Color p = a.texture->GetPixel(static_cast<int>(a.x) + x, static_cast<int>(a.y) + y);
                engine::Color q = b.texture->GetPixel(static_cast<int>(b.x) + x, static_cast<int>(b.y) + y);
                // The whole || chain is evaluated first, so a pixel adds 1 however many of its
                // channels differ.
                differ += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
            }
        EXPECT_EQ(differ, 0) << what;
    };
    same(*later->ground, *now->ground, "ground");
    for (int b = 0; b < 12; ++b)
        for (int lv = 0; lv < 5; ++lv) {
            const auto& x = later->looks[b][lv];
            const auto& y = now->looks[b][lv];
            same(*x.body, *y.body, "building " + std::to_string(b + 1) + " level " + std::to_string(lv));
            // An ASSERT because the loop indexes both lists by the length of the first.
            ASSERT_EQ(x.life.size(), y.life.size());
            for (size_t i = 0; i < x.life.size(); ++i) {
                EXPECT_EQ(x.life[i].kind, y.life[i].kind);
                EXPECT_EQ(x.life[i].at, y.life[i].at);
            }
        }
    same(*later->cars[2][1], *now->cars[2][1], "a car");
    ASSERT_EQ(later->props.size(), now->props.size());
    for (size_t i = 0; i < now->props.size(); ++i) EXPECT_EQ(later->props[i].at, now->props[i].at);
}

// A game that never shows the town (headless) leaves its pixels unpainted and starts no
// painting threads; every picture keeps its place in its page, its size and its pivot.
TEST(TownArt, UnpaintedItKeepsEveryPlaceAndStartsNoThreads) {
    std::shared_ptr<void> painting, none;
    auto painted = TownArt::Paint(TownMapLayout::Get(), &painting);
    painted->ground->texture->WaitPainted();  // its threads read the switch below while they paint
    // The switch is static and so shared by the whole process. It is turned back on right after
    // the one call that needs it and before the first check, so no failing check can leave it off
    // for later tests.
    engine::Texture::paintPixels = false;
    auto blank = TownArt::Paint(TownMapLayout::Get(), &none);
    engine::Texture::paintPixels = true;
    EXPECT_NE(painting, nullptr);
    // With pixels switched off, Paint must leave the holder empty even though one was passed,
    // which is how the test sees that no painting was started.
    EXPECT_EQ(none, nullptr);
    auto same = [](const engine::Sprite& a, const engine::Sprite& b, const std::string& what) {
        EXPECT_EQ(a.x, b.x) << what;
        EXPECT_EQ(a.y, b.y) << what;
        EXPECT_EQ(a.w, b.w) << what;
        EXPECT_EQ(a.h, b.h) << what;
        EXPECT_EQ(a.pivot, b.pivot) << what;
        // The centre pixel of the blank picture stands for the rest: its alpha must be 0. The
        // painted picture is compared by place, size and pivot only.
        EXPECT_EQ(b.texture->GetPixel(static_cast<int>(b.x + b.w / 2), static_cast<int>(b.y + b.h / 2)).a, 0.f) << what;
    };
    same(*painted->ground, *blank->ground, "ground");
    for (int b = 0; b < 12; ++b)
        for (int lv = 0; lv < 5; ++lv)
            same(*painted->looks[b][lv].body, *blank->looks[b][lv].body,
                 "building " + std::to_string(b + 1) + " level " + std::to_string(lv));
    same(*painted->cars[2][1], *blank->cars[2][1], "a car");
    same(*painted->fountain, *blank->fountain, "the fountain");
    ASSERT_EQ(painted->props.size(), blank->props.size());
    for (size_t i = 0; i < painted->props.size(); ++i) EXPECT_EQ(painted->props[i].at, blank->props[i].at);
}

TEST(TownArt, FinishedBuildingsHaveLifeAndSitesHaveNone) {
    const TownArt& art = TownArt::Get();
    for (int b = 0; b < 12; ++b) {
        EXPECT_FALSE(art.looks[b][4].life.empty()) << "building " << b + 1;
        // Only level 4 carries life; levels 0 to 3 must have an empty list.
        for (int lv = 0; lv < 4; ++lv) EXPECT_TRUE(art.looks[b][lv].life.empty()) << "building " << b + 1 << " level " << lv;
    }
    EXPECT_GT(art.props.size(), 60u) << "trees and park furniture";
    // Larger y lies further back and comes first; equal values are allowed. Heights 3, 2, 2, -1
    // pass, while 1 followed by 2 fails.
    for (size_t i = 1; i < art.props.size(); ++i) EXPECT_GE(art.props[i - 1].at.y, art.props[i].at.y) << "back to front";
}

}  // namespace
}  // namespace tavrin
