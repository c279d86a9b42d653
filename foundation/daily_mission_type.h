#pragma once
namespace tavrin {
// What a daily mission counts; 1..8 index the profile's daily counters.
enum class DailyMissionType {
    Mission_None = 0,
    Mission_BroleNums = 1,
    Mission_FlyNums = 2,
    Mission_MagnetNums = 3,
    Mission_DoubleCoinNums = 4,
    Mission_CoinNums = 5,
    Mission_RunTime = 6,
    Mission_JumpNums = 7,
    Mission_RollNums = 8,
};
} // namespace tavrin
