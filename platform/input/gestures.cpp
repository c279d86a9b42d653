/*
 * Turns the pointer events of a frame into Finger records and calls the subscribers for down,
 * touch, up, tap, swipe and hold. ProcessFrame first retires the fingers released last frame and
 * ages the rest, then feeds the events through OnDown, Track and OnUp, and last reports the
 * fingers still touching. The records sit in fixed slots indexed by pointer id, while a separate
 * list points to them in down order. Input has to process the frame first, because its event list
 * is the source of everything here.
 */
#include "platform/input/gestures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/app/application.h"
#include "platform/app/screen.h"
#include "platform/input/input.h"
#include "platform/time/time.h"

namespace engine {

namespace {

constexpr int kMaxFingers = 10;

// A slot with `used` true and `set` false holds a finger released this frame, kept readable until
// the next one. Slots do not move, so the pointers in both lists stay valid.
struct State {
    std::array<Finger, kMaxFingers> slots{};
    std::array<bool, kMaxFingers> used{};
    std::vector<Finger*> fingers;  // in down order
    std::vector<Finger*> scratch;
    int lastFrame = 0;
    int hookId = 0;
    State() {
        fingers.reserve(kMaxFingers);
        scratch.reserve(kMaxFingers);
    }
};

State& S() {
    static State s;
    return s;
}

void DropFingers(State& s) {
    s.fingers.clear();
    s.used.fill(false);
}

Finger* FindSet(State& s, int id) {
    if (id < 0 || id >= kMaxFingers || !s.used[id]) return nullptr;
    Finger& f = s.slots[id];
    return f.set ? &f : nullptr;
}

void Track(Finger& f, Vec2 pos) {
    f.screenPosition = pos;
    f.maxTravel = std::max(f.maxTravel, glm::length(pos - f.startScreenPosition));
}

// A second down for a finger that is still touching is ignored, so its start point and age are
// kept. A down after a release in the same frame starts the slot afresh and moves it to the back:
// with fingers 0 and 1 listed, 0 going up and down again gives the order 1, 0.
void OnDown(State& s, int id, Vec2 pos) {
    if (id < 0 || id >= kMaxFingers || FindSet(s, id)) return;
    if (s.used[id]) std::erase(s.fingers, &s.slots[id]);  // went up earlier this frame
    Finger& f = s.slots[id];
    f = Finger{};
    f.index = id;
    f.set = true;
    f.down = true;
    f.startScreenPosition = f.lastScreenPosition = f.screenPosition = pos;
    if (Gestures::overInterface) {
        try {
            f.startedOverGui = Gestures::overInterface(pos);
        } catch (...) {
            f.startedOverGui = false;
        }
    }
    s.used[id] = true;
    s.fingers.push_back(&f);
    Gestures::onFingerDown.Invoke(f);
}

// `cancelled`: the finger was lost (window focus), so it is neither a tap nor a swipe
void OnUp(State& s, int id, Vec2 pos, bool cancelled = false) {
    Finger* f = FindSet(s, id);
    if (!f) return;
    Track(*f, pos);
    f->set = false;
    f->up = true;
    // The furthest travel counts for a tap, not the end distance. With the default limits, going
    // 30 pixels out and back in 0.2 seconds is no tap (30 > 20) and no swipe either (end distance
    // 0 < 40), so just onFingerUp is called.
    f->tap = !cancelled && f->age <= Gestures::tapThreshold && f->maxTravel <= Gestures::tapMaxMovement;
    f->swipe = !cancelled && !f->tap && f->age <= Gestures::swipeMaxTime &&
               glm::length(f->swipeScreenDelta()) >= Gestures::swipeThreshold;
    Gestures::onFingerUp.Invoke(*f);
    if (f->tap) Gestures::onFingerTap.Invoke(*f);
    if (f->swipe) Gestures::onFingerSwipe.Invoke(*f);
}

const bool kAutoInstall = (Gestures::Install(), true);

} // namespace

void Gestures::Install() {
    Input::Install();
    auto& s = S();
    auto& app = Application::Get();
    if (s.hookId != 0 && app.HasHook(s.hookId)) return;
    // -90 puts this hook behind Input's -100 in the same phase, so the frame's events are ready.
    s.hookId = app.AddHook(FramePhase::Input, [] { Gestures::ProcessFrame(); }, -90);
}

void Gestures::Reset() {
    auto& s = S();
    DropFingers(s);
    s.lastFrame = 0;
    onFingerDown.Clear();
    onFingerSet.Clear();
    onFingerUp.Clear();
    onFingerTap.Clear();
    onFingerSwipe.Clear();
    onFingerHold.Clear();
    overInterface = nullptr;
}

void Gestures::ProcessFrame() {
    (void)kAutoInstall;
    auto& s = S();
    if (Time::frameCount <= s.lastFrame) DropFingers(s);  // clock reset: a new session
    s.lastFrame = Time::frameCount;

    // released fingers live for the frame of their release only
    for (Finger* f : s.fingers)
        if (!f->set) s.used[f->index] = false;
    std::erase_if(s.fingers, [](Finger* f) { return !f->set; });
    for (Finger* f : s.fingers) {
        f->down = f->up = f->tap = f->swipe = false;
        // Must come before the events are read, or the frame's delta would lose their movement.
        f->lastScreenPosition = f->screenPosition;
        f->age += Time::unscaledDeltaTime;
    }

    using T = InputEvent::Type;
    for (const auto& fe : Input::frameEvents()) {
        if (fe.synthetic) continue;
        const InputEvent& e = fe.event;
        if (e.type != T::PointerDown && e.type != T::PointerMove && e.type != T::PointerUp && e.type != T::FocusLost)
            continue;
        if (e.type == T::FocusLost) {
            for (int id = 0; id < kMaxFingers; ++id)
                if (Finger* f = FindSet(s, id)) OnUp(s, id, f->screenPosition, /*cancelled=*/true);
            continue;
        }
        if (e.pointerId == 0 && e.button != 1) continue;  // only the left mouse button is a finger
        Vec2 pos{e.x, static_cast<float>(Screen::height) - e.y};
        if (e.type == T::PointerDown) OnDown(s, e.pointerId, pos);
        else if (e.type == T::PointerUp) OnUp(s, e.pointerId, pos);
        else if (Finger* f = FindSet(s, e.pointerId)) Track(*f, pos);
    }

    for (size_t i = 0; i < s.fingers.size(); ++i) {
        Finger* f = s.fingers[i];
        if (!f->set) continue;
        onFingerSet.Invoke(*f);
        // maxTravel does not shrink during a press, so a finger that once strayed too far cannot
        // become a hold by returning.
        if (!f->old && f->set && f->age >= holdThreshold && f->maxTravel <= holdMaxMovement) {
            f->old = true;
            onFingerHold.Invoke(*f);
        }
    }
}

const std::vector<Finger*>& Gestures::fingers() { return S().fingers; }

// The result is one shared list that the next call overwrites. With three fingers touching, one of
// them begun over the interface, a required count of 2 gives two fingers by default and a count of
// 3 gives none.
const std::vector<Finger*>& Gestures::GetFingers(bool ignoreStartedOverGui, int requiredFingerCount) {
    auto& s = S();
    s.scratch.clear();
    for (Finger* f : s.fingers)
        if (f->set && !(ignoreStartedOverGui && f->startedOverGui)) s.scratch.push_back(f);
    if (requiredFingerCount > 0 && static_cast<int>(s.scratch.size()) != requiredFingerCount) s.scratch.clear();
    return s.scratch;
}

Vec2 Gestures::GetScreenCenter(const std::vector<Finger*>& fs) {
    if (fs.empty()) return Vec2{0, 0};
    Vec2 c{0, 0};
    for (Finger* f : fs) c += f->screenPosition;
    return c / static_cast<float>(fs.size());
}

Vec2 Gestures::GetLastScreenCenter(const std::vector<Finger*>& fs) {
    if (fs.empty()) return Vec2{0, 0};
    Vec2 c{0, 0};
    for (Finger* f : fs) c += f->lastScreenPosition;
    return c / static_cast<float>(fs.size());
}

Vec2 Gestures::GetScreenDelta(const std::vector<Finger*>& fs) { return GetScreenCenter(fs) - GetLastScreenCenter(fs); }

Vec3 Gestures::GetWorldDelta(const std::vector<Finger*>& fs, float depth, const ScreenToWorld& toWorld) {
    if (fs.empty() || !toWorld) return Vec3{0, 0, 0};
    return toWorld(Vec3{GetScreenCenter(fs), depth}) - toWorld(Vec3{GetLastScreenCenter(fs), depth});
}

} // namespace engine
