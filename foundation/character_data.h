#pragma once
#include "foundation/character.h"
#include "foundation/new_i_data.h"

namespace tavrin {

// The playable characters; row = character id - 1000.
class CharacterData : public Table<CharacterData> {
public:
    static constexpr const char* kResource = "NewData/CharacterData";
    // The table record of a character id such as 1004 (upgrade counts zero).
    Character GetCharacter(int characterId) const;
    // the starting level of one power (0 shield, 1 double coins, 2 plane, 3 magnet), read straight from the table
    int GetOriginalPower(int characterId, int index) const;
    const std::string& GetFbxList(int id) const { return Text("ShowFbx", id); }
    int GetCharacterId(int id) const { return Int("CharacterId", id); }
    int GetResurrectionNum(int cid) const { return Int("Resurrection", cid - 1000); }
};

} // namespace tavrin
