/*
 * Typed reads of the daily mission table, one column per method, with the row number passed
 * straight through. The explanation texts go through the language lookup, the other columns are
 * plain integers.
 */
#pragma once
#include "foundation/new_i_data.h"

namespace tavrin {

class DailyMissionData : public Table<DailyMissionData> {
public:
    static constexpr const char* kResource = "NewData/DailyMissionData";
    // Reads the "Type" column, while GetDailyMissionType reads "MissionType"; the two are easily
    // swapped.
    int GetMissionType(int Id) const { return Int("Type", Id); }
    int GetDailyMissionType(int Id) const { return Int("MissionType", Id); }
    int GetMissonNeedNum(int Id) const { return Int("Nums", Id); }
    int GetMissionStar(int Id) const { return Int("Star", Id); }
    int GetPictureId(int Id) const { return Int("PictureId", Id); }
    const std::string& GetExplain(int Id) const { return LanguageText("ExplainL", Id); }
    const std::string& GetExplain2(int Id) const { return LanguageText("Explain2L", Id); }
    int GetTaskProp(int Id) const { return Int("TaskProp", Id); }
    int GetRewardId(int Id) const { return Int("RewardId", Id); }
};

} // namespace tavrin
