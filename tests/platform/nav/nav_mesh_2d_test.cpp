// The 2D navigation mesh: paths around corners stay inside the walkable polygons,
// ends off the mesh are projected onto it, separate areas have no path between them.
#include <gtest/gtest.h>

#include "platform/nav/nav_mesh_2d.h"

namespace engine {
namespace {

using Poly = std::vector<Vec2>;

Poly Rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

bool Inside(const std::vector<Poly>& polys, Vec2 p) {
    for (auto& r : polys)  // the fixtures are axis-aligned rectangles
        if (p.x >= r[0].x - 1e-4f && p.x <= r[2].x + 1e-4f && p.y >= r[0].y - 1e-4f && p.y <= r[2].y + 1e-4f) return true;
    return false;
}

// every waypoint and every point along the legs between them
void ExpectInside(const std::vector<Poly>& polys, const std::vector<Vec2>& path) {
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_TRUE(Inside(polys, path[i])) << "waypoint " << i << " (" << path[i].x << ", " << path[i].y << ")";
        if (i == 0) continue;
        for (float t = 0; t <= 1; t += 0.02f) {
            Vec2 q = path[i - 1] + (path[i] - path[i - 1]) * t;
            ASSERT_TRUE(Inside(polys, q)) << "leg " << i << " at " << t << " (" << q.x << ", " << q.y << ")";
        }
    }
}

// an L: a corridor east, then north (the two rectangles only touch)
const std::vector<Poly> kL = {Rect(0, 0, 4, 0.6f), Rect(3.4f, 0.6f, 4, 4)};

TEST(NavMesh2D, PathTurnsTheCornerInsideTheArea) {
    NavMesh2D nav;
    ASSERT_TRUE(nav.Build(kL));
    EXPECT_GT(nav.stats().polygons, 0);
    std::vector<Vec2> path;
    ASSERT_TRUE(nav.FindPath({0.3f, 0.3f}, {3.7f, 3.7f}, path));
    ASSERT_GE(path.size(), 3u) << "a straight line would cut across the missing corner";
    EXPECT_NEAR(glm::length(path.front() - Vec2(0.3f, 0.3f)), 0, 1e-3f);
    EXPECT_NEAR(glm::length(path.back() - Vec2(3.7f, 3.7f)), 0, 1e-3f);
    ExpectInside(kL, path);
}

TEST(NavMesh2D, EndsOffTheMeshAreProjectedOntoIt) {
    NavMesh2D nav;
    ASSERT_TRUE(nav.Build(kL));
    std::vector<Vec2> path;
    // from inside the missing corner of the L to beyond the top of its arm
    ASSERT_TRUE(nav.FindPath({1.5f, 2.f}, {3.7f, 6.f}, path));
    ExpectInside(kL, path);
    EXPECT_LT(path.front().y, 0.61f) << "the start moved onto the nearer arm";
    EXPECT_GT(path.back().y, 3.8f);
    Vec2 q;
    ASSERT_TRUE(nav.Nearest({1.5f, 2.f}, q));
    EXPECT_TRUE(Inside(kL, q));
    ASSERT_TRUE(nav.Nearest({2.f, 0.3f}, q));
    EXPECT_NEAR(glm::length(q - Vec2(2.f, 0.3f)), 0, 1e-3f) << "a point on the mesh is its own nearest point";
}

TEST(NavMesh2D, SeparateAreasHaveNoPathAndNothingHasNoMesh) {
    const std::vector<Poly> islands = {Rect(0, 0, 1, 1), Rect(2, 0, 3, 1)};
    NavMesh2D nav;
    ASSERT_TRUE(nav.Build(islands));
    std::vector<Vec2> path{{9, 9}};
    EXPECT_FALSE(nav.FindPath({0.5f, 0.5f}, {2.5f, 0.5f}, path));
    EXPECT_TRUE(path.empty());
    EXPECT_TRUE(nav.FindPath({0.2f, 0.5f}, {0.8f, 0.5f}, path)) << "within one island";

    NavMesh2D none;
    EXPECT_FALSE(none.Build({}));
    EXPECT_FALSE(none.Build({{{0, 0}, {1, 0}}}));  // not a polygon
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(none.FindPath({0, 0}, {1, 1}, path));
    Vec2 q;
    EXPECT_FALSE(none.Nearest({0, 0}, q));
}

TEST(NavMesh2D, ABuildReplacesTheMeshBefore) {
    NavMesh2D nav;
    ASSERT_TRUE(nav.Build(kL));
    ASSERT_TRUE(nav.Build({Rect(10, 10, 11, 11)}));
    std::vector<Vec2> path;
    ASSERT_TRUE(nav.FindPath({0.3f, 0.3f}, {10.5f, 10.5f}, path));
    EXPECT_GT(path.front().x, 9.9f) << "the old mesh is gone: the start is projected onto the new one";
}

} // namespace
} // namespace engine
