#pragma once
#include "foundation/commodity.h"
#include "foundation/new_i_data.h"

namespace tavrin {

// Pay items (money packs, gift packs, characters), plus the fixed character price lists.
class PayData : public Table<PayData> {
public:
    static constexpr const char* kResource = "NewData/PayData";
    const std::string& GetPayName(int id) const { return Text("NameAnd", id); }
    float GetPrice(int id) const { return Float("PriceAnd", id); }
    // "kind;amount", or several of them joined by '#' for a pack
    const std::string& GetContent(int id) const { return Text("ContentAnd", id); }
    Commodity GetCommodityData(int id) const;
    // "€" and a price in its shortest decimal form ("€0.99", "€20"), as every price is shown
    static std::string EuroPrice(float price);

    // The pay item selling character cid (1001..1013); 0 = not sold for money.
    static int GetCharacterPayId(int cid);
    // The character a pay item (1..20) sells; 0 = none.
    static int GetCharacterIdByPayId(int pid);
    // The money price of character-table row cid (1..9); 20000 = not sold for money.
    static float GetCharacterPrice(int cid);
    static bool HasCharacterPrice(int cid);
};

} // namespace tavrin
