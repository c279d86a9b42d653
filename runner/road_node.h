#pragma once
// A road piece as the hero sees it: where it is and which way it runs. The track's
// pieces carry this component (or one derived from it) on the piece's root, with
// the "Road" trigger as a child or grandchild.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace tavrin {

class RoadNode : public engine::Behaviour {
public:
    // unit direction the piece runs in
    engine::Vec3 RoadNodeDirection{0, 0, 1};
    ~RoadNode() override;
};

} // namespace tavrin
