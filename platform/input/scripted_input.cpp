/*
 * Reads a text script of timed input and plays it back as if it came from the window. Parse turns
 * the lines into entries sorted by frame, Play makes one script the current one, and PushDue,
 * called by Input at the start of a frame, queues the events due then. A tap names its target
 * instead of a point, so registered finders look it up in the frame it plays, and its release
 * follows a frame later. Times are frame counts, so a clock that goes back ends the script.
 */
#include "platform/input/scripted_input.h"

#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/app/application.h"
#include "platform/app/screen.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/synthetic_swipe.h"
#include "platform/time/time.h"

namespace engine {

namespace {

// `next` indexes the sorted entries and just moves forward. Entries before it have been played or
// skipped.
struct Playing {
    ScriptedInput script;
    size_t next = 0;
    int startedAt = 0;  // frameCount when Play was called; a clock reset drops the script
    std::vector<InputEvent> releases;  // the second half of this frame's taps, for the next frame
    int releaseFrame = 0;
};

struct Finder {
    int id;
    ScriptedInput::TapTargetFinder fn;
};
std::vector<Finder>& finders() {
    static std::vector<Finder> f;
    return f;
}
// Null means that no script is loaded. There is one slot, so starting a script replaces the one
// before it.
std::unique_ptr<Playing>& playingSlot() {
    static std::unique_ptr<Playing> p;
    return p;
}

// The words are views into the given line, so they are valid as long as the text behind it is.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word has to be a number: "12a" stops at the 'a' before the end and is refused, and so
// is an empty word.
bool ParseInt(std::string_view s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseFloat(std::string_view s, float& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also accepts words such as "inf" and "nan"; the last test keeps them out of
    // positions and wheel steps.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// A word as error messages quote it: whole when short, else its first letters.
std::string Quote(std::string_view w) {
    constexpr size_t kMax = 32;
    if (w.size() <= kMax) return "'" + std::string(w) + "'";
    // If byte 32 lies inside a letter of several bytes, the cut moves back to where that letter
    // starts, so the message stays valid UTF-8.
    size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(w[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 letters
    return "'" + std::string(w.substr(0, cut)) + "...' (" + std::to_string(w.size()) + " bytes)";
}

std::string Lower(std::string_view s) {
    std::string o(s);
    for (auto& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return o;
}

// Button 1 is needed for finger 0: with another button Input would not count it as a touch, and
// the gesture layer would skip it.
InputEvent PointerEvent(InputEvent::Type t, float x, float y, int finger) {
    InputEvent e;
    e.type = t;
    e.x = x;
    e.y = y;
    e.pointerId = finger;
    e.button = 1;
    return e;
}

} // namespace

// The base class is built first, so `d` is still whole when the message is made and is moved into
// `detail` afterwards. Keeping the detail apart lets Load build the message again with the file's
// path.
ScriptedInput::ParseError::ParseError(int l, std::string d, const std::string& source)
    : std::runtime_error(source + " line " + std::to_string(l) + ": " + d), line(l), detail(std::move(d)) {}

// Entries may be added in any order. One that is earlier than the last, such as frame 5 after
// frame 10, just marks the list unsorted, and the sorting waits until entries() is called.
void ScriptedInput::Add(int frame, const InputEvent& e) {
    if (!entries_.empty() && frame < entries_.back().frame) sorted_ = false;
    entries_.push_back(Entry{frame, e});
}

const std::vector<ScriptedInput::Entry>& ScriptedInput::entries() const {
    if (!sorted_) {
        // stable: events of one frame keep the order they were added in
        std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
        sorted_ = true;
    }
    return entries_;
}

// The entry keeps an index into taps_, as no position is known yet. Its event is not the one sent:
// PushDue builds the press and release from the point it finds.
void ScriptedInput::AddTap(int frame, std::string name, int k, bool optional) {
    taps_.push_back(Tap{std::move(name), k, optional});
    InputEvent e;
    e.type = InputEvent::Type::PointerDown;
    if (!entries_.empty() && frame < entries_.back().frame) sorted_ = false;
    entries_.push_back(Entry{frame, e, static_cast<int>(taps_.size()) - 1});
}

// Ids start at 1 and are not used again after a removal, so an old id cannot remove a newer
// finder.
int ScriptedInput::AddTapTargetFinder(TapTargetFinder finder) {
    static int next = 1;
    finders().push_back(Finder{next, std::move(finder)});
    return next++;
}

void ScriptedInput::RemoveTapTargetFinder(int id) {
    std::erase_if(finders(), [id](const Finder& f) { return f.id == id; });
}

// The finders add to one list, so the K of a tap counts across all of them and not within one.
std::vector<Vec2> ScriptedInput::FindTapTargets(std::string_view name) {
    std::vector<Vec2> out;
    auto list = finders();  // a finder may add or remove finders
    for (auto& f : list) f.fn(name, out);
    // screen order: top to bottom, then left to right (a pixel's slack counts as one row)
    std::stable_sort(out.begin(), out.end(), [](Vec2 a, Vec2 b) {
        if (std::fabs(a.y - b.y) > 1.f) return a.y < b.y;
        return a.x < b.x;
    });
    return out;
}

// The screen size is read here, when the swipe is added, and not when it plays. Unlike swipes made
// from keys, these steps arrive as ordinary pointer events, so the gesture layer sees a finger.
void ScriptedInput::AddSwipe(int frame, SwipeDirection dir) {
    Vec2 centre{Screen::width * 0.5f, Screen::height * 0.5f};
    for (auto& step : SyntheticSwipe::Build(dir, centre)) Add(frame + step.frameOffset, step.event);
}

// The key is held for one frame: a key at frame 10 goes down in 10 and up in 11.
void ScriptedInput::AddKey(int frame, int32_t sdlKey) {
    InputEvent down;
    down.type = InputEvent::Type::KeyDown;
    down.key = sdlKey;
    InputEvent up = down;
    up.type = InputEvent::Type::KeyUp;
    Add(frame, down);
    Add(frame + 1, up);
}

// x and y are in event coordinates, with y counted down from the top edge; Input turns them over
// when it applies the event.
void ScriptedInput::AddPress(int frame, float x, float y, int finger) {
    Add(frame, PointerEvent(InputEvent::Type::PointerDown, x, y, finger));
}
void ScriptedInput::AddMove(int frame, float x, float y, int finger) {
    Add(frame, PointerEvent(InputEvent::Type::PointerMove, x, y, finger));
}
void ScriptedInput::AddRelease(int frame, float x, float y, int finger) {
    Add(frame, PointerEvent(InputEvent::Type::PointerUp, x, y, finger));
}
void ScriptedInput::AddWheel(int frame, float steps) {
    InputEvent e;
    e.type = InputEvent::Type::Wheel;
    e.wheel = steps;
    Add(frame, e);
}

// Stops at the first bad line by throwing a ParseError with its number, so no partly read script
// is returned. Empty and comment lines are counted too, which keeps the numbers in step with an
// editor.
ScriptedInput ScriptedInput::Parse(std::string_view text) {
    ScriptedInput s;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        // Either character ends a line, so text with a lone '\r' or '\n' works as well as pairs.
        // The last line needs no line end: `end` then becomes the text size, which ends the loop.
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        ++lineNo;
        // "\r\n" counts as one line end
        pos = end + 1;
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++pos;
        // a comment starts at a '#' that begins a word ("tap Go#2" names the second Go)
        for (size_t h = line.find('#'); h != std::string_view::npos; h = line.find('#', h + 1))
            if (h == 0 || std::isspace(static_cast<unsigned char>(line[h - 1]))) {
                line = line.substr(0, h);
                break;
            }
        auto w = SplitWords(line);
        if (w.empty()) {
            if (end >= text.size()) break;
            continue;
        }
        int frame = 0;
        if (!ParseInt(w[0], frame) || frame < 1 || frame > kMaxFrame)
            throw ParseError(lineNo, "frame must be a whole number from 1 to " + std::to_string(kMaxFrame) + ", got " +
                                         Quote(w[0]));
        if (w.size() < 2) throw ParseError(lineNo, "missing command after the frame");
        std::string cmd = Lower(w[1]);
        if (cmd == "swipe") {
            if (w.size() != 3) throw ParseError(lineNo, "expected: FRAME swipe left|right|up|down");
            std::string d = Lower(w[2]);
            SwipeDirection dir = d == "left" ? SwipeDirection::Left
                                 : d == "right" ? SwipeDirection::Right
                                 : d == "up" ? SwipeDirection::Up
                                 : d == "down" ? SwipeDirection::Down
                                 : SwipeDirection::None;
            if (dir == SwipeDirection::None) throw ParseError(lineNo, "unknown swipe direction " + Quote(w[2]));
            s.AddSwipe(frame, dir);
        } else if (cmd == "key") {
            if (w.size() < 3) throw ParseError(lineNo, "expected: FRAME key NAME");
            // names may hold spaces ("Left Shift", "Keypad 1")
            std::string name(w[2]);
            // The words are joined with single spaces, so extra spaces inside a key name do not
            // matter.
            for (size_t i = 3; i < w.size(); ++i) name += " " + std::string(w[i]);
            SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
            if (k == SDLK_UNKNOWN) throw ParseError(lineNo, "unknown key name " + Quote(name));
            s.AddKey(frame, static_cast<int32_t>(k));
        } else if (cmd == "press" || cmd == "move" || cmd == "release") {
            if (w.size() != 4 && w.size() != 5) throw ParseError(lineNo, "expected: FRAME " + cmd + " X Y [FINGER]");
            float x = 0, y = 0;
            if (!ParseFloat(w[2], x) || !ParseFloat(w[3], y))
                throw ParseError(lineNo, "X and Y must be numbers, got " + Quote(w[2]) + " " + Quote(w[3]));
            int finger = 0;
            // The limit of 9 matches the ten pointers that Input tracks; it would ignore an event
            // with a higher id.
            if (w.size() == 5 && (!ParseInt(w[4], finger) || finger < 0 || finger > 9))
                throw ParseError(lineNo, "finger must be 0 to 9, got " + Quote(w[4]));
            if (cmd == "press") s.AddPress(frame, x, y, finger);
            else if (cmd == "move") s.AddMove(frame, x, y, finger);
            else s.AddRelease(frame, x, y, finger);
        } else if (cmd == "tap" || cmd == "tap?") {
            if (w.size() != 3) throw ParseError(lineNo, "expected: FRAME " + cmd + " NAME[#K]");
            std::string_view target = w[2];
            int k = 1;
            // The last '#' splits the name from the count: "Go#2" is the second Go, and "A#B#3" is
            // the third "A#B". A '#' with nothing behind it is an error, as an empty count does
            // not parse.
            if (auto hash = target.rfind('#'); hash != std::string_view::npos) {
                if (!ParseInt(target.substr(hash + 1), k) || k < 1 || k > 1000)
                    throw ParseError(lineNo, "K of NAME#K must be 1 to 1000, got " + Quote(target.substr(hash + 1)));
                target = target.substr(0, hash);
            }
            if (target.empty()) throw ParseError(lineNo, "expected: FRAME " + cmd + " NAME[#K]");
            s.AddTap(frame, std::string(target), k, cmd == "tap?");
        } else if (cmd == "wheel") {
            float steps = 0;
            if (w.size() != 3 || !ParseFloat(w[2], steps)) throw ParseError(lineNo, "expected: FRAME wheel STEPS");
            s.AddWheel(frame, steps);
        } else {
            throw ParseError(lineNo, "unknown command " + Quote(w[1]));
        }
        if (end >= text.size()) break;
    }
    return s;
}

ScriptedInput ScriptedInput::Load(const std::string& path) {
    // a folder opens as an empty stream on some systems: say what it is instead
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw std::runtime_error("cannot read input script " + path + ": it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read input script " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return Parse(ss.str());
    } catch (const ParseError& e) {
        // Throws the same line and detail again, with the path as the source, so the message says
        // which file is at fault.
        throw ParseError(e.line, e.detail, path);
    }
}

// Frames in a script are absolute frame counts, not offsets from this call. Started at frame 100,
// a script with entries at 90, 100 and 101 begins with the one at 101.
void ScriptedInput::Play(ScriptedInput script) {
    Input::Install();
    auto& slot = playingSlot();
    slot = std::make_unique<Playing>();
    script.entries();  // sorted before the first frame reads it
    slot->script = std::move(script);
    slot->startedAt = Time::frameCount;
    // events whose frame has already run can no longer land where they were meant to
    auto& e = slot->script.entries_;
    while (slot->next < e.size() && e[slot->next].frame <= Time::frameCount) ++slot->next;
    if (slot->next > 0)
        LogLine(LogLevel::Warning) << "input script started at frame " << Time::frameCount << ": "
                                   << slot->next << " earlier events dropped";
}

void ScriptedInput::Stop() { playingSlot().reset(); }

// Stays true after the last event has been sent, until Stop or a clock reset empties the slot. Use
// pending() to learn whether events are left.
bool ScriptedInput::playing() { return playingSlot() != nullptr; }

bool ScriptedInput::pending() {
    auto& slot = playingSlot();
    // The release of a final tap is still owed after the entries have run out, so it counts as
    // pending.
    return slot && (slot->next < slot->script.entries_.size() || !slot->releases.empty());
}

void ScriptedInput::PushDue(int frame) {
    auto& slot = playingSlot();
    if (!slot) return;
    if (frame <= slot->startedAt) {  // the clock went back: this script belongs to an earlier session
        slot.reset();
        return;
    }
    // Releases go out before the new entries. With taps at frames 10 and 11, the first has to be
    // let go before the second press, or Input would take that press for a repeat and ignore it.
    if (!slot->releases.empty() && slot->releaseFrame <= frame) {
        for (auto& r : slot->releases) InputEvents::Push(r);
        slot->releases.clear();
    }
    auto& e = slot->script.entries_;
    while (slot->next < e.size() && e[slot->next].frame <= frame) {
        const Entry& en = e[slot->next];
        ++slot->next;
        // Entries of frames that were jumped over are used up without being sent: if the count
        // goes from 10 to 13, those of 11 and 12 are skipped. A tap's release is sent late
        // instead, so the pointer does not stay down.
        if (en.frame != frame) continue;
        if (en.tap < 0) {
            InputEvents::Push(en.event);
            continue;
        }
        const Tap& tap = slot->script.taps_[static_cast<size_t>(en.tap)];
        auto targets = FindTapTargets(tap.name);
        // A count of 2 with one target found is a miss, reported as "Go#2" for the name Go. An
        // optional tap passes over this silently.
        if (static_cast<int>(targets.size()) < tap.k) {
            if (tap.optional) continue;
            std::string what = tap.k > 1 ? tap.name + "#" + std::to_string(tap.k) : tap.name;
            if (onMissingTap) {
                onMissingTap(frame, what);
            } else {
                std::fprintf(stderr, "tavrin: input script: frame %d: no visible %s to tap\n", frame, what.c_str());
                Application::Get().Quit(2);
            }
            continue;
        }
        Vec2 at = targets[static_cast<size_t>(tap.k - 1)];
        InputEvents::Push(PointerEvent(InputEvent::Type::PointerDown, at.x, at.y, 0));
        // Waiting a frame lets polling code see the button held before it goes up. The release is
        // at the same point as the press, so the finger has not travelled.
        slot->releases.push_back(PointerEvent(InputEvent::Type::PointerUp, at.x, at.y, 0));
        slot->releaseFrame = frame + 1;
    }
}

} // namespace engine
