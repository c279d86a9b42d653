#pragma once
// The gift packs' rules shared by the shop and the gift panel: which character a pack
// grants, what its content is, and the one grant of a paid pack.
#include <string>
#include <vector>

namespace tavrin {

enum GiftType { GiftType_None = 0, GiftType_Coin = 1, GiftType_Jewel = 2, GiftType_Novice = 3, GiftType_Mofashi = 4, GiftType_Degula = 5 };

// One entry of a pay item's content: kind 1 coins, 2 jewels, 3 daibi, 4 extra coins.
struct PayContentEntry {
    int kind = 0, amount = 0;
};

struct GiftPacks {
    static constexpr int kNoviceCharacter = 1004, kMofashiCharacter = 1007, kDegulaCharacter = 1009;
    // The coin and jewel packs are paid with daibi: 20 and 60; 0 for the packs sold for money.
    static constexpr int DaibiPrice(int giftType) {
        return giftType == GiftType_Coin ? 20 : giftType == GiftType_Jewel ? 60 : 0;
    }
    // A pay item's content; entries that are not two whole numbers are left out (logged).
    static std::vector<PayContentEntry> Content(int payId);
    // The character a pack pay item grants (discounted ids 21..23 count as 9..11); 0 none.
    // The novice pack grants Xiha (1004) wherever it is bought, the one the shop offers it for.
    static int PackCharacter(int payId);
    // Grants gift pack pay item 7..11 or 21..23 once: coins, jewels, daibi, its character
    // (never twice, an owned one keeps its upgrades) and the novice mark, in one save.
    // Writes a trace "grant" event per part. False for a pay item that is no pack.
    static bool Grant(int payId);
    // A pack's name in the player's language (gift type 1..5).
    static std::string Name(int giftType);
    // What a pay item is, in the player's language: a pack's name, "50 Tavrincoins",
    // a character's name; the pay table's own name otherwise.
    static std::string PayItemName(int payId);
    // The packs 3..5 the player can still buy, in order.
    static std::vector<int> Candidates();
};

} // namespace tavrin
