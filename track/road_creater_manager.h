#pragma once
// Keeps the short chain of road pieces ahead of the hero: lays one at the far
// end per piece entered, drops the oldest 2 s after a piece is left, puts a
// scenery group beside each ordinary piece and every eighth piece may be a
// transition that flips the theme.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/time/routine.h"
#include "track/road_piece.h"

namespace engine {
class Pool;
}

namespace tavrin {

class RoadCreaterManager : public engine::Behaviour {
public:
    static inline RoadCreaterManager* Instance = nullptr;

    std::vector<engine::Transform*> RoadList;
    engine::Pool* RoadPool = nullptr;
    engine::Transform* RoadParent = nullptr;
    engine::Transform* RoadTran = nullptr;
    int RoadNums = 0;
    int StrightRoadID = 0;
    std::vector<engine::Transform*> BuildGroupList;
    engine::Pool* BuildGroupPool = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void Init();
    void CreateRandomRoad();
    void RemoveRoad() { DelayRemoveRoad(); }
    void DelayRemoveRoad();
    void RemoveAllRoads();
    void CreateBuild(RoadPiece& rNode);
    void RemoveBuildsInNode(RoadPiece& rd);
    bool HasCaveBuilding() const;

    RoadPiece* LastPiece() const;
    static RoadPiece* PieceOf(engine::Transform* t);

private:
    engine::Routine DelayRemoveRoutine();
};

} // namespace tavrin
