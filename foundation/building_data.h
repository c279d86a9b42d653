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
    // In memory; the authoring step writes the file with SetPropertyToFile.
    void SetBuilding(int id, const Building& building);
};

} // namespace tavrin
