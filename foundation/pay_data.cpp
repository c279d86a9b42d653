/*
 * Turns pay table rows into commodities and maps characters to pay items and prices through fixed
 * lists. The lists are indexed from zero, so each lookup first subtracts its lowest id, and At
 * throws IndexError outside the range.
 */
#include "foundation/pay_data.h"

#include <array>
#include <charconv>

#include "foundation/convert_tool.h"
#include "foundation/errors.h"

namespace tavrin {

namespace {
// Inverse of the next list for characters that are sold, so change both together: 1004 is at index
// 3 and gives 12, and pay item 12 at index 11 gives 1004.
constexpr std::array<int, 13> kCharacterPayId = {0, 0, 0, 12, 0, 13, 14, 15, 16, 17, 18, 19, 20};
constexpr std::array<int, 20> kCharacterIdByPayId = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                     1004, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013};
constexpr std::array<float, 9> kCharacterPrice = {0, 0, 2.99f, 2.99f, 2.99f, 2.99f, 2.99f, 20000, 20000};

template <class A> auto At(const A& list, int index, const char* what) {
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw IndexError(std::string(what) + " out of range: index " + std::to_string(index));
    return list[static_cast<size_t>(index)];
}
} // namespace

Commodity PayData::GetCommodityData(int id) const {
    Commodity c;
    // Packs hold several "kind;amount" entries joined by '#'; the commodity is the first.
    const std::string& all = GetContent(id);
    // Without a '#' the whole text is used. "1;500#2;10" gives type Coin and amount 500.
    auto content = ConvertTool::StringToAnyTypeList<int>(std::string_view(all).substr(0, all.find('#')), ';');
    if (!content || content->size() < 2) throw IndexError("pay item " + std::to_string(id) + ": content needs kind;amount");
    c.type = static_cast<MoneyType>((*content)[0]);
    c.getNum = (*content)[1];
    c.RMBNum = GetPrice(id);
    c.name = GetPayName(id);
    return c;
}

int PayData::GetCharacterPayId(int cid) { return At(kCharacterPayId, cid - 1001, "character pay id"); }
int PayData::GetCharacterIdByPayId(int pid) { return At(kCharacterIdByPayId, pid - 1, "pay item character"); }
float PayData::GetCharacterPrice(int cid) { return At(kCharacterPrice, cid - 1, "character price"); }
// Tells whether GetCharacterPrice would accept the row; the price there may still be 0.
bool PayData::HasCharacterPrice(int cid) { return cid >= 1 && cid <= static_cast<int>(kCharacterPrice.size()); }

std::string PayData::EuroPrice(float price) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, price);
    return "\xe2\x82\xac" + std::string(buf, ec == std::errc() ? p : buf);
}

} // namespace tavrin
