/*
 * Builds one JSON object as text for each town event and hands it to RunTrace::Emit. Head opens
 * the object with the event name and current frame, the method appends its own fields, and the
 * closing brace comes last. Each method first checks that a trace is installed, so without one no
 * string is built. Free text goes through Quoted, while fixed words and numbers are joined in
 * directly.
 */
#include "town/town_trace.h"

#include <cstdio>

#include "platform/time/time.h"
#include "runner/run_trace.h"

namespace tavrin {

namespace {

// Leaves the object open: the caller adds fields that start with a comma, then the final brace. On
// frame 12, "look" gives {"event":"look","frame":12.
std::string Head(const char* event) {
    return std::string("{\"event\":\"") + event + "\",\"frame\":" + std::to_string(engine::Time::frameCount);
}

std::string Quoted(const std::string& s) {
    std::string o = "\"";
    for (char c : s) {
        // A quote or backslash gets a backslash in front, so a"b becomes "a\"b" and the string
        // does not end early.
        if (c == '"' || c == '\\') o += '\\';
        // Control characters are dropped, not escaped. Without the cast, a signed char would make
        // UTF-8 bytes above 0x7F negative and drop them too.
        if (static_cast<unsigned char>(c) < 0x20) continue;
        o += c;
    }
    return o + "\"";
}

} // namespace

void TownTrace::Window(const std::string& name) {
    if (!RunTrace::installed()) return;
    RunTrace::Emit(Head("window") + ",\"name\":" + Quoted(name) + "}");
}

// type is joined in unescaped, so it must hold no quotes or backslashes. A textId of 0 is still
// written as a number.
void TownTrace::Notice(const char* type, int textId) {
    if (!RunTrace::installed()) return;
    RunTrace::Emit(Head("notice") + ",\"type\":\"" + type + "\",\"text\":" +
                   (textId < 0 ? std::string("null") : std::to_string(textId)) + "}");
}

void TownTrace::Build(int building, int level) {
    if (!RunTrace::installed()) return;
    RunTrace::Emit(Head("build") + ",\"building\":" + std::to_string(building) + ",\"level\":" + std::to_string(level) + "}");
}

void TownTrace::Look(int building, int level) {
    if (!RunTrace::installed()) return;
    RunTrace::Emit(Head("look") + ",\"building\":" + std::to_string(building) + ",\"level\":" + std::to_string(level) + "}");
}

void TownTrace::Unlock(int character) {
    if (!RunTrace::installed()) return;
    RunTrace::Emit(Head("unlock") + ",\"character\":" + std::to_string(character) + "}");
}

void TownTrace::HeroWalk(int building, int waypoints) {
    if (!RunTrace::installed()) return;
    RunTrace::Emit(Head("hero_walk") + ",\"building\":" + std::to_string(building) + ",\"waypoints\":" +
                   std::to_string(waypoints) + "}");
}

void TownTrace::HeroArrive(int building) {
    if (!RunTrace::installed()) return;
    RunTrace::Emit(Head("hero_arrive") + ",\"building\":" + std::to_string(building) + "}");
}

void TownTrace::HeroLine(int building, int line, const std::string& text) {
    if (!RunTrace::installed()) return;
    RunTrace::Emit(Head("hero_line") + ",\"building\":" + std::to_string(building) + ",\"line\":" +
                   std::to_string(line) + ",\"text\":" + Quoted(text) + "}");
}

void TownTrace::HeroNoPath(int building) {
    if (!RunTrace::installed()) return;
    RunTrace::Emit(Head("hero_no_path") + ",\"building\":" + std::to_string(building) + "}");
}

void TownTrace::HeroGreet(const char* show) {
    if (!RunTrace::installed()) return;
    RunTrace::Emit(Head("hero_greet") + ",\"show\":\"" + show + "\"}");
}

void TownTrace::Guide(int screen, int state) {
    if (!RunTrace::installed()) return;
    RunTrace::Emit(Head("guide") + ",\"screen\":" + std::to_string(screen) + ",\"state\":" + std::to_string(state) + "}");
}

} // namespace tavrin
