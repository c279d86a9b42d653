/*
 * Builds a TB by value from one table row, reading each column by name with the type the field
 * needs.
 */
#include "foundation/treasure_box_data.h"

#include "foundation/convert_tool.h"
#include "foundation/errors.h"

namespace tavrin {

TB TreasureBoxData::GetTB(TBType type) const {
    const int r = static_cast<int>(type);
    TB tb;
    tb.gemNum = Int("GetGemNum", r);
    tb.time = Int("NeedTime", r);
    tb.matNum = Int("GetMatNum", r);
    auto coins = ConvertTool::StringToAnyTypeList<int>(Text("GetCoinNum", r), ';');
    // Text such as 10;50 gives min 10 and max 50; a single number throws, further numbers are
    // ignored.
    if (!coins || coins->size() < 2)
        throw IndexError("treasure box " + std::to_string(r) + ": GetCoinNum needs min;max");
    tb.coinNumMin = (*coins)[0];
    tb.coinNumMax = (*coins)[1];
    tb.path = Text("Path", r);
    tb.name = LanguageText("TBNameL", r);
    tb.getPropChance = Float("PropChance", r);
    tb.OpenCoin = Int("OpenCoin", r);
    return tb;
}

} // namespace tavrin
