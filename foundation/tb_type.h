#pragma once
namespace tavrin {
// Treasure-box kinds; the value is also the row of the box table.
enum class TBType { BigTB = 2, FreeTB = 3, CoinTB = 4 };
} // namespace tavrin
