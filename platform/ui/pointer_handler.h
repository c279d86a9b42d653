#pragma once
#include "platform/core/math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// One pointer's state as the handlers see it. Positions in window pixels,
// origin bottom-left, y up (as Input::mousePosition reports them).
struct PointerEventData {
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
    Vec2 pressPosition{0, 0};
    GameObject* pointerEnter = nullptr;   // object of the top-most graphic under the pointer
    GameObject* pointerPress = nullptr;   // object that took the press
    bool dragging = false;
};

// Implemented by components that react to the pointer (Button, Toggle, Slider,
// or a game behaviour). The event system calls the first handler found on the
// hit graphic's object or its parents.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    // Released over the object that took the press.
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    // false: this handler does not take the pointer now (a non-interactable button)
    virtual bool AcceptsPointer() const { return true; }
};

} // namespace engine::ui
