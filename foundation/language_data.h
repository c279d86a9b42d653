#pragma once
#include "foundation/new_i_data.h"

namespace tavrin {

// Interface texts by number, one column per language (L1..L5).
class LanguageData : public Table<LanguageData> {
public:
    static constexpr const char* kResource = "NewData/LanguageData";
    // The text in the profile's language (columns L2..L5 for 2..5, else L1).
    const std::string& GetLanguageById(int id) const { return LanguageText("L", id); }
};

} // namespace tavrin
