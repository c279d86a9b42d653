#pragma once
// The gate over a transition piece: when the hero passes, its first child swaps
// its closed look (child 0) for the open one (child 1) for five seconds.
#include "platform/core/behaviour.h"

namespace tavrin {

class ThemeGate : public engine::Behaviour {
public:
    void Pass();
    void OnDisable() override { Close(); }

private:
    void Show(bool open);
    void Close() { Show(false); }
};

} // namespace tavrin
