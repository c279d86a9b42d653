#pragma once
// A navigation mesh over a flat 2D area (the x/y plane) and its path queries, built
// with Recast from convex walkable polygons and searched with Detour. Recast works
// on a voxel grid, so the mesh keeps a small inset from the polygons' edges: it lies
// inside the walkable area, and every path it gives does too.
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class NavMesh2D {
public:
    struct Settings {
        float cellSize = 0.03f;  // world units of one voxel
        int insetCells = 2;       // how far the mesh stays inside the polygons' edges
        float maxEdgeError = 0.9f;  // voxels a simplified edge may stray from the voxel outline
    };
    // What a build made, for tests and benchmarks.
    struct Stats {
        int polygons = 0, vertices = 0;
        int gridWidth = 0, gridHeight = 0;
    };

    NavMesh2D();
    ~NavMesh2D();
    NavMesh2D(const NavMesh2D&) = delete;
    NavMesh2D& operator=(const NavMesh2D&) = delete;

    // Builds from convex polygons of either winding (touching or overlapping ones join).
    // False, and an empty mesh, when nothing walkable comes out.
    bool Build(const std::vector<std::vector<Vec2>>& polygons, const Settings& settings);
    bool Build(const std::vector<std::vector<Vec2>>& polygons) { return Build(polygons, Settings{}); }
    bool empty() const;
    const Stats& stats() const { return stats_; }

    // The closest point of the mesh to `p` (p itself when it is on the mesh); false on an empty mesh.
    bool Nearest(Vec2 p, Vec2& out) const;

    // The waypoints from `from` to `to` along the mesh, the first being `from` and the
    // last `to`, each projected onto the nearest polygon when it lies off the mesh.
    // False, and `out` empty, when no complete path joins them. Reuses `out`'s storage.
    bool FindPath(Vec2 from, Vec2 to, std::vector<Vec2>& out) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Stats stats_;
};

} // namespace engine
