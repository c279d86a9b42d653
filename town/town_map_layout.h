#pragma once
// The town map as data: bounds and camera numbers, the twelve plots, the street
// graph the cars drive on and the walkable area of the town hero. World units,
// map in the x/y plane (+y up the screen). The town is drawn in isometric view:
// streets run along the two diagonal axes u (up-right) and v (up-left), see IsoToWorld.
#include <array>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace tavrin {

struct TownPlot {
    int buildingId = 0;
    glm::vec2 center{0};      // centre of the footprint diamond
    glm::vec2 size{0};        // bounding box of the footprint diamond
    glm::vec2 navPoint{0};    // on the pavement in front of the plot
    std::vector<glm::vec2> standOffsets;  // stand points on the pavement, offsets from `center`
    int group = 0;            // construction group 1..4 = buildings 1-3, 4-6, 7-9, 10-12
    std::array<glm::vec2, 4> footprint{};  // bottom, right, top, left corners of the diamond
};

// Street centre lines; edges are two-way.
struct TownStreetGraph {
    std::vector<glm::vec2> points;
    std::vector<std::pair<int, int>> edges;
    std::vector<int> endPoints;  // points on the map's edge where new cars enter
};

struct TownMapLayout {
    glm::vec2 min{0}, max{0};  // map bounds
    float minOrthoSize = 2, maxOrthoSize = 6, startOrthoSize = 3.6f;
    glm::vec2 startCamera{0};
    std::array<TownPlot, 12> plots;
    TownStreetGraph streets;
    // convex polygons (counter-clockwise) of streets, pavements and squares
    std::vector<std::vector<glm::vec2>> walkable;

    // the park corner of each block (no building): lawns, a pond, the fountain square
    std::array<std::array<glm::vec2, 4>, 4> parks{};

    static const TownMapLayout& Get();

    // inside one of the walkable polygons (edges included)
    bool IsWalkable(glm::vec2 p) const;
};

// Isometric grid: one step of u moves (kIsoScale, kIsoScale / 2), one step of v (-kIsoScale, kIsoScale / 2).
inline constexpr float kIsoScale = 0.6f;
inline glm::vec2 IsoToWorld(float u, float v) { return {(u - v) * kIsoScale, (u + v) * kIsoScale * 0.5f}; }
inline glm::vec2 WorldToIso(glm::vec2 w) {
    return {(w.x / kIsoScale + 2 * w.y / kIsoScale) * 0.5f, (2 * w.y / kIsoScale - w.x / kIsoScale) * 0.5f};
}

// Street lines of the grid (u = value or v = value) and their widths, in grid steps.
namespace town_grid {
inline constexpr float kLines[3] = {-5.f, 0.f, 5.f};
inline constexpr float kStreetHalf = 0.45f;  // roadway
inline constexpr float kWalkHalf = 0.78f;    // roadway and pavement
inline constexpr float kTownHalf = 5.f + kWalkHalf;
}  // namespace town_grid

// Convex polygon test, either winding, edges included.
bool PointInConvex(const std::vector<glm::vec2>& poly, glm::vec2 p, float eps = 1e-4f);

}  // namespace tavrin
