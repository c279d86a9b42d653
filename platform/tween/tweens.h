#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/tween/tween.h"

namespace engine {

class Transform;

// The tween manager. Factories start a tween and hand it back for chaining:
//
//   Tweens::LocalMoveY(hero.transform(), 0.8f, 0.25f).SetEase(Ease::OutBack);
//   Tweens::Value(0, 1, 2, [this](float v) { fill = v; }).OnComplete([this] { Done(); });
//
// Tweens advance once per frame in FramePhase::Tweens with Time::deltaTime (or the
// unscaled delta with SetUpdate(true)). Start values of transform tweens are read when
// the tween starts (after its delay), so a new tween goes on from wherever the object is.
// A tween of 0 s lands on its end value at the next tween update. Tweens of an object that
// is destroyed are dropped without completing; all tweens go when their scene goes.
class Tweens {
public:
    static Tween& Move(Transform& t, Vec3 to, float seconds);
    static Tween& LocalMove(Transform& t, Vec3 to, float seconds);
    static Tween& MoveX(Transform& t, float to, float seconds);
    static Tween& MoveY(Transform& t, float to, float seconds);
    static Tween& MoveZ(Transform& t, float to, float seconds);
    static Tween& LocalMoveX(Transform& t, float to, float seconds);
    static Tween& LocalMoveY(Transform& t, float to, float seconds);
    static Tween& LocalMoveZ(Transform& t, float to, float seconds);
    // Euler angles in degrees; each axis turns the short way round (at most 180 degrees).
    static Tween& Rotate(Transform& t, Vec3 eulerTo, float seconds);
    static Tween& LocalRotate(Transform& t, Vec3 eulerTo, float seconds);
    static Tween& Scale(Transform& t, Vec3 to, float seconds);
    static Tween& Value(float from, float to, float seconds, std::function<void(float)> setter);
    // Wobbles the local scale around its value at the start and lands back on it:
    // `vibrato` shakes, each up to `strength` (fading), turned up to `randomness` degrees.
    static Tween& ShakeScale(Transform& t, float seconds, float strength = 1.f, int vibrato = 10, float randomness = 90.f);

    // Ends every tween of the target (with complete: landing on the end value, OnComplete runs).
    // Returns how many were ended.
    static int Kill(const void* target, bool complete = false);
    static int Kill(const std::string& id, bool complete = false);
    static int Complete(const void* target) { return Kill(target, true); }
    static int Complete(const std::string& id) { return Kill(id, true); }
    // a text literal is an id, never a target address
    static int Kill(const char* id, bool complete = false) { return Kill(std::string(id), complete); }
    static int Complete(const char* id) { return Kill(std::string(id), true); }
    static bool IsTweening(const char* id) { return IsTweening(std::string(id)); }
    static bool IsTweening(const void* target);
    static bool IsTweening(const std::string& id);
    static void KillAll(bool complete = false);
    static int activeCount();

    // One step of every tween; the application calls it in FramePhase::Tweens.
    static void Update();
    // Steps with explicit deltas (tests, tools).
    static void Step(float scaledDt, float unscaledDt);

private:
    static Tween& Make();
    static Tween& MakeTransform(Transform& t, int kind, float seconds, Vec3 to);
};

} // namespace engine
