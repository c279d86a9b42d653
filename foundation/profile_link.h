#pragma once
// What the tables need to know about the player: the interface language (language
// columns) and the chosen hero's upgrades (power-up durations). The profile sits
// above the foundation, so it plugs itself in here when its library is linked;
// until then the language is 1 and no hero is owned. A process table (the pattern:
// runner/run_links.h): no scene installs it, and resetting the scenes' links keeps it.
#include <optional>

#include "platform/core/link.h"
#include "platform/core/math.h"

namespace tavrin {

struct ProfileLink : engine::LinkTable {
    ProfileLink() : LinkTable("ProfileLink", Scope::Process) {}
    // profile: NewPlayerData.GetLanguage, GetChosenCharacter
    engine::Link<int()> language{this, "language"};
    engine::Link<int()> chosenCharacter{this, "chosenCharacter"};
    // profile: the upgrade counts of an owned character, or nothing when it is not owned
    engine::Link<std::optional<engine::Vec4>(int characterId)> ownedUpgrades{this, "ownedUpgrades"};

    static ProfileLink& Get();
    static int Language();
    static int ChosenCharacter();
    static std::optional<engine::Vec4> OwnedUpgrades(int characterId);
};

} // namespace tavrin
