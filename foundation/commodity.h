#pragma once
#include <string>

#include "foundation/money_type.h"

namespace tavrin {

// A pay item as the shop shows it.
struct Commodity {
    std::string name;
    MoneyType type = MoneyType::RMB;
    int getNum = 0;
    float RMBNum = 0.f;
};

} // namespace tavrin
