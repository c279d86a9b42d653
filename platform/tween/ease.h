#pragma once

namespace engine {

// Easing curves of tweens (the curves themselves come from Tweeny).
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// How a looping tween starts its next round.
enum class LoopType {
    Restart,  // jump back to the start value
    Yoyo,     // play backwards, then forwards again
};

} // namespace engine
