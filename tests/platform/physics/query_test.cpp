#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics2d.h"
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
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -2, 0), hit, INFINITY, true));
    EXPECT_EQ(hit.collider, &coin);
    EXPECT_NEAR(hit.distance, 3.f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 4.9f)) << "out of reach";
    EXPECT_FALSE(Physics::Raycast(Vec3(10, 5, 0), Vec3(0, -1, 0), hit)) << "beside the road";
    coin.gameObject().SetActive(false);
    road.enabled = false;
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit, INFINITY, true));
}

TEST_F(RaycastTest, RaysFromInsideABodySkipItAndFindWhatIsBelow) {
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
    for (Case c : {Case{"corner of the turned box", Vec3(-5, 0.5f, 0), Vec3(1, 0, 0), 5 - std::sqrt(2.f)},
                   Case{"stretched box side", Vec3(-5, 0, 20), Vec3(1, 0, 0), 3},
                   Case{"sphere", Vec3(0, 0, -25), Vec3(0, 0, 1), 4.5f},
                   Case{"far along the road", Vec3(0, 0, 100), Vec3(0, 0, 1), 799}}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.dir, hit)) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
    }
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
    poly.points = {{0, 0}, {3, 0}, {3, 3}};  // a triangle below the diagonal
    auto& farGo = GameObject::Create("Far");
    farGo.transform().set_position(Vec3(30, 0, 0));
    farGo.AddComponent<BoxCollider2D>();

    auto hits = Physics2D::OverlapPointAll(Vec2(1.5f, 0.5f));
    ASSERT_EQ(hits.size(), 3u);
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
    EXPECT_TRUE(box.OverlapPoint(Vec2(12, 2.8f)));
    EXPECT_FALSE(box.OverlapPoint(Vec2(13.5f, 1)));
    auto& ring = child.AddComponent<CircleCollider2D>();
    child.transform().set_localScale(Vec3(2, 2, 1));
    EXPECT_TRUE(ring.OverlapPoint(Vec2(12.9f, 0)));
    EXPECT_FALSE(ring.OverlapPoint(Vec2(13.1f, 0)));
}

} // namespace
