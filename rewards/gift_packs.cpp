#include "rewards/gift_packs.h"

#include <charconv>

#include "foundation/character_data.h"
#include "foundation/pay_data.h"
#include "platform/core/log.h"
#include "profile/new_player_data.h"
#include "rewards/reward_links.h"

namespace tavrin {

using engine::LogLevel;
using engine::LogLine;

namespace {

bool ParseInt(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

void TraceGrant(const char* kind, int amount, int source) {
    if (RewardTracing())
        RewardTrace(std::string("{\"event\":\"grant\",\"kind\":\"") + kind + "\",\"amount\":" + std::to_string(amount) +
                    ",\"source\":" + std::to_string(source) + "}");
}

} // namespace

std::vector<PayContentEntry> GiftPacks::Content(int payId) {
    std::vector<PayContentEntry> out;
    const std::string& all = PayData::Instance().GetContent(payId);
    if (all.empty()) return out;
    size_t b = 0;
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
    for (const auto& e : Content(base)) {
        if (e.kind == 1 || e.kind == 4) {
            p.AddCoin(e.amount);
            TraceGrant("coins", e.amount, payId);
        } else if (e.kind == 2) {
            // shown on the pack, so granted
            p.AddJewel(e.amount);
            TraceGrant("jewels", e.amount, payId);
        } else if (e.kind == 3) {
            p.AddDaiBi(e.amount);
            TraceGrant("daibi", e.amount, payId);
        }
    }
    if (base == 9) p.SetNoviceGiftBuy(1);
    const int character = PackCharacter(base);
    if (character && !p.HasCharacterId(character)) {
        // SetHadCharacters saves the whole profile: the currencies above go in the same save
        p.SetHadCharacters(CharacterData::Instance().GetCharacter(character));
        TraceGrant("character", character, payId);
    } else {
        p.SaveData();
    }
    return true;
}

std::vector<int> GiftPacks::Candidates() {
    auto& p = NewPlayerData::Instance();
    std::vector<int> c;
    if (p.GetNoviceGiftBuy() == 0 && !p.HasCharacterId(kNoviceCharacter)) c.push_back(GiftType_Novice);
    if (!p.HasCharacterId(kMofashiCharacter)) c.push_back(GiftType_Mofashi);
    if (!p.HasCharacterId(kDegulaCharacter)) c.push_back(GiftType_Degula);
    return c;
}

} // namespace tavrin
