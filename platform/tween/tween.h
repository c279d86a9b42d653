#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <tweeny/tweeny.h>

#include "platform/core/math.h"
#include "platform/tween/ease.h"

namespace engine {

class GameObject;
class Transform;

// One running tween, made by the factories of Tweens and owned by them.
// The reference stays valid while the tween runs; once it has completed or been
// killed the object is recycled, so keep an id or a target, not the reference.
class Tween {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease);
    // Seconds before the tween starts; its start value is taken when the delay is over.
    Tween& SetDelay(float seconds);
    // n rounds in all (-1: endless; 0 and 1 both play once).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> fn);
    // Called after every step with the progress of the current round (0..1).
    Tween& OnUpdate(std::function<void()> fn);
    Tween& SetId(std::string id);
    // What Tweens::Kill(target) and IsTweening(target) match (a transform tween's own
    // Transform by default).
    Tween& SetTarget(const void* target);
    // true: advance with unscaled time, so it runs while the game's clock stands.
    Tween& SetUpdate(bool ignoreTimeScale);
    // Ties the tween to an object: it is dropped, without completing, when that object
    // is destroyed. Transform tweens are tied to their object already.
    Tween& SetLink(GameObject& go);

    // Ends this tween now; with complete, it lands on its final value and OnComplete runs.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    bool active() const { return alive_; }
    const std::string& id() const { return id_; }
    const void* target() const { return target_; }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    int loops() const { return loops_; }
    int completedLoops() const { return completedLoops_; }
    Ease ease() const { return ease_; }
    // elapsed seconds in the current round (after the delay)
    float elapsed() const { return elapsed_; }

private:
    friend class Tweens;
    friend struct TweenInternals;
    enum class Kind : uint8_t { Move, LocalMove, MoveAxis, LocalMoveAxis, Rotate, LocalRotate, Scale, Value, ShakeScale };
    Tween() = default;
    void Reset();
    void BuildCurve();
    // advances by dt; returns true when the tween has finished
    bool Advance(float dt);
    void CaptureStart();
    void Apply(float roundProgress);
    void FinishNow();

    Kind kind_ = Kind::Value;
    Transform* transform_ = nullptr;
    GameObject* link_ = nullptr;
    const void* target_ = nullptr;
    int axis_ = 0;
    Vec3 from_{0}, to_{0};
    Vec3 shakeStrength_{0};
    std::array<Vec3, 16> shakePoints_{};
    int shakeCount_ = 0;
    std::function<void(float)> setter_;
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
    std::string id_;
    tweeny::tween<float> curve_;
    Ease ease_ = Ease::OutQuad;
    LoopType loopType_ = LoopType::Restart;
    float duration_ = 0;
    float delay_ = 0;
    float delayLeft_ = 0;
    float elapsed_ = 0;
    int loops_ = 1;
    int completedLoops_ = 0;
    bool ignoreTimeScale_ = false;
    bool started_ = false;
    bool alive_ = false;
    bool curveBuilt_ = false;
    Ease curveEase_ = Ease::OutQuad;  // the ease curve_ was built for
    bool fromGiven_ = false;
};

} // namespace engine
