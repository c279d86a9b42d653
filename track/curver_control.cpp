#include "track/curver_control.h"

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
    const engine::Vec4 nearFrom = _NearCurve, farFrom = _FarCurve;
    engine::Tweens::Value(0.f, 1.f, changeTime, [this, nearFrom, nearCurve](float t) {
        _NearCurve = nearFrom + (nearCurve - nearFrom) * t;
    }).SetTarget(this).OnComplete([this] { inReset = false; });
    engine::Tweens::Value(0.f, 1.f, changeTime, [this, farFrom, farCurve](float t) {
        _FarCurve = farFrom + (farCurve - farFrom) * t;
    }).SetTarget(this);
}

void CurverControl::PianYi() {
    _NearCurve = engine::Vec4(0, -50, 0, 0);
    _FarCurve = engine::Vec4(0, 15000, 0, 0);
}

void TrackMoveData::ResetCurverControl() {
    auto* cc = CurverControl::Instance;
    if (!cc || cc->inReset) return;
    const int r = ranId + 1;
    if (engine::Log::Wants(engine::LogLevel::Info))
        engine::Log::Info("CurverControl ranId: " + std::to_string(r));
    cc->deltaId = r;
    auto& links = TrackLinks::Get();
    if (links.noiseFogOff) links.noiseFogOff();
    if (r == 1 && GameData::Instance()->m_RunDistance >= 500.f && links.stopRain) links.stopRain();
    cc->ResetCurverControl(GetNearVec(r), GetFarVec(r));
    ranId = (ranId + 1) % 4;
}

} // namespace tavrin
