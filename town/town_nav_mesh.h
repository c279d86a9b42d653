#pragma once
// The town's walkable area (streets, pavements, squares) as a navigation mesh for the
// town hero. Built on the first path asked for, not with the town: the build takes
// milliseconds the launch does not need to spend.
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/nav/nav_mesh_2d.h"

namespace tavrin {

class TownNavMesh {
public:
    explicit TownNavMesh(std::vector<std::vector<engine::Vec2>> walkable);
    // over the map's walkable polygons (TownMapLayout), one per process
    static TownNavMesh& Town();

    // The waypoints from `from` to `to` (see engine::NavMesh2D::FindPath); false when none.
    bool FindPath(engine::Vec2 from, engine::Vec2 to, std::vector<engine::Vec2>& out);
    // The mesh, built now if it was not yet.
    const engine::NavMesh2D& mesh();
    bool built() const { return built_; }

private:
    std::vector<std::vector<engine::Vec2>> walkable_;
    engine::NavMesh2D mesh_;
    bool built_ = false;
};

} // namespace tavrin
