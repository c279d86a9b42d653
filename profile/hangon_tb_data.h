#pragma once
#include <string>

#include "foundation/tb_type.h"

namespace tavrin {

// A treasure box waiting in a hang-on slot; beginTime is empty until its wait starts.
struct HangonTBData {
    TBType type = TBType::BigTB;
    std::string beginTime;
    void* NeedDaiBi = nullptr;  // the slot's price label, set by the box window
};

} // namespace tavrin
