/*
 * Wraps one navigation mesh made from the walkable polygons on first use; path queries and direct
 * mesh access both go through the same accessor.
 */
#include "town/town_nav_mesh.h"

#include "platform/core/log.h"
#include "town/town_map_layout.h"

namespace tavrin {

TownNavMesh::TownNavMesh(std::vector<std::vector<engine::Vec2>> walkable) : walkable_(std::move(walkable)) {}

TownNavMesh& TownNavMesh::Town() {
    static TownNavMesh town(TownMapLayout::Get().walkable);
    return town;
}

const engine::NavMesh2D& TownNavMesh::mesh() {
    if (!built_) {
        // Set before the build, so a failed build is logged once and not tried again.
        built_ = true;
        if (!mesh_.Build(walkable_))
            engine::LogLine(engine::LogLevel::Error) << "town: the walkable area gives no navigation mesh ("
                                                     << walkable_.size() << " polygons)";
    }
    return mesh_;
}

bool TownNavMesh::FindPath(engine::Vec2 from, engine::Vec2 to, std::vector<engine::Vec2>& out) {
    return mesh().FindPath(from, to, out);
}

} // namespace tavrin
