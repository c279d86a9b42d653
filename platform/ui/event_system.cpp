/*
 * Turns a frame's pointer events into press, drag and click calls on interface widgets. Update
 * folds the events into one position with down, held and up flags and hands them to
 * ProcessPointer, which hit-tests the position and finds the handler to call. The pressed object
 * and its handler are remembered between frames and receive the later calls even when the pointer
 * has left them. Any callback may drop that press through Forget, so the state is checked again
 * between calls.
 */
#include "platform/ui/event_system.h"

#include <exception>

#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

#include "platform/app/input_events.h"
#include "platform/input/input.h"
#include "platform/time/time.h"

namespace engine::ui {

EventSystem& EventSystem::current() {
    static EventSystem* e = new EventSystem;  // never freed: widgets may go after static destructors
    return *e;
}

Graphic* EventSystem::Raycast(Vec2 p) {
    auto& hits = UiSystem::CurrentHitTargets();
    // Walks from the back, because later targets lie on top of earlier ones.
    for (size_t i = hits.size(); i-- > 0;) {
        Graphic* g = hits[i].graphic;
        // switched off since the frame was drawn
        if (!g->isActiveAndEnabled()) continue;
        RectTransform* rt = g->rectTransform();
        if (rt && rt->ContainsScreenPoint(p)) return g;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(Vec2 p) { return Raycast(p) != nullptr; }

bool EventSystem::IsPointerOverGameObject() { return hasPosition_ && IsPointerOverGameObject(data_.position); }

// Climbs from the hit object to the nearest selectable, so a label inside a button presses the
// button. The owner is written only when a handler is returned.
PointerHandler* EventSystem::HandlerFor(GameObject* go, GameObject** owner) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject().components()) {
            // The role bit is what makes the unchecked cast below valid.
            if (c->destroyed() || !(c->roles() & kRoleSelectable)) continue;
            if (PointerHandler* h = static_cast<Selectable*>(c.get())) {
                if (!h->AcceptsPointer()) return nullptr;  // a disabled button swallows the press
                *owner = &t->gameObject();
                return h;
            }
        }
    }
    return nullptr;
}

// Climbs from each current hit target looking for the pressed object. A press therefore also
// counts as gone when no hit target is left on or below that object.
bool EventSystem::PressStillLive() const {
    // Only objects reachable from the current layout are touched, so a pressed
    // object that was destroyed is never dereferenced.
    for (auto& h : UiSystem::CurrentHitTargets())
        for (const Transform* t = &h.graphic->transform(); t; t = t->parent())
            if (&t->gameObject() == data_.pointerPress) return true;
    return false;
}

// Keeps an exception in a widget from cutting the pointer sequence short: it is logged, and the
// caller goes on to update its press state.
void EventSystem::Guard(const char* what, PointerHandler* h, void (PointerHandler::*fn)(PointerEventData&)) {
    try {
        (h->*fn)(data_);
    } catch (const std::exception& e) {
        LogLine(LogLevel::Error) << "interface " << what << " failed: " << e.what();
    } catch (...) {
        LogLine(LogLevel::Error) << "interface " << what << " failed";
    }
}

// Clears the press without calling the handler, so no pointer up or end drag follows. Another
// object's press is left alone.
void EventSystem::Forget(GameObject& go) {
    if (data_.pointerPress == &go) {
        data_.pointerPress = nullptr;
        pressHandler_ = nullptr;
        data_.dragging = false;
    }
}

