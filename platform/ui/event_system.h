#pragma once
// Routes the primary pointer to the interface: hit tests raycast-target
// graphics (top-most wins, inactive objects never), then press, click and drag.
#include "platform/core/math.h"
#include "platform/ui/pointer_handler.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Graphic;

class EventSystem {
public:
    static EventSystem& current();

    // Is the pointer over interface? (Where the player's pointer last was.)
    bool IsPointerOverGameObject();
    // The same for any window point, origin bottom-left, y up.
    bool IsPointerOverGameObject(Vec2 screenBottomLeft);
    // The top-most raycast-target graphic at a window point (bottom-left origin), or null.
    Graphic* Raycast(Vec2 screenBottomLeft);

    // One frame of the pointer: position (bottom-left origin) and button 0 edges.
    // The frame hook feeds it from Input; tests may call it directly.
    void ProcessPointer(Vec2 position, bool down, bool held, bool up);
    // Reads this frame's pointer events from Input (key swipes excluded) and processes them.
    void Update();

    // Pixels the pointer must travel from the press before a drag begins.
    float dragThreshold = 10.f;
    // Drops a press held by this object (it was disabled or destroyed).
    void Forget(GameObject& go);
    GameObject* pressedObject() const { return data_.pointerPress; }
    // The player pressed the pointer this frame (key swipes do not count).
    bool pressedThisFrame() const { return pressedThisFrame_; }
    Vec2 pointerPosition() const { return data_.position; }

private:
    EventSystem() = default;
    PointerHandler* HandlerFor(GameObject* hitObject, GameObject** owner);
    bool PressStillLive() const;
    void Guard(const char* what, PointerHandler* h, void (PointerHandler::*fn)(PointerEventData&));

    PointerEventData data_;
    PointerHandler* pressHandler_ = nullptr;
    bool hasPosition_ = false;
    bool realHeld_ = false;
    bool pressedThisFrame_ = false;
    Vec2 realPos_{0, 0};
    long long lastFrame_ = -1;
};

} // namespace engine::ui
