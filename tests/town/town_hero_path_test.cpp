// Paths of the town hero on the real town map: from every building's navigation point
// to every other a path is found, and all of it stays on the streets, pavements and
// squares; the hero's stand points lie on the mesh, so a walk ends exactly on them.
#include <gtest/gtest.h>

#include "town/town_map_layout.h"
#include "town/town_nav_mesh.h"

namespace tavrin::testing {
namespace {

using engine::Vec2;

TEST(TownHeroPath, EveryBuildingReachesEveryOtherAlongTheStreets) {
    const auto& layout = TownMapLayout::Get();
    auto& nav = TownNavMesh::Town();
    ASSERT_FALSE(nav.mesh().empty());
    std::vector<Vec2> path;
    int legs = 0;
    for (const TownPlot& from : layout.plots)
        for (const TownPlot& to : layout.plots) {
            if (from.buildingId == to.buildingId) continue;
            SCOPED_TRACE(::testing::Message() << "building " << from.buildingId << " to " << to.buildingId);
            ASSERT_TRUE(nav.FindPath(from.navPoint, to.navPoint, path));
            ASSERT_GE(path.size(), 2u);
            EXPECT_LT(glm::length(path.front() - from.navPoint), 1e-3f);
            EXPECT_LT(glm::length(path.back() - to.navPoint), 1e-3f);
            for (size_t i = 0; i < path.size(); ++i) {
                EXPECT_TRUE(layout.IsWalkable(path[i])) << "waypoint " << i << " (" << path[i].x << ", " << path[i].y << ")";
                if (i == 0) continue;
                // and the straight legs between them (no cutting across a plot)
                float len = glm::length(path[i] - path[i - 1]);
                for (float d = 0; d < len; d += 0.02f) {
                    Vec2 q = path[i - 1] + (path[i] - path[i - 1]) * (d / len);
                    ASSERT_TRUE(layout.IsWalkable(q)) << "leg " << i << " at (" << q.x << ", " << q.y << ")";
                }
                ++legs;
            }
        }
    EXPECT_GT(legs, 132) << "some paths turn corners";
}

TEST(TownHeroPath, StandPointsAreOnTheMeshAndPlotsAreNot) {
    const auto& layout = TownMapLayout::Get();
    const auto& mesh = TownNavMesh::Town().mesh();
    for (const TownPlot& plot : layout.plots) {
        for (Vec2 offset : plot.standOffsets) {
            Vec2 stand = plot.center + offset, q;
            ASSERT_TRUE(mesh.Nearest(stand, q));
            EXPECT_LT(glm::length(q - stand), 1e-3f) << "building " << plot.buildingId << " stand point off the mesh";
        }
        // the middle of a plot is built on: the nearest walkable point is on its pavement
        Vec2 q;
        ASSERT_TRUE(mesh.Nearest(plot.center, q));
        EXPECT_GT(glm::length(q - plot.center), 0.3f) << "building " << plot.buildingId;
        EXPECT_TRUE(layout.IsWalkable(q));
    }
}

}  // namespace
}  // namespace tavrin::testing
