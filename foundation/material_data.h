#pragma once
#include "foundation/new_i_data.h"

namespace tavrin {

class MaterialData : public Table<MaterialData> {
public:
    static constexpr const char* kResource = "NewData/MaterialData";
    const std::string& GetMaterialName(int Id) const { return Text("MaterialName", Id); }
    int GetMaterialID(int Id) const { return Int("MaterialID", Id); }
    // The last row with that material id, or 1 when none has it.
    int GetDataIdByMaterialID(int mid) const {
        int found = 1;
        for (int id = 1; id <= DataRow; ++id)
            if (GetMaterialID(id) == mid) found = id;
        return found;
    }
};

} // namespace tavrin
