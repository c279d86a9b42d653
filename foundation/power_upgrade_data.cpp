#include "foundation/power_upgrade_data.h"

#include "foundation/character_data.h"
#include "foundation/errors.h"
#include "foundation/profile_link.h"

namespace tavrin {

float PowerUpgradeData::GetTime(int index) const {
    if (index < 0 || index > 3) throw IndexError("power-up index out of range: " + std::to_string(index));
    const int chosen = ProfileLink::ChosenCharacter();
    float u = 0;
    if (auto owned = ProfileLink::OwnedUpgrades(chosen)) u = (*owned)[index];
    // Slots 2 and 3 of the table record are plane then magnet while the upgrade
    // counts are magnet then plane; every reader indexes both the same way.
    const float o = static_cast<float>(CharacterData::Instance().GetOriginalPower(chosen, index));
    return GetOriginalTime(index + 1) + (u + o) * GetTimeUpgrade(index + 1);
}

} // namespace tavrin
