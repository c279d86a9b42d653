#pragma once
// PROVISIONAL (replaced by the map's own header when it lands)
#include <array>
#include "platform/core/math.h"
namespace tavrin {
struct TownPlot {
    int id = 0;
    engine::Vec2 center{0, 0};
    engine::Vec2 navPoint{0, 0};
    int group = 0;
};
struct TownMapLayout {
    engine::Vec2 boundsMin{-12, -16}, boundsMax{12, 16};
    float minOrthoSize = 2, maxOrthoSize = 8;
    engine::Vec3 startCamera{0, 0, -10};
    std::array<TownPlot, 12> plots{};
    static const TownMapLayout& Get();
};
} // namespace tavrin
