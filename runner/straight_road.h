#pragma once
// A plain road of straight pieces for running before the real track is wired: it
// answers the road hooks (lay the first pieces, one more ahead on each entry,
// drop the oldest 2 s after leaving a piece) while nobody else does.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/time/routine.h"

namespace tavrin {

class RoadNode;

class StraightRoad : public engine::Behaviour {
public:
    static constexpr float PIECE_LENGTH = 64.f;
    static constexpr size_t MAX_PIECES = 4;

    // Installs this road into the road hooks.
    void Install();
    void OnDestroy() override;

    void Init();
    void CreateRandomRoad();
    void DelayRemoveRoad(RoadNode& left);
    void RemoveAllRoads();

    const std::vector<RoadNode*>& pieces() const { return pieces_; }

private:
    RoadNode& TakePiece();
    engine::Routine RemoveLater();
    std::vector<RoadNode*> pieces_;  // laid, oldest first
    std::vector<RoadNode*> free_;
    float nextZ_ = 0;
    bool installed_ = false;
};

// One straight piece: floor tagged "Road", the "Road" trigger, lane marks.
RoadNode& BuildStraightPiece(engine::Transform* parent, float length);

} // namespace tavrin
