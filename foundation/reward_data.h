#pragma once
#include "foundation/new_i_data.h"

namespace tavrin {

// Reward lines; the rows sharing a RewardId make one reward.
class RewardData : public Table<RewardData> {
public:
    static constexpr const char* kResource = "NewData/RewardData";
    int GetRewardId(int Id) const { return Int("RewardId", Id); }
    int GetProp(int Id) const { return Int("Prop", Id); }
    int GetOdds(int Id) const { return Int("Odds", Id); }
    int GetNum(int Id) const { return Int("Num", Id); }
    int GetNumFloat(int Id) const { return Int("NumFloat", Id); }
};

} // namespace tavrin
