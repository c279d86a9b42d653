// The town map's data: plots, streets and the walkable area fit together.
#include <gtest/gtest.h>

#include <queue>
#include <set>

#include "town/town_map_layout.h"

namespace tavrin {
namespace {

using glm::vec2;
const TownMapLayout& L() { return TownMapLayout::Get(); }

// The slack widens the rectangle on all four sides, so a point on the border, or a rounding error
// past it, still counts as inside.
bool Inside(vec2 p, float eps = 1e-4f) {
    return p.x >= L().min.x - eps && p.x <= L().max.x + eps && p.y >= L().min.y - eps && p.y <= L().max.y + eps;
}

// separating axis test of two convex polygons (touching edges do not count as overlap)
bool Overlap(const std::vector<vec2>& a, const std::vector<vec2>& b) {
    // Two convex polygons are apart exactly when the normal of some edge of either one separates
    // their projections, so the edges of both have to be tried. One separating axis is enough to
    // return false.
    for (const auto* poly : {&a, &b})
        for (size_t i = 0; i < poly->size(); ++i) {
            vec2 e = (*poly)[(i + 1) % poly->size()] - (*poly)[i];
            // The normal is not scaled to unit length, so the projections and the 1e-4 slack are
            // measured in multiples of the edge's length. Its sign does not matter, so either
            // winding works.
            vec2 n{-e.y, e.x};
            float amin = 1e9f, amax = -1e9f, bmin = 1e9f, bmax = -1e9f;
            for (vec2 p : a) amin = std::min(amin, glm::dot(p, n)), amax = std::max(amax, glm::dot(p, n));
            for (vec2 p : b) bmin = std::min(bmin, glm::dot(p, n)), bmax = std::max(bmax, glm::dot(p, n));
            // For unit squares side by side, x from 0 to 1 and from 1 to 2, the normal (-1, 0)
            // gives [-1, 0] and [-2, -1]; bmax -1 is within the slack of amin -1, so they count as
            // apart.
            if (amax <= bmin + 1e-4f || bmax <= amin + 1e-4f) return false;
        }
    return true;
}

std::vector<vec2> Footprint(const TownPlot& p) { return {p.footprint.begin(), p.footprint.end()}; }

TEST(TownMapLayout, PlotsAreNumberedGroupedInsideTheMapAndApart) {
    for (int i = 0; i < 12; ++i) {
        const TownPlot& p = L().plots[i];
        EXPECT_EQ(p.buildingId, i + 1);
        // Groups are runs of three in plot order: indices 0 to 2 give group 1, indices 9 to 11
        // give group 4.
        EXPECT_EQ(p.group, i / 3 + 1) << "building " << p.buildingId;
        for (vec2 c : p.footprint) EXPECT_TRUE(Inside(c)) << "building " << p.buildingId;
        EXPECT_GT(p.size.x, 1.5f);
        EXPECT_GT(p.size.y, 0.7f);
        EXPECT_TRUE(PointInConvex(Footprint(p), p.center));
        // Starting at i + 1 compares each pair once and keeps a plot from being tested against
        // itself.
        for (int j = i + 1; j < 12; ++j) EXPECT_FALSE(Overlap(Footprint(p), Footprint(L().plots[j]))) << i + 1 << " and " << j + 1;
        for (auto& park : L().parks) EXPECT_FALSE(Overlap(Footprint(p), {park.begin(), park.end()})) << i + 1;
    }
}

TEST(TownMapLayout, NavAndStandPointsAreOnThePavementInFrontOfTheirPlot) {
    for (const TownPlot& p : L().plots) {
        EXPECT_TRUE(L().IsWalkable(p.navPoint)) << "building " << p.buildingId;
        // in front: below the plot's centre on the screen, close to its edge
        EXPECT_LT(p.navPoint.y, p.center.y) << p.buildingId;
        // Together with the check above, this keeps the point below the centre but not so far down
        // that it would belong to another street.
        EXPECT_LT(glm::length(p.navPoint - p.center), 1.3f) << p.buildingId;
        ASSERT_GE(p.standOffsets.size(), 3u);
        for (vec2 o : p.standOffsets) {
            vec2 s = p.center + o;
            EXPECT_TRUE(L().IsWalkable(s)) << p.buildingId;
            // Tested against all plots, not just its own, because an offset that clears its own
            // building could still land in a neighbour's. A point on a footprint's edge counts as
            // inside and fails too.
            for (const TownPlot& q : L().plots) EXPECT_FALSE(PointInConvex(Footprint(q), s)) << p.buildingId;
        }
    }
}

TEST(TownMapLayout, StreetGraphIsConnectedAndRunsOnTheStreets) {
    const auto& S = L().streets;
    ASSERT_GE(S.points.size(), 9u);
    std::vector<std::vector<int>> adj(S.points.size());
    for (auto [a, b] : S.edges) {
        ASSERT_GE(a, 0);
        ASSERT_LT(b, static_cast<int>(S.points.size()));
        ASSERT_NE(a, b);
        adj[a].push_back(b);
        adj[b].push_back(a);
        // Samples near both ends and at the middle catch an edge whose end points are walkable but
        // which crosses a plot.
        for (float t : {0.1f, 0.5f, 0.9f}) EXPECT_TRUE(L().IsWalkable(S.points[a] + (S.points[b] - S.points[a]) * t)) << a << "-" << b;
    }
    // Breadth-first search from point 0. Points are marked when queued, not when taken out, so a
    // point with several neighbours enters the queue once.
    std::vector<bool> seen(S.points.size());
    std::queue<int> q;
    q.push(0);
    seen[0] = true;
    while (!q.empty()) {
        int n = q.front();
        q.pop();
        for (int m : adj[n])
            if (!seen[m]) seen[m] = true, q.push(m);
    }
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << "street point " << i;
    ASSERT_FALSE(S.endPoints.empty());
    for (int e : S.endPoints) {
        vec2 p = S.points[e];
        EXPECT_TRUE(Inside(p));
        bool onEdge = std::abs(p.x - L().min.x) < 1e-3f || std::abs(p.x - L().max.x) < 1e-3f ||
                      std::abs(p.y - L().min.y) < 1e-3f || std::abs(p.y - L().max.y) < 1e-3f;
        EXPECT_TRUE(onEdge) << "end point " << e;
        EXPECT_EQ(adj[e].size(), 1u) << "a car enters there from one street";
    }
}

TEST(TownMapLayout, EveryPlotIsReachableFromTheStreets) {
    const auto& W = L().walkable;
    for (auto& poly : W) {
        // PointInConvex finds nothing inside fewer than three corners, so such a polygon could
        // never join the others below.
        ASSERT_GE(poly.size(), 3u);
        for (vec2 p : poly) EXPECT_TRUE(Inside(p, 1e-3f));
    }
    // two polygons are joined when a point along the edge of one lies on or in the other
    auto touch = [&](const std::vector<vec2>& a, const std::vector<vec2>& b) {
        // Steps of 0.125 are exact in binary, so t reaches 1 and each edge gets nine samples, both
        // corners included.
        for (size_t i = 0; i < a.size(); ++i)
            for (float t = 0; t <= 1.f; t += 0.125f) {
                vec2 p = a[i] + (a[(i + 1) % a.size()] - a[i]) * t;
                if (PointInConvex(b, p, 1e-3f)) return true;
            }
        return false;
    };
    // Flood fill over the polygons: -1 means not reached yet, other values number the connected
    // piece.
    std::vector<int> comp(W.size(), -1);
    int comps = 0;
    for (size_t s = 0; s < W.size(); ++s) {
        if (comp[s] >= 0) continue;
        std::queue<size_t> q;
        q.push(s);
        comp[s] = comps;
        while (!q.empty()) {
            size_t n = q.front();
            q.pop();
            for (size_t m = 0; m < W.size(); ++m)
                if (comp[m] < 0 && (touch(W[n], W[m]) || touch(W[m], W[n]))) comp[m] = comps, q.push(m);
        }
        ++comps;
    }
    EXPECT_EQ(comps, 1) << "the walkable area is in one piece";
    // Gives the piece of the first polygon that holds the point, or -1 when none does. Overlapping
    // polygons share a piece, so the order of the search does not matter.
    auto compOf = [&](vec2 p) {
        for (size_t i = 0; i < W.size(); ++i)
            if (PointInConvex(W[i], p)) return comp[i];
        return -1;
    };
    int street = compOf(L().streets.points[0]);
    // Without this stop, a street point outside the walkable area would give -1 and match every
    // building that is also outside.
    ASSERT_GE(street, 0);
    for (const TownPlot& p : L().plots) EXPECT_EQ(compOf(p.navPoint), street) << "building " << p.buildingId;
}

TEST(TownMapLayout, CameraNumbersFitTheMap) {
    const TownMapLayout& l = L();
    EXPECT_LT(l.minOrthoSize, l.startOrthoSize);
    EXPECT_LT(l.startOrthoSize, l.maxOrthoSize);
    // the map is clearly larger than an upright screen at the start size...
    EXPECT_GT(l.max.y - l.min.y, 2 * l.startOrthoSize * 1.5f);
    // The orthographic size is half the view's height, so an upright 9:16 view is 2 * size * 9 /
    // 16 wide; the map must be more than three of those across.
    EXPECT_GT(l.max.x - l.min.x, 2 * l.startOrthoSize * 9.f / 16.f * 3.f);
    // ...and still holds the widest view of an upright and of a 16:9 wide screen
    EXPECT_LE(2 * l.maxOrthoSize, l.max.y - l.min.y);
    EXPECT_LE(2 * l.maxOrthoSize * 9.f / 16.f, l.max.x - l.min.x);
    // The wide screen is held to the start size, not the largest one: at 16:9 the width, not the
    // height, is what runs out first.
    EXPECT_LE(2 * l.startOrthoSize * 16.f / 9.f, l.max.x - l.min.x);
    EXPECT_TRUE(Inside(l.startCamera));
}

TEST(TownMapLayout, PointInConvexEitherWindingAndEdges) {
    std::vector<vec2> ccw = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    std::vector<vec2> cw(ccw.rbegin(), ccw.rend());
    for (auto* poly : {&ccw, &cw}) {
        EXPECT_TRUE(PointInConvex(*poly, {1, 0.5f}));
        EXPECT_TRUE(PointInConvex(*poly, {2, 0.5f}));  // on an edge
        EXPECT_FALSE(PointInConvex(*poly, {2.1f, 0.5f}));
        EXPECT_FALSE(PointInConvex(*poly, {1, -0.01f}));
    }
    // Two corners enclose no area, so even the midpoint of the segment is outside.
    EXPECT_FALSE(PointInConvex({{0, 0}, {1, 1}}, {0.5f, 0.5f}));
}

}  // namespace
}  // namespace tavrin
