#pragma once
// The town's events in the trace (--trace): window changes, warning panels, paid
// steps, look changes, character unlocks and what the town hero does. Nothing is written without a trace.
#include <string>

namespace tavrin {

struct TownTrace {
    static void Window(const std::string& name);
    // textId < 0 writes null
    static void Notice(const char* type, int textId);
    static void Build(int building, int level);
    static void Look(int building, int level);
    static void Unlock(int character);
    // the town hero: a walk begun (its number of waypoints), the building reached, a line
    // said in the cloud, a send with no way there, a greeting
    static void HeroWalk(int building, int waypoints);
    static void HeroArrive(int building);
    static void HeroLine(int building, int line, const std::string& text);
    static void HeroNoPath(int building);
    static void HeroGreet(const char* show);
    // a guide screen shown, with the guide state at that moment
    static void Guide(int screen, int state);
};

} // namespace tavrin
