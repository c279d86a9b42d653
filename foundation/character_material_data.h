#pragma once
#include "foundation/new_i_data.h"

namespace tavrin {

// Material and object names of a character's looks.
class CharacterMaterialData : public Table<CharacterMaterialData> {
public:
    static constexpr const char* kResource = "NewData/CharacterMaterialData";
    int GetMaterialId(int Id) const { return Int("Mid", Id); }
    const std::string& GetTavrinRoleName(int Id) const { return Text("Name", Id); }
};

} // namespace tavrin
