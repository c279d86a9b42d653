#pragma once
// The town's events in the trace (--trace): window changes, warning panels, paid
// steps, look changes and character unlocks. Nothing is written without a trace.
#include <string>

namespace tavrin {

struct TownTrace {
    static void Window(const std::string& name);
    // textId < 0 writes null
    static void Notice(const char* type, int textId);
    static void Build(int building, int level);
    static void Look(int building, int level);
    static void Unlock(int character);
    // a guide screen shown, with the guide state at that moment
    static void Guide(int screen, int state);
};

} // namespace tavrin
