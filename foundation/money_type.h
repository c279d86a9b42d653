#pragma once
namespace tavrin {
// What a pay item grants (first number of its content).
enum class MoneyType { RMB = 0, Coin = 1, Jewel = 2, Daibi = 3 };
} // namespace tavrin
