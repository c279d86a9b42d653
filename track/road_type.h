#pragma once

namespace tavrin {

// Kinds of road piece; only the straight one and the two theme transitions are laid.
enum RoadType {
    RoadType_None = 0,
    RoadType_Straight = 1,
    RoadType_StraightUD = 2,
    RoadType_TurnLeft = 3,
    RoadType_TurnRight = 4,
    RoadType_Trap = 5,
    RoadType_Disaster1 = 6,
    RoadType_Disaster2 = 7,
    RoadType_Straight1to2 = 8,
    RoadType_Straight2to1 = 9,
};

// Road geometry in world units.
struct RoadConst {
    static constexpr float StraightRoadLength = 64;
    static constexpr float StraightTransRoadLength = 32;
    static constexpr float StraightUDRoadLength = 16;
    static constexpr float RoadWidth = 10;
    static constexpr float TurnRoadRect = 30;
    static constexpr float TurnRoadRadiusMiddle = 25;
    static constexpr float TrapRoadWidht = 50;
    static constexpr float TrapRoadHeight = 34;
    static constexpr float TrapRoadRadius = 23;
    static constexpr float TrapStraightLength = 8;
};

} // namespace tavrin
