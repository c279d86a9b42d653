#pragma once
// A laid road piece: the hero's RoadNode plus what the road generator keeps on
// it (kind, theme, far end). The piece template carries it on its root.
#include "platform/core/math.h"
#include "runner/road_node.h"
#include "track/road_type.h"

namespace tavrin {

class RoadPiece : public RoadNode {
public:
    RoadType roadType = RoadType_None;
    int subjectId = 1;
    int straightId = 0;
    int BigId = 0;
    float roadMaxPosZ = 0;

    // Places the piece after the last laid one and fills the road with items to its end.
    void Init(RoadType type, int subjectID, int sid);
    // Where the road leaves `LastNode` (trapDir unused).
    static engine::Vec3 GetJointPos(const RoadPiece& LastNode, int Trapdir = 0);
};

// Marks a corner of a piece; no behaviour.
class RoadCorner : public engine::Behaviour {
public:
    bool isEnd = false;
};

// The root of a scenery group beside a piece; canFly false marks a cave.
class BuildGroup : public engine::Behaviour {
public:
    RoadPiece* inNode = nullptr;
    bool canFly = true;
};

} // namespace tavrin
