#include "runner/road_node.h"

#include "runner/player_controller.h"

namespace tavrin {

RoadNode::~RoadNode() {
    // the hero must not keep a piece that is gone
    if (auto* pc = PlayerController::Instance)
        if (pc->inRoadNode == this) pc->inRoadNode = nullptr;
}

} // namespace tavrin
