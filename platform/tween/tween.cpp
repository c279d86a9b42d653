/*
 * Drives a float setter or a transform from a start to an end value along an easing curve. The
 * chained setters only store options. Advance uses up the delay, lets CaptureStart read the
 * starting state once, and then has Apply write the eased value, round by round, until the loops
 * are done. Its result tells the caller whether the tween is over. The alive_ flag ties this
 * together: setters and callbacks may kill the tween while it runs, so the flag is checked again
 * after they are called.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace engine {

namespace {
// Tweeny counts whole ticks of at most 65535 per point; a round is this many ticks.
constexpr uint16_t kTicks = 60000;

// Each curve runs from 0 to 1, so one curve per ease serves any value range; Apply does the
// blending.
template <class E> tweeny::tween<float> Curve(E easing) {
    return tweeny::from(0.f).to(1.f).during(kTicks).via(easing);
}

tweeny::tween<float> MakeCurve(Ease e) {
    using tweeny::easing;
    switch (e) {
    case Ease::Linear: return Curve(easing::linear);
    case Ease::InQuad: return Curve(easing::quadraticIn);
    case Ease::OutQuad: return Curve(easing::quadraticOut);
    case Ease::InOutQuad: return Curve(easing::quadraticInOut);
    case Ease::InCubic: return Curve(easing::cubicIn);
    case Ease::OutCubic: return Curve(easing::cubicOut);
    case Ease::InOutCubic: return Curve(easing::cubicInOut);
    case Ease::InQuart: return Curve(easing::quarticIn);
    case Ease::OutQuart: return Curve(easing::quarticOut);
    case Ease::InOutQuart: return Curve(easing::quarticInOut);
    case Ease::InSine: return Curve(easing::sinusoidalIn);
    case Ease::OutSine: return Curve(easing::sinusoidalOut);
    case Ease::InOutSine: return Curve(easing::sinusoidalInOut);
    case Ease::InExpo: return Curve(easing::exponentialIn);
    case Ease::OutExpo: return Curve(easing::exponentialOut);
    case Ease::InOutExpo: return Curve(easing::exponentialInOut);
    case Ease::InCirc: return Curve(easing::circularIn);
    case Ease::OutCirc: return Curve(easing::circularOut);
    case Ease::InOutCirc: return Curve(easing::circularInOut);
    case Ease::InBack: return Curve(easing::backIn);
    case Ease::OutBack: return Curve(easing::backOut);
    case Ease::InOutBack: return Curve(easing::backInOut);
    case Ease::InElastic: return Curve(easing::elasticIn);
    case Ease::OutElastic: return Curve(easing::elasticOut);
    case Ease::InOutElastic: return Curve(easing::elasticInOut);
    case Ease::InBounce: return Curve(easing::bounceIn);
    case Ease::OutBounce: return Curve(easing::bounceOut);
    case Ease::InOutBounce: return Curve(easing::bounceInOut);
    }
    // Reached only for a value outside the enum; it is the same ease that Reset chooses.
    return Curve(easing::quadraticOut);
}

// Shakes are decoration: they use their own generator so the game's seeded sequence
// does not depend on which effects happened to play.
uint32_t ShakeRandom() {
    // The state must not be zero, since shifts and xors of zero give zero for ever. All shakes
    // share this one sequence.
    static uint32_t s = 0x2545F491u;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}
// Uses 24 bits because a float holds integers of that size exactly; the result runs from 0 to 1,
// both included.
float ShakeUnit() { return static_cast<float>(ShakeRandom() & 0xFFFFFF) / static_cast<float>(0xFFFFFF); }

float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    // fmod keeps the sign of its input, so -30 comes out as -30 and is lifted to 330.
    return a < 0 ? a + 360.f : a;
}
} // namespace

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = std::max(0.f, seconds);
    // Once the tween has started, a new delay is stored but no longer holds it up.
    if (!started_) delayLeft_ = delay_;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Any negative count means endless and is kept as -1; 0 becomes 1, so a tween plays at least
    // one round.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return *this;
}

Tween& Tween::SetId(std::string id) {
    id_ = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    target_ = target;
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    ignoreTimeScale_ = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetLink(GameObject& go) {
    link_ = &go;
    return *this;
}

// Returns a tween to its defaults for reuse. The curve and its ease are left alone, so the next
// use can keep them if the ease is the same. The tween is not alive afterwards, and Advance does
// nothing until that is set again.
void Tween::Reset() {
    kind_ = Kind::Value;
    transform_ = nullptr;
    link_ = nullptr;
    target_ = nullptr;
    axis_ = 0;
    from_ = to_ = shakeStrength_ = Vec3(0);
    shakeCount_ = 0;
    setter_ = nullptr;
    onComplete_ = nullptr;
    onUpdate_ = nullptr;
    id_.clear();
    ease_ = Ease::OutQuad;
    loopType_ = LoopType::Restart;
    duration_ = delay_ = delayLeft_ = elapsed_ = 0;
    loops_ = 1;
    completedLoops_ = 0;
    ignoreTimeScale_ = false;
    started_ = false;
    alive_ = false;
    fromGiven_ = false;
}

void Tween::BuildCurve() {
    // copied from one made per ease: a reused tween's curve keeps its room, so this allocates
    // only the first time a tween gets a curve
    static const auto* curves = [] {
        auto* all = new std::vector<tweeny::tween<float>>;
        // The index is the enum value, so this relies on InOutBounce being the last ease; one
        // added after it would miss the table and be built anew by the fallback below.
        for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) all->push_back(MakeCurve(static_cast<Ease>(e)));
        return all;
    }();
    const auto i = static_cast<size_t>(ease_);
    if (i < curves->size()) curve_ = (*curves)[i];
    else curve_ = MakeCurve(ease_);
    curveEase_ = ease_;
    curveBuilt_ = true;
}

// Runs when the delay is over and not when the tween is made, so a transform that moved in the
// meantime starts from where it is now.
void Tween::CaptureStart() {
    started_ = true;
    if (!curveBuilt_ || curveEase_ != ease_) BuildCurve();
    if (kind_ == Kind::Value || !transform_) return;  // a value tween starts from its given value
    Transform& t = *transform_;
    switch (kind_) {
    case Kind::Move: from_ = t.position(); break;
    case Kind::LocalMove: from_ = t.localPosition(); break;
    // The single coordinate fills all three components, and Apply reads it back from x.
    case Kind::MoveAxis: from_ = Vec3(t.position()[axis_]); break;
    case Kind::LocalMoveAxis: from_ = Vec3(t.localPosition()[axis_]); break;
    case Kind::Rotate:
    case Kind::LocalRotate: {
        from_ = kind_ == Kind::Rotate ? t.eulerAngles() : t.localEulerAngles();
        // each axis the short way round
        for (int i = 0; i < 3; ++i) {
            // From 350 to 10 the difference is -340, which becomes 20, so the target is stored as
            // 370 and the turn passes through 360 instead of going back.
            float d = Wrap360(to_[i]) - from_[i];
            if (d > 180.f) d -= 360.f;
            if (d < -180.f) d += 360.f;
            to_[i] = from_[i] + d;
        }
        break;
    }
    case Kind::Scale: from_ = t.localScale(); break;
    case Kind::ShakeScale: {
        from_ = t.localScale();
        // Leaves one slot free for the closing zero point written after the loop.
        shakeCount_ = std::clamp(shakeCount_, 1, static_cast<int>(shakePoints_.size()) - 1);
        // For a shake, to_.x carries the randomness in degrees and not a target scale.
        float randomness = std::clamp(to_.x, 0.f, 180.f) * mathf::Deg2Rad;
        Vec3 dir = glm::normalize(Vec3(1, 1, 1));
        for (int i = 0; i < shakeCount_; ++i) {
            // strength fades out; each shake turns away from the last one by up to `randomness`
            float fade = 1.f - static_cast<float>(i) / static_cast<float>(shakeCount_);
            float yaw = (ShakeUnit() * 2 - 1) * randomness;
            float pitch = (ShakeUnit() * 2 - 1) * randomness;
            // The direction is negated before it is turned, so with a randomness of 0 the shakes
            // flip straight back and forth.
            dir = glm::normalize(Quat(Vec3(pitch, yaw, 0)) * -dir);
            shakePoints_[static_cast<size_t>(i)] = dir * shakeStrength_ * fade;
        }
        shakePoints_[static_cast<size_t>(shakeCount_)] = Vec3(0);
        break;
    }
    case Kind::Value: break;
    }
}

void Tween::Apply(float p) {
    if (!curveBuilt_ || curveEase_ != ease_) BuildCurve();  // SetEase after the start
    // Back and elastic eases leave the range 0 to 1 on purpose, so f is not clamped here and
    // values may overshoot their target.
    float f = curve_.peek(std::clamp(p, 0.f, 1.f));
    switch (kind_) {
    case Kind::Value:
        if (setter_) setter_(from_.x + (to_.x - from_.x) * f);
        break;
    case Kind::Move: transform_->set_position(from_ + (to_ - from_) * f); break;
    case Kind::LocalMove: transform_->set_localPosition(from_ + (to_ - from_) * f); break;
    case Kind::MoveAxis: {
        // Read afresh on each step and changed on one axis only, so other code can move the
        // remaining axes at the same time.
        Vec3 pos = transform_->position();
        pos[axis_] = from_.x + (to_.x - from_.x) * f;
        transform_->set_position(pos);
        break;
    }
    case Kind::LocalMoveAxis: {
        Vec3 pos = transform_->localPosition();
        pos[axis_] = from_.x + (to_.x - from_.x) * f;
        transform_->set_localPosition(pos);
        break;
    }
    case Kind::Rotate: transform_->set_eulerAngles(from_ + (to_ - from_) * f); break;
    case Kind::LocalRotate: transform_->set_localEulerAngles(from_ + (to_ - from_) * f); break;
    case Kind::Scale: transform_->set_localScale(from_ + (to_ - from_) * f); break;
    case Kind::ShakeScale: {
        // piecewise between the shake points, from the resting scale back to it
        float x = std::clamp(f, 0.f, 1.f) * static_cast<float>(shakeCount_ + 1);
        // With 3 shake points there are 4 segments: f = 0.5 gives x = 2, which is exactly the
        // second point. At f = 1 the limit keeps seg at 3 with u = 1, which lands on the zero
        // point and so on the resting scale.
        int seg = std::min(static_cast<int>(x), shakeCount_);
        float u = x - static_cast<float>(seg);
        Vec3 a = seg == 0 ? Vec3(0) : shakePoints_[static_cast<size_t>(seg - 1)];
        Vec3 b = shakePoints_[static_cast<size_t>(seg)];
        transform_->set_localScale(from_ + a + (b - a) * u);
        break;
    }
    }
}

// Returns true when the tween is over, whether it finished or was killed. A long frame can
// complete several rounds: with a duration of 0.1 and 0.25 elapsed, two rounds end and the third
// is shown half way.
bool Tween::Advance(float dt) {
    if (!alive_) return true;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return false;
        // With 0.01 of delay left and a frame of 0.016, the tween itself advances by 0.006.
        dt = -delayLeft_;  // what is left of this frame after the delay
        delayLeft_ = 0;
    }
    if (!started_) CaptureStart();
    elapsed_ += dt;
    for (;;) {
        // In Yoyo the rounds that follow an odd number of completed ones play in reverse.
        bool backwards = loopType_ == LoopType::Yoyo && (completedLoops_ % 2) == 1;
        float p = duration_ > 0 ? std::min(elapsed_ / duration_, 1.f) : 1.f;
        Apply(backwards ? 1.f - p : p);
        if (!alive_) return true;  // killed by a setter
        if (p < 1.f) break;
        ++completedLoops_;
        bool more = loops_ < 0 || completedLoops_ < loops_;
        // A duration of 0 ends after one round even with endless loops; otherwise elapsed_ would
        // not shrink and this loop could go on for ever.
        if (!more || duration_ <= 0) {
            if (onUpdate_) onUpdate_();
            alive_ = false;
            if (onComplete_) {
                // Moved out and called with the tween already dead, so it runs once, and the
                // callback may reset the tween without destroying the function being executed.
                auto fn = std::move(onComplete_);
                fn();
            }
            return true;
        }
        elapsed_ -= duration_;
        if (elapsed_ <= 0) {
            elapsed_ = 0;
            // a new round starts exactly now: show its first value
            bool back = loopType_ == LoopType::Yoyo && (completedLoops_ % 2) == 1;
            // Restart jumps to the start value here; a backwards Yoyo round begins at the end
            // value, where the last round stopped.
            Apply(back ? 1.f : 0.f);
            break;
        }
    }
    if (onUpdate_ && alive_) onUpdate_();
    return !alive_;
}

void Tween::FinishNow() {
    if (!alive_) return;
    if (delayLeft_ > 0 || !started_) {
        delayLeft_ = 0;
        // A tween finished before its first step still needs its start value, and a shake needs
        // its points, before Apply can work.
        if (!started_) CaptureStart();
    }
    if (loops_ > 0) {
        // the value the last round ends on
        bool lastBackwards = loopType_ == LoopType::Yoyo && ((loops_ - 1) % 2) == 1;
        Apply(lastBackwards ? 0.f : 1.f);
        completedLoops_ = loops_;
    } else {
        Apply(1.f);
    }
    alive_ = false;
    if (onComplete_) {
        auto fn = std::move(onComplete_);
        fn();
    }
}

void Tween::Kill(bool complete) {
    if (!alive_) return;
    if (complete) {
        FinishNow();
    } else {
        // Without completion the value stays where the last step left it, and onComplete_ is not
        // called.
        alive_ = false;
    }
}

} // namespace engine
