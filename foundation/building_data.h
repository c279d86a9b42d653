#pragma once
#include "foundation/building.h"
#include "foundation/new_i_data.h"

namespace tavrin {

// The twelve town buildings: name and the lines they say.
class BuildingData : public Table<BuildingData> {
public:
    static constexpr const char* kResource = "NewData/BuildingData";
    Building GetBuilding(int id) const;
    // The name in the profile's language.
    const std::string& GetLocalName(int id) const { return LanguageText("NameL", id); }
    // The lines in the profile's language (none when that column is empty or missing).
    std::vector<std::string> GetLocalWords(int id) const;
    // In memory; the authoring step writes the file with SetPropertyToFile.
    void SetBuilding(int id, const Building& building);
};

} // namespace tavrin
