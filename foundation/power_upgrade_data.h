#pragma once
#include "foundation/new_i_data.h"

namespace tavrin {

// Power-up durations: rows 1..4 shield, double coin, magnet, aeroplane.
class PowerUpgradeData : public Table<PowerUpgradeData> {
public:
    static constexpr const char* kResource = "NewData/PowerUpgradeData";
    float GetOriginalTime(int id) const { return Float("OriginalTime", id); }
    float GetTimeUpgrade(int id) const { return Float("UpgradeTime", id); }
    // Seconds the power-up `index` (0..3) lasts for the chosen character.
    float GetTime(int index) const;
    float GetBroleTime() const { return GetTime(0); }
    float GetDoubleCoinTime() const { return GetTime(1); }
    float GetMagTime() const { return GetTime(2); }
    float GetPlaneTime() const { return GetTime(3); }
};

} // namespace tavrin
