/*
 * Gives typed reads over two data tables, so callers use methods instead of column names. Each
 * getter passes a fixed column name and the caller's row id to the Table base and keeps nothing
 * itself. The strings must match the column names in the data, and Int or Float must suit what the
 * column holds.
 */
#pragma once
#include "foundation/new_i_data.h"

namespace tavrin {

// Item groups, one row per unit; the row id is the unit id.
class CustomsGroupData : public Table<CustomsGroupData> {
public:
    static constexpr const char* kResource = "NewData/CustomsGroupData";
    int GetPartId(int id) const { return Int("PartId", id); }
    int GetPartHard(int id) const { return Int("PartHard", id); }
    int GetUnitId(int id) const { return Int("UnitId", id); }
    int GetUnitType(int id) const { return Int("UnitType", id); }
    int GetUnitWay(int id) const { return Int("UnitWay", id); }
    float GetSpaceLeast(int id) const { return Float("SpaceLeast", id); }
    float GetSpaceMost(int id) const { return Float("SpaceMost", id); }
    int GetLevitate(int id) const { return Int("Levitate", id); }
    float GetUnitSpecial(int id) const { return Float("UnitSpecial", id); }
    // The column is called ItemId here, unlike the method, so renaming one does not rename the
    // other.
    int GetFixedItemId(int id) const { return Int("ItemId", id); }
};

// Fixed items by theme.
class GameItemSubjectData : public Table<GameItemSubjectData> {
public:
    static constexpr const char* kResource = "NewData/GameItemSubjectData";
    int GetSubject1Id(int id) const { return Int("Subject1", id); }
    int GetSubject2Id(int id) const { return Int("Subject2", id); }
};

} // namespace tavrin
