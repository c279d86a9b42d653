/*
 * Converts between building table rows and Building records, using the building id directly as the
 * row number. Lists of lines are stored in one cell, joined by semicolons.
 */
#include "foundation/building_data.h"

#include "foundation/convert_tool.h"

namespace tavrin {

Building BuildingData::GetBuilding(int id) const {
    Building b;
    b.id = id;
    b.name = Text("Name", id);
    const std::string& words = Text("Words", id);
    // An empty cell yields no list at all, so it must be tested before the dereference.
    if (!words.empty()) b.words = *ConvertTool::StringToAnyTypeList<std::string>(words, ';');
    return b;
}

std::vector<std::string> BuildingData::GetLocalWords(int id) const {
    const std::string& words = LanguageText("WordsL", id);
    if (words.empty()) return {};
    return *ConvertTool::StringToAnyTypeList<std::string>(words, ';');
}

void BuildingData::SetBuilding(int id, const Building& building) {
    SetProperty("Id", id, std::to_string(id));
    SetProperty("Name", id, building.name);
    // A semicolon inside a line would split it in two when read back.
    SetProperty("Words", id, ConvertTool::AnyTypeListToString(building.words, ";"));
}

} // namespace tavrin
