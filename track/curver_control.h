#pragma once
// Owns the world bend the curved shaders read, pushes it every frame and eases
// it to a new setting on request.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace tavrin {

class CurverControl : public engine::Behaviour {
public:
    static inline CurverControl* Instance = nullptr;

    engine::Vec4 _NearCurve{0, 0, 0, 0};
    engine::Vec4 _FarCurve{0, 0, 0, 0};
    float _Dist = 250;
    float changeTime = 6;
    int deltaId = 0;
    bool inReset = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ResetCurverControl(engine::Vec4 nearCurve, engine::Vec4 farCurve);
    // the straight-ahead look of the town
    void PianYi();
    // pushes the three globals now
    void Push() const;

private:
    engine::Vec4 nearFrom_{0}, nearTo_{0}, farFrom_{0}, farTo_{0};  // the ends of the easing under way
};

} // namespace tavrin
