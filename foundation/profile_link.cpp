/*
 * Answers questions about the player through links that may not be set, falling back to language
 * 1, character 0 and no upgrades.
 */
#include "foundation/profile_link.h"

namespace tavrin {

ProfileLink& ProfileLink::Get() {
    static ProfileLink link;
    return link;
}

int ProfileLink::Language() {
    auto& l = Get();
    return l.language ? l.language() : 1;
}

int ProfileLink::ChosenCharacter() {
    auto& l = Get();
    return l.chosenCharacter ? l.chosenCharacter() : 0;
}

std::optional<engine::Vec4> ProfileLink::OwnedUpgrades(int characterId) {
    auto& l = Get();
    if (!l.ownedUpgrades) return std::nullopt;
    return l.ownedUpgrades(characterId);
}

} // namespace tavrin
