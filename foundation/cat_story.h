/*
 * Reads the CatStory table by row number: the row's id and its text.
 */
#pragma once
#include "foundation/new_i_data.h"

namespace tavrin {

class CatStory : public Table<CatStory> {
public:
    static constexpr const char* kResource = "NewData/CatStory";
    int CatId(int Id) const { return Int("Id", Id); }
    const std::string& CatWord(int Id) const { return Text("Word", Id); }
};

} // namespace tavrin
