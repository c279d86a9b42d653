#pragma once
// Turns swipes of the primary pointer into the hero's commands (and, with the
// developer keyboard on, keys into every command).
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace tavrin {

class PlayerController;

class PlayerInputController : public engine::Behaviour {
public:
    static constexpr float SWIPE_MIN_SQR = 144.f;  // 12 pixels

    bool keyInput = false;
    bool touchInput = true;
    PlayerController* controller = nullptr;  // found on this object when not given

    // once a frame, from the hero's update
    void InputDetect();

    static float GetAngleAtan2(engine::Vec2 from, engine::Vec2 to);
    static float GetMoveLength(engine::Vec2 from, engine::Vec2 to);
    static float RadToDegree(float radius);
    static float GetAngle(engine::Vec2 from, engine::Vec2 to);

    bool pressActive() const { return activeInput; }

private:
    void ReadKeys(PlayerController& pc);
    void ReadPointer(PlayerController& pc);
    bool activeInput = false;
    engine::Vec2 currentPos{0, 0};
};

} // namespace tavrin
