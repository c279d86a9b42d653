#pragma once
#include "foundation/new_i_data.h"
#include "platform/core/math.h"

namespace tavrin {

// The four authored world bends; every 150 m the next one is eased in.
class TrackMoveData : public Table<TrackMoveData> {
public:
    static constexpr const char* kResource = "NewData/TrackMoveData";
    int GetNearX(int id) const { return Int("NearX", id); }
    int GetNearY(int id) const { return Int("NearY", id); }
    int GetFarX(int id) const { return Int("FarX", id); }
    int GetFarY(int id) const { return Int("FarY", id); }
    engine::Vec4 GetNearVec(int id) const {
        return {static_cast<float>(GetNearX(id)), static_cast<float>(GetNearY(id)), 0, 0};
    }
    engine::Vec4 GetFarVec(int id) const {
        return {static_cast<float>(GetFarX(id)), static_cast<float>(GetFarY(id)), 0, 0};
    }
    // Index of the next row minus one, cycling 0..3; lives as long as the table.
    int ranId = 0;
    // Starts the change to the next bend unless one is under way.
    void ResetCurverControl();
};

} // namespace tavrin
