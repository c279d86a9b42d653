#pragma once
namespace tavrin {
// The currency a price is asked in.
enum class PayType { RMB = 0, JEWEL = 1, COIN = 2, DAIBI = 3 };
} // namespace tavrin
