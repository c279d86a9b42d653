#pragma once
// Recorded input for headless runs and tests: raw events by frame, pushed into
// InputEvents at the start of that frame (Time::frameCount), before Input reads them.
//
// Text format, one command a line (blank lines and comments, from a '#' that begins a word, ignored):
//   FRAME swipe left|right|up|down      a quick finger swipe from the screen centre
//   FRAME key NAME                      key down at FRAME, up the next frame (SDL names: Left, A, Escape, Left Shift...)
//   FRAME press X Y [FINGER]            pointer down (window pixels, y down)
//   FRAME move X Y [FINGER]
//   FRAME release X Y [FINGER]
//   FRAME wheel STEPS
//   FRAME tap NAME[#K]                  press at FRAME and release the next frame at the centre of the
//                                       K-th (default 1) visible, interactable button or tappable map
//                                       object named NAME, in screen order (top to bottom, then left to
//                                       right); none there: one line naming FRAME and NAME, exit code 2
//   FRAME tap? NAME[#K]                 the same, doing nothing when there is none
// FRAME is a whole number from 1 to kMaxFrame. Errors quote at most a short prefix of a word.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/input_events.h"
#include "platform/core/math.h"
#include "platform/input/swipe_direction.h"

namespace engine {

class ScriptedInput {
public:
    struct ParseError : std::runtime_error {
        ParseError(int line, std::string detail, const std::string& source = "input script");
        int line;
        std::string detail;
    };
    struct Entry {
        int frame;
        InputEvent event;
        int tap = -1;  // index into taps(): a tap on a named target, resolved at its frame
    };
    struct Tap {
        std::string name;
        int k = 1;
        bool optional = false;
    };
    // Adds the window points (pixels, y down) of the visible, interactable targets named
    // `name` to `out`. The interface adds one for its buttons, the town for its map.
    using TapTargetFinder = std::function<void(std::string_view name, std::vector<Vec2>& out)>;
    static int AddTapTargetFinder(TapTargetFinder finder);
    static void RemoveTapTargetFinder(int id);
    // The window points of the targets named `name`, in screen order.
    static std::vector<Vec2> FindTapTargets(std::string_view name);
    // A `tap` whose target is not there (default: the line on standard error and exit code 2).
    static inline std::function<void(int frame, const std::string& name)> onMissingTap;
    // The last frame a line may name: 46 hours at 60 fps, far below where a frame
    // number plus a swipe's few frames could overflow.
    static constexpr int kMaxFrame = 10'000'000;

    // Throws ParseError naming the line of the first bad command.
    static ScriptedInput Parse(std::string_view text);
    // Throws std::runtime_error when the file cannot be read, ParseError on bad lines.
    static ScriptedInput Load(const std::string& path);

    void AddSwipe(int frame, SwipeDirection dir);
    void AddKey(int frame, int32_t sdlKey);
    void AddPress(int frame, float x, float y, int finger = 0);
    void AddMove(int frame, float x, float y, int finger = 0);
    void AddRelease(int frame, float x, float y, int finger = 0);
    void AddWheel(int frame, float steps);
    void AddTap(int frame, std::string name, int k = 1, bool optional = false);
    const std::vector<Tap>& taps() const { return taps_; }
    void Add(int frame, const InputEvent& e);

    // Entries sorted by frame (stable: same-frame events keep their order).
    const std::vector<Entry>& entries() const;
    int lastFrame() const { return entries().empty() ? 0 : entries().back().frame; }

    // Makes `script` the one playing script (replacing any other).
    static void Play(ScriptedInput script);
    static void Stop();
    static bool playing();
    // Frames still to come: true while the playing script has events left.
    static bool pending();
    // Pushes the playing script's events of `frame` into InputEvents (the input step calls this).
    static void PushDue(int frame);

private:
    // appended as added and sorted once when read, so any order of lines loads in n log n
    mutable std::vector<Entry> entries_;
    mutable bool sorted_ = true;
    std::vector<Tap> taps_;
};

} // namespace engine
