/*
 * Turns pay item ids into what a gift pack holds, is called and grants. Discounted ids 21..23 are
 * folded onto 9..11 by subtracting 12, so one content and one name serve both prices. Grant reads
 * the entries through Content and the character through PackCharacter, adds the currencies to the
 * profile and saves last; Candidates reads the same profile to see which packs remain.
 */
#include "rewards/gift_packs.h"

#include <charconv>

#include "foundation/character_data.h"
#include "foundation/language_data.h"
#include "foundation/language_ids.h"
#include "foundation/pay_data.h"
#include "platform/core/log.h"
#include "platform/services/service_panel.h"
#include "platform/time/time.h"
#include "profile/new_player_data.h"
#include "rewards/reward_links.h"
#include "runner/run_trace.h"

namespace tavrin {

using engine::LogLevel;
using engine::LogLine;

namespace {

// The whole string must be one number: 12 passes, while 12a, an empty string or a value too big
// for int fail. After a failure v may still have been written, so it must not be used.
bool ParseInt(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

} // namespace

std::vector<PayContentEntry> GiftPacks::Content(int payId) {
    std::vector<PayContentEntry> out;
    const std::string& all = PayData::Instance().GetContent(payId);
    if (all.empty()) return out;
    size_t b = 0;
    // The test is <= so that a '#' at the very end yields one more, empty entry, which is logged
    // and left out.
    while (b <= all.size()) {
        size_t e = all.find('#', b);
        if (e == std::string::npos) e = all.size();
        const std::string entry = all.substr(b, e - b);
        const size_t semi = entry.find(';');
        PayContentEntry c;
        if (semi == std::string::npos || !ParseInt(entry.substr(0, semi), c.kind) ||
            !ParseInt(entry.substr(semi + 1), c.amount) || c.amount < 0)
            LogLine(LogLevel::Warning) << "pay item " << payId << ": content entry '" << entry << "' is not kind;amount";
        else
            out.push_back(c);
        b = e + 1;
    }
    return out;
}

int GiftPacks::PackCharacter(int payId) {
    if (payId > 20) payId -= 12;
    switch (payId) {
    case 9: return kNoviceCharacter;
    case 10: return kMofashiCharacter;
    case 11: return kDegulaCharacter;
    default: return 0;
    }
}

bool GiftPacks::Grant(int payId) {
    const int base = payId > 20 && payId <= 23 ? payId - 12 : payId;
    if (base < 7 || base > 11) {
        LogLine(LogLevel::Warning) << "gift pack: pay item " << payId << " is no gift pack";
        return false;
    }
    auto& p = NewPlayerData::Instance();
    // The content comes from the base id while the trace names the id that was passed in: 22
    // grants the entries of 10.
    for (const auto& e : Content(base)) {
        if (e.kind == 1 || e.kind == 4) {
            p.AddCoin(e.amount);
            RunTrace::EmitGrant("coins", e.amount, payId);
        } else if (e.kind == 2) {
            // shown on the pack, so granted
            p.AddJewel(e.amount);
            RunTrace::EmitGrant("jewels", e.amount, payId);
        } else if (e.kind == 3) {
            p.AddDaiBi(e.amount);
            RunTrace::EmitGrant("daibi", e.amount, payId);
        }
    }
    // Set before the save below, which must carry it.
    if (base == 9) p.SetNoviceGiftBuy(1);
    const int character = PackCharacter(base);
    if (character && !p.HasCharacterId(character)) {
        // SetHadCharacters saves the whole profile: the currencies above go in the same save
        p.SetHadCharacters(CharacterData::Instance().GetCharacter(character));
        RunTrace::EmitGrant("character", character, payId);
    } else {
        // Packs without a character, or with one already owned, skip SetHadCharacters and need
        // their own save.
        p.SaveData();
    }
    return true;
}

std::string GiftPacks::Name(int giftType) {
    if (giftType < GiftType_Coin || giftType > GiftType_Degula) return {};
    return LanguageData::Instance().GetLanguageById(kPackNameText + giftType - 1);
}

std::string GiftPacks::PayItemName(int payId) {
    auto& pay = PayData::Instance();
    const int base = payId > 20 && payId <= 23 ? payId - 12 : payId;
    // Pay items 7..11 are gift types 1..5, so 22 becomes 10 and then type 4.
    if (base >= 7 && base <= 11) return Name(base - 6);
    if (payId >= 12 && payId <= 20)
        if (const int cid = PayData::GetCharacterIdByPayId(payId)) return CharacterData::Instance().GetCharacter(cid).name;
    if (payId >= 1 && payId <= 6) {
        const Commodity c = pay.GetCommodityData(payId);
        if (c.type == MoneyType::Daibi || c.type == MoneyType::Jewel)
            return engine::ServiceTexts::Fill(
                LanguageData::Instance().GetLanguageById(c.type == MoneyType::Daibi ? kTavrincoinsText : kJewelsText),
                std::to_string(c.getNum));
    }
    return pay.GetPayName(payId);
}

std::vector<int> GiftPacks::Candidates() {
    auto& p = NewPlayerData::Instance();
    std::vector<int> c;
    // The novice pack needs both its mark unset and its character missing; the other two look at
    // the character alone.
    if (p.GetNoviceGiftBuy() == 0 && !p.HasCharacterId(kNoviceCharacter)) c.push_back(GiftType_Novice);
    if (!p.HasCharacterId(kMofashiCharacter)) c.push_back(GiftType_Mofashi);
    if (!p.HasCharacterId(kDegulaCharacter)) c.push_back(GiftType_Degula);
    return c;
}

} // namespace tavrin
