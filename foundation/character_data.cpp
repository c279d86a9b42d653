/*
 * Builds character records from table rows and adds the money price from the pay data. Both
 * methods turn a character id into a row by subtracting 1000, so 1004 reads row 4.
 */
#include "foundation/character_data.h"

#include "foundation/pay_data.h"

namespace tavrin {

Character CharacterData::GetCharacter(int characterId) const {
    const int r = characterId - 1000;
    Character c;
    c.characterId = Int("CharacterId", r);
    c.coinPrice = Int("CoinPrice", r);
    c.gemPrice = Int("GemPrice", r);
    c.FuHuoNum = Int("Resurrection", r);
    // The fixed money-price list covers the first rows only; a later character is
    // simply not sold for money rather than failing the whole character screen.
    c.RMBPrice = PayData::HasCharacterPrice(r) ? PayData::GetCharacterPrice(r) : 0.f;
    // A money price above 9999 becomes 0 and the coin price just read is replaced by 20000;
    // exactly 9999 is kept.
    if (c.RMBPrice > 9999) {
        c.RMBPrice = 0;
        c.coinPrice = 20000;
    }
    c.BulidID = Int("BulidPrice", r);
    c.fbxList = Text("ShowFbx", r);
    c.name = LanguageText("NameL", r);
    c.costEachUpgrade = Int("Cost", r);
    // The order of the slots must match kColumns in GetOriginalPower, because callers use the same
    // index for both.
    c.originalAndMax = {
        {static_cast<float>(Int("BroleOriginal", r)), static_cast<float>(Int("BroleMax", r))},
        {static_cast<float>(Int("DoubleCoinOriginal", r)), static_cast<float>(Int("DoubleCoinMax", r))},
        {static_cast<float>(Int("PlaneOriginal", r)), static_cast<float>(Int("PlaneMax", r))},
        {static_cast<float>(Int("MagnetOrigianl", r)), static_cast<float>(Int("MagnetMax", r))},
    };
    return c;
}

int CharacterData::GetOriginalPower(int characterId, int index) const {
    // Column names are lookup keys, so their spelling has to stay as it is here and in
    // GetCharacter.
    static const char* const kColumns[4] = {"BroleOriginal", "DoubleCoinOriginal", "PlaneOriginal", "MagnetOrigianl"};
    return index >= 0 && index < 4 ? Int(kColumns[index], characterId - 1000) : 0;
}

} // namespace tavrin
