#pragma once
// Rows of GameItemData and unit kinds of CustomsGroupData that the track code treats
// specially. The numbers are the tables' own (tools/check_track_tables.py checks that
// each exists with the kind the code expects); the names say what the row is.
namespace tavrin::item_id {

inline constexpr int kFallback = 1;  // given when no row fits
// the vehicles: on the ground, turned round when their unit is special
inline constexpr int kWagon = 19, kTruck = 40;
// coin groups whose coins the spawner lays out
inline constexpr int kCoinRow = 41, kCoinArc = 42, kCoinSlideLeft = 43, kCoinSlideRight = 44;
inline constexpr int kCoinTriple = 58, kCoinDiamond = 59;
// the power-ups, in the order the weighted pick counts from
inline constexpr int kMagnetProp = 45, kDoubleCoinProp = 46, kAirplaneProp = 47, kBroleProp = 48,
                     kDoubleScoreProp = 49;
// the rewards: a big treasure box, a heap of coins
inline constexpr int kBigBox = 51, kCoinHeap = 60;
// spikes, cactus, thorns and vine: they rise from below the road
inline constexpr int kFirstSunken = 54, kLastSunken = 57;

// UnitType values of CustomsGroupData
inline constexpr int kUnitPowerUp = 15, kUnitReward = 23;

} // namespace tavrin::item_id
