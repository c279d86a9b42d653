#pragma once

namespace tavrin {

// The town's warning panels.
enum class WarningType { PopUp = 0, Words = 1, CallBack = 2, obtain = 3, DaiBiPop = 4 };

const char* WarningTypeName(WarningType type);

} // namespace tavrin
