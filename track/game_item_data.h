/*
 * Gives typed reads of the road item table by item id, through the column lookups of the Table
 * base. Several column names differ from their methods, so search the data by the string.
 */
#pragma once
#include <string>

#include "track/text_pieces.h"
#include "foundation/new_i_data.h"

namespace tavrin {

// Road items; the row id is the item id.
class GameItemData : public Table<GameItemData> {
public:
    static constexpr const char* kResource = "NewData/GameItemData";
    int GetAppearScene(int id) const { return Int("AppearScene", id); }
    const std::string& GetItemPrefabName(int id) const { return Text("UnitName", id); }
    const std::string& GetUnitExName(int id) const { return Text("UnitEx", id); }
    float GetItemLength(int id) const { return Float("Length", id); }
    float GetPivot(int id) const { return Float("Pivot", id); }
    int GetItemType(int id) const { return Int("Type", id); }
    int GetDifficulty(int id) const { return Int("DifficultLock", id); }
    int GetRoadNum(int id) const { return Int("RoadNum", id); }
    int GetSpecialNature(int id) const { return Int("SpecialNature", id); }
    // The rotation is one text cell with its parts split by ';'. It is parsed on each call, so
    // keep the result when it is needed often.
    engine::Vec3 GetLocalRotation(int id) const { return pieces::Vector3(Text("Rotation", id), ';'); }
};

} // namespace tavrin
