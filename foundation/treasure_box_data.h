/*
 * Serves treasure box settings from a table resource, either as a TB built on each call or as the
 * Path text alone.
 */
#pragma once
#include "foundation/new_i_data.h"
#include "foundation/tb.h"
#include "foundation/tb_type.h"

namespace tavrin {

// Treasure boxes; row = the TBType value.
class TreasureBoxData : public Table<TreasureBoxData> {
public:
    static constexpr const char* kResource = "NewData/TreasureBoxData";
    TB GetTB(TBType type) const;
    const std::string& GetPath(TBType type) const { return Text("Path", static_cast<int>(type)); }
};

} // namespace tavrin
