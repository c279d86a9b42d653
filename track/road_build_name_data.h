#pragma once
#include <string>

#include "foundation/new_i_data.h"

namespace tavrin {

// Road piece and scenery group template names per theme.
class RoadBuildNameData : public Table<RoadBuildNameData> {
public:
    static constexpr const char* kResource = "NewData/RoadBuildNameData";
    int GetSubjectId(int id) const { return Int("SubjectId", id); }
    const std::string& GetRoadNameList(int id) const { return Text("RoadNameList", id); }
    const std::string& GetBuildNameList(int id) const { return Text("BuildNameList", id); }

    // Template of a piece kind in a theme; the transitions have fixed names. Empty when none.
    std::string GetRoadPrefabName(int subjectId, int roadType) const;
    // Scenery template of a piece kind; an entry with "|" alternatives may give one of
    // them (see the rule in the .cpp), else the first.
    std::string GetBuildPrefabName(int subjectId, int roadType) const;
};

} // namespace tavrin
