/*
 * Fixes the numeric kinds of road item; NewItemBaseProps::GetItem switches on them to choose a
 * payout, and a kind without a case there, such as SmallBox or SprintJump, leaves the prop in
 * place.
 */
#pragma once

namespace tavrin {

// Kinds of road item: obstacles 1..6, 21, 22; props 7..20.
enum NewItemType {
    NewItem_None = 0,
    NewItem_CommonObstacle = 1,
    NewItem_RollObstacle = 2,
    NewItem_JumpObstacle = 3,
    NewItem_RollAndJumpObstacle = 4,
    NewItem_MovingObstacle = 5,
    NewItem_Rotate = 6,
    Coin = 7,
    SmallBox = 8,
    BigBox = 9,
    BroleMedal = 10,
    MagnetMedal = 11,
    AirplaneMedal = 12,
    DoubleCoinMedal = 13,
    Brole = 14,
    Magnet = 15,
    Airplane = 16,
    DoubleCoin = 17,
    SprintJump = 18,
    DoubleScore = 19,
    CoinHeap = 20,
    NewItem_LadderObstacle = 21,
    NewItem_HighWallObstacle = 22,
};

} // namespace tavrin
