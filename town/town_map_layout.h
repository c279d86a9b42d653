#pragma once
// PROVISIONAL (replaced by the map's own header when it lands)
#include <array>
#include <vector>
#include <glm/glm.hpp>
namespace tavrin {
struct TownPlot {
    int buildingId = 0;
    glm::vec2 center{0};
    glm::vec2 size{0};
    glm::vec2 navPoint{0};
    std::vector<glm::vec2> standOffsets;
    int group = 0;
};
struct TownMapLayout {
    glm::vec2 min{-12, -16}, max{12, 16};
    float minOrthoSize = 2, maxOrthoSize = 6, startOrthoSize = 3.6f;
    glm::vec2 startCamera{0};
    std::array<TownPlot, 12> plots;
    static const TownMapLayout& Get();
};
} // namespace tavrin