void EventSystem::ProcessPointer(Vec2 pos, bool down, bool held, bool up) {
    // The first known position has nothing to be compared with, so it yields no movement.
    data_.delta = hasPosition_ ? pos - data_.position : Vec2(0, 0);
    data_.position = pos;
    hasPosition_ = true;
    Graphic* top = Raycast(pos);
    data_.pointerEnter = top ? &top->gameObject() : nullptr;

    if (data_.pointerPress && !PressStillLive()) Forget(*data_.pointerPress);

    if (down) {
        if (data_.pointerPress) {  // a press we never saw released
            Guard("pointer up", pressHandler_, &PointerHandler::OnPointerUp);
            Forget(*data_.pointerPress);
        }
        GameObject* owner = nullptr;
        PointerHandler* h = HandlerFor(data_.pointerEnter, &owner);
        data_.pressPosition = pos;
        data_.dragging = false;
        if (h) {
            // Recorded before the callback, so that a handler that disables its own object can
            // have the press dropped by Forget.
            data_.pointerPress = owner;
            pressHandler_ = h;
            Guard("pointer down", h, &PointerHandler::OnPointerDown);
        }
    }
    // The frame of the press never drags. The release frame does count, so a quick flick still
    // gets its begin drag and drag before the end.
    if (data_.pointerPress && (held || up) && !down) {
        // Measured from the press, not from the last frame, so slow movement adds up. From (100,
        // 100) to (106, 108) is exactly 10 pixels, which meets the default threshold.
        if (!data_.dragging && glm::length(pos - data_.pressPosition) >= dragThreshold) {
            data_.dragging = true;
            Guard("begin drag", pressHandler_, &PointerHandler::OnBeginDrag);
        }
        // The begin drag handler may have dropped the press, so it is tested again.
        if (data_.dragging && data_.pointerPress && glm::length(data_.delta) > 0)
            Guard("drag", pressHandler_, &PointerHandler::OnDrag);
    }
    if (up && data_.pointerPress) {
        // Copies to compare with after each callback, which may clear the stored press.
        PointerHandler* h = pressHandler_;
        GameObject* press = data_.pointerPress;
        Guard("pointer up", h, &PointerHandler::OnPointerUp);
        // released over the pressed object (or one of its children): a click
        bool over = false;
        if (data_.pointerPress == press && data_.pointerEnter)
            for (Transform* t = &data_.pointerEnter->transform(); t; t = t->parent())
                if (&t->gameObject() == press) over = true;
        // Asked again because the pointer up handler may have disabled the widget. A drag does not
        // rule out a click; only the place of release matters.
        if (over && h->AcceptsPointer()) Guard("click", h, &PointerHandler::OnPointerClick);
        if (data_.pointerPress == press && data_.dragging) Guard("end drag", h, &PointerHandler::OnEndDrag);
        if (data_.pointerPress == press) {
            data_.pointerPress = nullptr;
            pressHandler_ = nullptr;
            data_.dragging = false;
        }
    }
}

void EventSystem::Update() {
    // the clock went back: a new session, nothing from the old one is held
    if (Time::frameCount <= lastFrame_) {
        data_ = PointerEventData{};
        pressHandler_ = nullptr;
        hasPosition_ = realHeld_ = false;
        realPos_ = {0, 0};
    }
    lastFrame_ = Time::frameCount;
    // Real pointer events only: key swipes press the pointer for the runner's
    // gesture reading and must not click buttons.
    bool down = false, up = false, moved = false;
    for (const auto& fe : Input::frameEvents()) {
        if (fe.synthetic) continue;
        const InputEvent& e = fe.event;
        // The release may never arrive once focus is lost. Only the held flag is cleared; the
        // recorded press waits for a later event.
        if (e.type == InputEvent::Type::FocusLost) realHeld_ = false;
        if (e.pointerId != 0) continue;
        using T = InputEvent::Type;
        if (e.type != T::PointerDown && e.type != T::PointerUp && e.type != T::PointerMove) continue;
        // Events measure y downwards from the top, the interface upwards from the bottom: y 100 in
        // a window 1334 high becomes 1234.
        realPos_ = {e.x, static_cast<float>(Screen::height) - e.y};
        moved = true;
        // Flags collect over the whole frame while the position keeps the last event, so a press
        // and release within one frame reach ProcessPointer together and can still click.
        if (e.type == T::PointerDown && e.button == 1) down = realHeld_ = true;
        if (e.type == T::PointerUp && e.button == 1) {
            up = true;
            realHeld_ = false;
        }
    }
    // Set before the early return, so it goes back to false in a frame without events.
    pressedThisFrame_ = down;
    // no pointer event this frame: nothing to hit-test
    if (!moved) return;
    ProcessPointer(realPos_, down, realHeld_ || up, up);
}

} // namespace engine::ui
