/*
 * Hands two curve vectors and a distance to the shaders as globals on each Update, and blends the
 * vectors to new targets over changeTime. TrackMoveData steps through four curve numbers and
 * passes their targets to the live Instance; both sides check inReset, so one blend cannot start
 * over another.
 */
#include "track/curver_control.h"

#include <cstdio>

#include "platform/core/log.h"
#include "platform/render/shader.h"
#include "platform/tween/tweens.h"
#include "runner/game_data.h"
#include "track/track_links.h"
#include "track/track_move_data.h"

namespace tavrin {

void CurverControl::Start() { Instance = this; }

void CurverControl::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    // The tween callbacks hold a raw this, so they must not outlive the object.
    engine::Tweens::Kill(this);
}

void CurverControl::Update() { Push(); }

void CurverControl::Push() const {
    engine::Shader::SetGlobalVector("_NearCurve", _NearCurve);
    engine::Shader::SetGlobalVector("_FarCurve", _FarCurve);
    engine::Shader::SetGlobalFloat("_Dist", _Dist);
}

void CurverControl::ResetCurverControl(engine::Vec4 nearCurve, engine::Vec4 farCurve) {
    if (inReset) return;
    inReset = true;
    // the ends live here, so the tweens capture only `this` and fit std::function's own storage
    nearFrom_ = _NearCurve;
    farFrom_ = _FarCurve;
    nearTo_ = nearCurve;
    farTo_ = farCurve;
    engine::Tweens::Value(0.f, 1.f, changeTime, [this](float t) {
        _NearCurve = nearFrom_ + (nearTo_ - nearFrom_) * t;
    }).SetTarget(this).OnComplete([this] { inReset = false; });
    engine::Tweens::Value(0.f, 1.f, changeTime, [this](float t) {
        _FarCurve = farFrom_ + (farTo_ - farFrom_) * t;
    }).SetTarget(this);
}

void CurverControl::PianYi() {
    // Takes effect without a blend; one still running overwrites both vectors on its next step.
    _NearCurve = engine::Vec4(0, -50, 0, 0);
    _FarCurve = engine::Vec4(0, 15000, 0, 0);
}

void TrackMoveData::ResetCurverControl() {
    auto* cc = CurverControl::Instance;
    // Leaving before ranId advances keeps a refused change from skipping a curve.
    if (!cc || cc->inReset) return;
    const int r = ranId + 1;
    if (engine::Log::Wants(engine::LogLevel::Info)) {
        char line[48];  // formatted on the stack: the line costs no allocation mid-run
        std::snprintf(line, sizeof line, "CurverControl ranId: %d", r);
        engine::Log::Info(line);
    }
    cc->deltaId = r;
    auto& links = TrackLinks::Get();
    if (links.noiseFogOff) links.noiseFogOff();
    if (r == 1 && GameData::Instance()->m_RunDistance >= 500.f && links.stopRain) links.stopRain();
    cc->ResetCurverControl(GetNearVec(r), GetFarVec(r));
    // ranId 3 gives r = 4, then wraps to 0, so r is 1 next time.
    ranId = (ranId + 1) % 4;
}

} // namespace tavrin
