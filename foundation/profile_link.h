#pragma once
// What the tables need to know about the player: the interface language (language
// columns) and the chosen hero's upgrades (power-up durations). The profile sits
// above the foundation, so it plugs itself in here when its library is linked;
// until then the language is 1 and no hero is owned.
#include <functional>
#include <optional>

#include "platform/core/math.h"

namespace tavrin {

struct ProfileLink {
    std::function<int()> language;
    std::function<int()> chosenCharacter;
    // The upgrade counts of an owned character, or nothing when it is not owned.
    std::function<std::optional<engine::Vec4>(int characterId)> ownedUpgrades;

    static ProfileLink& Get();
    static int Language();
    static int ChosenCharacter();
    static std::optional<engine::Vec4> OwnedUpgrades(int characterId);
};

} // namespace tavrin
