/*
 * Checks the spatial queries: rays and area lookups against 3D colliders, then point lookups
 * against 2D ones. Most tests place a few shapes and compare with distances worked out by hand.
 * The randomized one moves hundreds of boxes and compares the world's answers with a plain loop
 * over every box, so the grid's bookkeeping is tested without knowing its cells.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/sphere_collider.h"
#include "tests/platform/physics/physics_fixture.h"

using namespace engine;
using namespace physics_test;

namespace {

class RaycastTest : public tavrin::testing::EngineTest {};

TEST_F(RaycastTest, ADownwardRayPassesTriggersAndHitsTheSurface) {
    auto& road = MakeBox("Road", Vec3(0, -0.5f, 0), Vec3(6, 1, 64), "Road");
    auto& coin = MakeBox("Coin", Vec3(0, 1, 0), Vec3(1, 2, 1), "Item", true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, &road);
    EXPECT_NEAR(hit.distance, 5.f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
    // The direction has length 2, yet the distance is still 3, from y 5 to the coin's top at 2:
    // distances are in world units whatever the length of the direction. The last argument lets
    // triggers be hit.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -2, 0), hit, INFINITY, true));
    EXPECT_EQ(hit.collider, &coin);
    EXPECT_NEAR(hit.distance, 3.f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 4.9f)) << "out of reach";
    EXPECT_FALSE(Physics::Raycast(Vec3(10, 5, 0), Vec3(0, -1, 0), hit)) << "beside the road";
    // Two ways of leaving the queries: the whole object goes inactive, or only the collider is
    // disabled.
    coin.gameObject().SetActive(false);
    road.enabled = false;
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit, INFINITY, true));
}

TEST_F(RaycastTest, RaysFromInsideABodySkipItAndFindWhatIsBelow) {
    // The hero's feet are 0.05 above this top, so the downward ray starts at 3.55, inside the
    // capsule, and must leave it to reach the road.
    auto& road = MakeBox("Road", Vec3(0, 1, 0), Vec3(6, 3, 64), "HighRoad");  // top at 2.5
    auto& cc = MakeHero(Vec3(0, 2.55f, 0));
    RaycastHit hit;
    // from the hero's middle: the capsule itself is not hit
    ASSERT_TRUE(Physics::Raycast(cc.transform().position() + Vec3(0, 1, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, &road);
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-4f);
    // from outside, the capsule is a target like any collider
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 3.55f, -5), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider, &cc);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // an unlimited ray past the capsule, beside it or behind it, misses it (no hit at infinity)
    road.enabled = false;
    // The first two rays go down past the capsule, 1.07 behind it and 1.2 beside it, both beyond
    // its 0.5 radius. The third starts in front of it and points away. With the road disabled, a
    // reported hit could only be a false one on the capsule.
    for (Vec3 from : {Vec3(0, 2.55f, -1.07f), Vec3(1.2f, 8, 0), Vec3(0, 3.55f, 5)}) {
        Vec3 dir = from.z > 1 ? Vec3(0, 0, 1) : Vec3(0, -1, 0);
        EXPECT_FALSE(Physics::Raycast(from, dir, hit)) << from.x << " " << from.y << " " << from.z;
    }
}

TEST_F(RaycastTest, TurnedScaledAndFarShapes) {
    struct Case { const char* what; Vec3 origin, dir; float distance; };
    auto& turned = MakeBox("Turned", Vec3(0, 0, 0), Vec3(2, 2, 2));
    turned.transform().set_eulerAngles(Vec3(0, 45, 0));
    auto& scaled = MakeBox("Scaled", Vec3(0, 0, 20), Vec3(1, 1, 1));
    scaled.transform().set_localScale(Vec3(4, 1, 1));
    auto& ball = GameObject::Create("Ball").AddComponent<SphereCollider>();
    ball.transform().set_position(Vec3(0, 0, -20));
    MakeBox("Far", Vec3(0, 0, 900), Vec3(2, 2, 2));
    // Expected distances: the turned box's corner reaches x -1.414, leaving 3.586 from -5; scale 4
    // gives the unit box a half width of 2, leaving 3; the ball's surface is at z -20.5, 4.5 from
    // the start; the far box's face is at 899, 799 from z 100.
    for (Case c : {Case{"corner of the turned box", Vec3(-5, 0.5f, 0), Vec3(1, 0, 0), 5 - std::sqrt(2.f)},
                   Case{"stretched box side", Vec3(-5, 0, 20), Vec3(1, 0, 0), 3},
                   Case{"sphere", Vec3(0, 0, -25), Vec3(0, 0, 1), 4.5f},
                   Case{"far along the road", Vec3(0, 0, 100), Vec3(0, 0, 1), 799}}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.dir, hit)) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
    }
}

// Boxes jumping anywhere, nudged, carried by a parent, hidden and shown, many times over:
// the grid answers every query as a look at every box would, cells being freed and reused.
TEST_F(RaycastTest, GridAnswersLikeALookAtEveryColliderThroughMovesAndReuse) {
    // The fixed seed makes a failing round come back on the same build.
    std::mt19937 rng(12345);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    std::vector<GameObject*> carriers;
    for (int i = 0; i < 4; ++i) carriers.push_back(&GameObject::Create("Carrier"));
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 300; ++i) {
        // Every tenth box, 30 of the 300, hangs under one of the four carriers.
        Transform* parent = i % 10 == 0 ? &carriers[static_cast<size_t>(i / 10) % carriers.size()]->transform() : nullptr;
        // Even boxes are triggers: area queries must return them, while the ray below must skip
        // them.
        auto& b = MakeBox("Box", Vec3(uni(-20, 20), uni(0, 3), uni(0, 400)), Vec3(1), "Item", i % 2 == 0, parent);
        b.size = Vec3(uni(0.5f, 3), 1, uni(0.5f, 12));
        boxes.push_back(&b);
    }
    auto& world = PhysicsWorld::Get();
    std::vector<Collider*> got, want;
    int met = 0, rays = 0;
    for (int round = 0; round < 400; ++round) {
        // Several changes are made before each query, so the same box may be moved, turned and
        // hidden in one round.
        for (int k = 0; k < 12; ++k) {
            BoxCollider& b = *boxes[std::uniform_int_distribution<size_t>(0, boxes.size() - 1)(rng)];
            Transform& t = b.transform();
            switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
            case 0: t.set_position(Vec3(uni(-20, 20), uni(0, 3), uni(0, 400))); break;
            case 1: t.set_position(t.position() + Vec3(uni(-1, 1), 0, uni(-3, 3))); break;
            case 2: b.gameObject().SetActive(!b.gameObject().activeSelf()); break;
            default: t.set_eulerAngles(Vec3(0, uni(0, 90), 0)); break;
            }
        }
        if (round % 7 == 0) {
            auto& c = carriers[static_cast<size_t>(round) % carriers.size()]->transform();
            // Moves the child boxes without touching them directly, so the world has to notice a
            // change made through the parent. The wide z range also takes them to cells outside
            // the usual 0 to 400.
            c.set_position(Vec3(uni(-5, 5), 0, uni(-500, 500)));
        }
        // around a box half the time, anywhere else otherwise
        Vec3 at = round % 2 ? boxes[std::uniform_int_distribution<size_t>(0, boxes.size() - 1)(rng)]->transform().position()
                            : Vec3(uni(-20, 20), uni(0, 3), uni(0, 400));
        Bounds area = Bounds::FromMinMax(at - Vec3(uni(0.5f, 10), 2, uni(0.5f, 40)), at + Vec3(uni(0.5f, 10), 2, uni(0.5f, 40)));
        // The result list is reused and not cleared here, so Query has to replace its old
        // contents.
        world.Query(area, got);
        want.clear();
        for (BoxCollider* b : boxes)
            if (b->registered() && b->bounds().Intersects(area)) want.push_back(b);
        // Vectors compare element by element, so this also requires Query to return colliders in
        // serial order and without duplicates.
        std::sort(want.begin(), want.end(),
                  [&](Collider* x, Collider* y) { return world.serialOf(*x) < world.serialOf(*y); });
        ASSERT_EQ(got, want) << "round " << round;
        // a ray down through the middle of the area meets the nearest solid top
        RaycastHit hit;
        float best = INFINITY;
        for (BoxCollider* b : boxes) {
            // Mirrors the default Raycast: hidden boxes and triggers do not count.
            if (!b->registered() || b->isTrigger) continue;
            float t;
            Vec3 n;
            // Tests each shape directly, without the grid. Box tops stay below 4, so a start at y
            // 50 is never inside a box, and a reach of 100 passes below them all.
            if (geom::Ray(Vec3(at.x, 50, at.z), Vec3(0, -1, 0), 100, b->worldShape(), t, n)) best = std::min(best, t);
        }
        bool found = Physics::Raycast(Vec3(at.x, 50, at.z), Vec3(0, -1, 0), hit, 100);
        ASSERT_EQ(found, best < INFINITY) << "round " << round;
        if (found) {
            ASSERT_FLOAT_EQ(hit.distance, best) << "round " << round;
            ++rays;
        }
        if (!want.empty()) ++met;
    }
    // the rounds mostly met something, so the comparisons above were not of empty lists
    EXPECT_GT(met, 200);
    // Counts only rays that hit something, since rounds where both sides find nothing prove
    // little.
    EXPECT_GT(rays, 50);
}

class Physics2DTest : public tavrin::testing::EngineTest {};

TEST_F(Physics2DTest, APointReturnsEveryShapeUnderIt) {
    auto& boxGo = GameObject::Create("House");
    boxGo.transform().set_position(Vec3(0, 0, 2));
    auto& box = boxGo.AddComponent<BoxCollider2D>();
    box.size = Vec2(4, 2);
    auto& circleGo = GameObject::Create("Tree");
    circleGo.transform().set_position(Vec3(1, 0.5f, 1));
    auto& circle = circleGo.AddComponent<CircleCollider2D>();
    circle.radius = 1;
    auto& polyGo = GameObject::Create("Field");
    polyGo.transform().set_position(Vec3(0, 0, 3));
    auto& poly = polyGo.AddComponent<PolygonCollider2D>();
    // Inside means y below x here: (1.5, 0.5) is in, (1.2, 1.3) is not.
    poly.points = {{0, 0}, {3, 0}, {3, 3}};  // a triangle below the diagonal
    auto& farGo = GameObject::Create("Far");
    farGo.transform().set_position(Vec3(30, 0, 0));
    farGo.AddComponent<BoxCollider2D>();

    auto hits = Physics2D::OverlapPointAll(Vec2(1.5f, 0.5f));
    ASSERT_EQ(hits.size(), 3u);
    // Sorted by z, not by creation: the tree at z 1 was made after the house at z 2.
    EXPECT_EQ(hits[0], &circle) << "nearest the camera first";
    EXPECT_EQ(hits[1], &box);
    EXPECT_EQ(hits[2], &poly);
    EXPECT_EQ(Physics2D::OverlapPoint(Vec2(1.5f, 0.5f)), &circle);

    struct Case { Vec2 p; size_t n; };
    for (Case c : {Case{{1.2f, 1.3f}, 1},     // above the triangle's diagonal: tree only
                   Case{{2.5f, 1.5f}, 1},     // inside the triangle only
                   Case{{-1.9f, -0.9f}, 1},   // house corner
                   Case{{-2.1f, 0}, 0}}) {
        EXPECT_EQ(Physics2D::OverlapPointAll(c.p).size(), c.n) << c.p.x << "," << c.p.y;
    }
    circleGo.SetActive(false);
    box.enabled = false;
    EXPECT_EQ(Physics2D::OverlapPointAll(Vec2(1.5f, 0.5f)), (std::vector<Collider2D*>{&poly}));
}

TEST_F(Physics2DTest, ShapesFollowRotationScaleAndParents) {
    auto& root = GameObject::Create("Map");
    root.transform().set_position(Vec3(10, 0, 0));
    auto& child = GameObject::Create("Building", &root.transform());
    child.transform().set_localPosition(Vec3(2, 0, 0));
    child.transform().set_localEulerAngles(Vec3(0, 0, 90));
    auto& box = child.AddComponent<BoxCollider2D>();
    box.size = Vec2(4, 1);  // turned upright by the rotation
    box.offset = Vec2(1, 0);
    // The child is at (12, 0) and its quarter turn carries the offset to +y, so the box is centred
    // on (12, 1) and covers x 11.5 to 12.5, y -1 to 3. Without the turn, y 2.8 would be outside.
    EXPECT_TRUE(box.OverlapPoint(Vec2(12, 2.8f)));
    EXPECT_FALSE(box.OverlapPoint(Vec2(13.5f, 1)));
    auto& ring = child.AddComponent<CircleCollider2D>();
    // Set after the box checks because it would enlarge the box too. It doubles the ring's default
    // 0.5 radius to 1, putting the edge at x 13, between the two points tested.
    child.transform().set_localScale(Vec3(2, 2, 1));
    EXPECT_TRUE(ring.OverlapPoint(Vec2(12.9f, 0)));
    EXPECT_FALSE(ring.OverlapPoint(Vec2(13.1f, 0)));
}

} // namespace
