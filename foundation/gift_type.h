/*
 * Numbers the five gift kinds, with 0 for no gift.
 */
#pragma once
namespace tavrin {
enum class GiftType {
    GiftType_None = 0,
    GiftType_Coin = 1,
    GiftType_Jewel = 2,
    GiftType_Novice = 3,
    GiftType_Mofashi = 4,
    GiftType_Degula = 5,
};
} // namespace tavrin
