/*
 * Turns queued input events into state that can be polled for one frame: what went down, what is
 * held and what went up. ProcessFrame clears the one-frame flags, lets a playing script queue its
 * events, plays the due steps of key swipes, then applies the queued events in order. Everything
 * passes through Apply, which updates the pointers and keys and records the accepted events for
 * the gesture layer. An arrow or letter key can add a swipe that is spread over several frames and
 * marked as synthetic.
 */
#include "platform/input/input.h"

#include <SDL2/SDL_keycode.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "platform/app/application.h"
#include "platform/app/screen.h"
#include "platform/input/scripted_input.h"
#include "platform/input/synthetic_swipe.h"
#include "platform/time/time.h"

namespace engine {

namespace {

constexpr int kMaxPointers = 10;
constexpr int kMouseButtons = 3;

struct Pointer {
    bool down = false;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    Vec2 pos{0, 0};         // y up
    Vec2 lastPos{0, 0};     // at the start of this frame
    bool buttonDown[kMouseButtons] = {};
    bool buttonPressed[kMouseButtons] = {};
    bool buttonReleased[kMouseButtons] = {};
    bool syntheticPress = false;  // the press in progress is a key swipe
    bool syntheticThisFrame = false;  // a key swipe moved this pointer this frame
};

struct PendingSynthetic {
    int frame;
    InputEvent event;
};

struct State {
    std::array<Pointer, kMaxPointers> pointers{};
    // ids of touching pointers in the order they went down (ended ones stay for their frame)
    std::vector<int> touchOrder;
    std::vector<int32_t> keysHeld, keysDown, keysUp;
    float wheel = 0;
    bool back = false;
    std::vector<InputEvent> raw;
    std::vector<Input::FrameEvent> frameEvents;
    std::vector<PendingSynthetic> synthetic;  // key swipes still to play, by frame
    int syntheticBusyUntil = 0;               // last frame used by a scheduled key swipe
    int lastFrame = 0;
    int hookId = 0;

    State() {
        touchOrder.reserve(kMaxPointers);
        keysHeld.reserve(32);
        keysDown.reserve(32);
        keysUp.reserve(32);
        raw.reserve(64);
        frameEvents.reserve(64);
        synthetic.reserve(32);
    }
};

State& S() {
    static State s;
    return s;
}

// SDL counts left, middle, right as 1, 2, 3, while the polled order is left, right, middle. Other
// buttons give -1: they still move the pointer but press nothing.
int MouseButtonIndex(int sdlButton) {
    switch (sdlButton) {
    case 1: return 0;  // left
    case 3: return 1;  // right
    case 2: return 2;  // middle
    default: return -1;
    }
}

bool Contains(const std::vector<int32_t>& v, int32_t k) { return std::find(v.begin(), v.end(), k) != v.end(); }

// Events count y down from the top edge: with a height of 720, an event at y 100 becomes 620.
Vec2 ToYUp(const InputEvent& e) { return {e.x, static_cast<float>(Screen::height) - e.y}; }

// Clears what is true for one frame and leaves held keys and buttons alone. It must run before any
// event of the frame is applied, since lastPos has to be the position before this frame's
// movement.
void BeginFrame(State& s) {
    // fingers that ended last frame leave the touch list now
    std::erase_if(s.touchOrder, [&](int id) { return !s.pointers[id].down; });
    for (auto& p : s.pointers) {
        p.pressed = p.released = false;
        p.syntheticThisFrame = false;
        p.lastPos = p.pos;
        for (int b = 0; b < kMouseButtons; ++b) p.buttonPressed[b] = p.buttonReleased[b] = false;
    }
    s.keysDown.clear();
    s.keysUp.clear();
    s.wheel = 0;
    s.back = false;
    s.frameEvents.clear();
}

// Swipes queue up behind one another instead of overlapping on the one pointer. A key at frame 50
// starts its swipe at 50 and keeps the pointer busy until 50 + kFrames - 1, so a second key in
// that frame starts at 50 + kFrames.
void ScheduleKeySwipe(State& s, SwipeDirection dir) {
    int frame = std::max(Time::frameCount, s.syntheticBusyUntil + 1);
    Vec2 centre{Screen::width * 0.5f, Screen::height * 0.5f};
    for (auto& step : SyntheticSwipe::Build(dir, centre))
        s.synthetic.push_back(PendingSynthetic{frame + step.frameOffset, step.event});
    s.syntheticBusyUntil = frame + SyntheticSwipe::kFrames - 1;
}

void Apply(State& s, const InputEvent& e, bool synthetic);

// Plays the steps that are due and moves the others to the front in their old order, so the list
// is compacted in place.
void ApplyDueSynthetic(State& s, int frame) {
    size_t kept = 0;
    for (size_t i = 0; i < s.synthetic.size(); ++i) {
        if (s.synthetic[i].frame <= frame) {
            Apply(s, s.synthetic[i].event, true);
        } else {
            s.synthetic[kept++] = s.synthetic[i];
        }
    }
    s.synthetic.resize(kept);
}

// Held keys and buttons are reported as released this frame, so code waiting for an up still gets
// one. Key swipes that have not finished are dropped with them.
void ReleaseEverything(State& s) {
    for (auto k : s.keysHeld) s.keysUp.push_back(k);
    s.keysHeld.clear();
    for (int id = 0; id < kMaxPointers; ++id) {
        auto& p = s.pointers[id];
        p.syntheticPress = false;
        if (p.down) {
            p.down = false;
            p.released = true;
        }
        for (int b = 0; b < kMouseButtons; ++b)
            if (p.buttonDown[b]) {
                p.buttonDown[b] = false;
                p.buttonReleased[b] = true;
            }
    }
    s.synthetic.clear();
    s.syntheticBusyUntil = 0;
}

void Apply(State& s, const InputEvent& e, bool synthetic) {
    using T = InputEvent::Type;
    switch (e.type) {
    case T::PointerDown:
    case T::PointerMove:
    case T::PointerUp: {
        if (e.pointerId < 0 || e.pointerId >= kMaxPointers) return;
        auto& p = s.pointers[e.pointerId];
        if (synthetic) {
            // a real press of the primary pointer wins: the key swipe is dropped whole
            if (e.type == T::PointerDown) {
                // Returning before syntheticPress is set is what drops the rest too: the later
                // moves and the release find the flag false and return.
                if (p.down) return;
                p.syntheticPress = true;
            } else if (!p.syntheticPress) {
                return;
            }
            if (e.type == T::PointerUp) p.syntheticPress = false;
            p.syntheticThisFrame = true;
        }
        p.pos = ToYUp(e);
        int b = e.pointerId == 0 ? MouseButtonIndex(e.button) : 0;
        if (e.type == T::PointerDown) {
            // A repeated down of a held button changes nothing but the position, so it is not
            // reported as pressed twice.
            if (b >= 0 && !p.buttonDown[b]) {
                p.buttonDown[b] = true;
                p.buttonPressed[b] = true;
            }
            // only the left button (or a finger) touches
            if (b == 0 && !p.down) {
                p.down = true;
                p.pressed = true;
                // A pointer released and pressed again within one frame is still in the list, and
                // keeps its place instead of being counted twice.
                if (std::find(s.touchOrder.begin(), s.touchOrder.end(), e.pointerId) == s.touchOrder.end())
                    s.touchOrder.push_back(e.pointerId);
            }
        } else if (e.type == T::PointerUp) {
            if (b >= 0 && p.buttonDown[b]) {
                p.buttonDown[b] = false;
                p.buttonReleased[b] = true;
            }
            if (b == 0 && p.down) {
                p.down = false;
                p.released = true;
            }
        }
        break;
    }
    case T::KeyDown:
        // The early return also keeps repeats out of frameEvents, and stops a held arrow key from
        // scheduling one swipe after another.
        if (Contains(s.keysHeld, e.key)) return;  // key repeat
        s.keysHeld.push_back(e.key);
        s.keysDown.push_back(e.key);
        if (e.key == SDLK_ESCAPE || e.key == SDLK_AC_BACK) s.back = true;
        if (Input::keySwipes) {
            SwipeDirection d = Input::KeySwipeDirection(e.key);
            if (d != SwipeDirection::None) ScheduleKeySwipe(s, d);
        }
        break;
    case T::KeyUp:
        if (!Contains(s.keysHeld, e.key)) return;
        std::erase(s.keysHeld, e.key);
        s.keysUp.push_back(e.key);
        break;
    case T::Wheel:
        s.wheel += e.wheel;
        break;
    case T::FocusLost:
        // nothing stays held while the window is away
        ReleaseEverything(s);
        break;
    case T::FocusGained:
        break;
    }
    // Reached just by events that were accepted. The synthetic mark lets the gesture layer skip
    // key swipes.
    s.frameEvents.push_back(Input::FrameEvent{e, synthetic});
}

const Pointer* Primary(int button) {
    if (button < 0 || button >= kMouseButtons) return nullptr;
    return &S().pointers[0];
}

// Registered when the library is linked, so the first frame already reads input.
const bool kAutoInstall = (Input::Install(), true);

} // namespace

void Input::Install() {
    auto& s = S();
    auto& app = Application::Get();
    if (s.hookId != 0 && app.HasHook(s.hookId)) return;
    s.hookId = app.AddHook(FramePhase::Input, [] { Input::ProcessFrame(); }, -100);
}

// The hook id is kept, so the frame hook stays registered, and the settings developerKeys and
// keySwipes keep their values.
void Input::Reset() {
    auto& s = S();
    s.pointers = {};
    s.touchOrder.clear();
    s.keysHeld.clear();
    s.keysDown.clear();
    s.keysUp.clear();
    s.wheel = 0;
    s.back = false;
    s.frameEvents.clear();
    s.synthetic.clear();
    s.syntheticBusyUntil = 0;
    s.lastFrame = 0;
}

void Input::ProcessFrame() {
    (void)kAutoInstall;
    auto& s = S();
    int frame = Time::frameCount;
    // A second call with the same frame number also counts as a reset and clears all held state,
    // so this must run once per frame.
    if (frame <= s.lastFrame) Reset();  // the clock was reset: a new session starts clean
    s.lastFrame = frame;
    BeginFrame(s);
    // Scripted events have to be queued before TakeInto below, or they would arrive a frame late.
    ScriptedInput::PushDue(frame);
    ApplyDueSynthetic(s, frame);
    InputEvents::TakeInto(s.raw);
    for (size_t i = 0; i < s.raw.size(); ++i) {
        Apply(s, s.raw[i], false);
        // a key swipe starts in the frame of its key press
        if (s.raw[i].type == InputEvent::Type::KeyDown) ApplyDueSynthetic(s, frame);
    }
}

// Arrow keys give a direction in both modes; the letters do so just while developerKeys is off.
SwipeDirection Input::KeySwipeDirection(int32_t key) {
    switch (key) {
    case SDLK_LEFT: return SwipeDirection::Left;
    case SDLK_RIGHT: return SwipeDirection::Right;
    case SDLK_UP: return SwipeDirection::Up;
    case SDLK_DOWN: return SwipeDirection::Down;
    default: break;
    }
    if (developerKeys) return SwipeDirection::None;
    switch (key) {
    case SDLK_a: return SwipeDirection::Left;
    case SDLK_d: return SwipeDirection::Right;
    case SDLK_w: return SwipeDirection::Up;
    case SDLK_s: return SwipeDirection::Down;
    default: return SwipeDirection::None;
    }
}

bool Input::GetMouseButtonDown(int button) {
    auto* p = Primary(button);
    return p && p->buttonPressed[button];
}
bool Input::GetMouseButton(int button) {
    auto* p = Primary(button);
    return p && p->buttonDown[button];
}
bool Input::GetMouseButtonUp(int button) {
    auto* p = Primary(button);
    return p && p->buttonReleased[button];
}
// The position stays where it was after a release, until another event moves it.
Vec2 Input::mousePosition() { return S().pointers[0].pos; }
bool Input::GetKeyDown(int32_t k) { return Contains(S().keysDown, k); }
bool Input::GetKey(int32_t k) { return Contains(S().keysHeld, k); }
bool Input::GetKeyUp(int32_t k) { return Contains(S().keysUp, k); }
float Input::mouseScrollDelta() { return S().wheel; }
bool Input::backPressed() { return S().back; }
int Input::touchCount() { return static_cast<int>(S().touchOrder.size()); }

// Valid indices run from 0 to touchCount() - 1, and others throw. The phases are tested in order
// of weight, so a touch that began and also moved this frame reports Began, not Moved.
Touch Input::GetTouch(int i) {
    auto& s = S();
    if (i < 0 || i >= touchCount()) throw std::out_of_range("touch index " + std::to_string(i) + " of " + std::to_string(touchCount()));
    int id = s.touchOrder[i];
    auto& p = s.pointers[id];
    Touch t;
    t.fingerId = id;
    t.position = p.pos;
    t.deltaPosition = p.pos - p.lastPos;
    if (p.released) t.phase = TouchPhase::Ended;  // also for a touch that began and ended this frame
    else if (p.pressed) t.phase = TouchPhase::Began;
    else if (t.deltaPosition != Vec2{0, 0}) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    return t;
}

const std::vector<Input::FrameEvent>& Input::frameEvents() { return S().frameEvents; }

bool Input::primaryIsKeySwipe() {
    const auto& p = S().pointers[0];
    // The release clears syntheticPress, so the second flag is what keeps the answer true in the
    // release frame.
    return p.syntheticPress || p.syntheticThisFrame;
}

} // namespace engine
