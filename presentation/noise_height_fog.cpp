/*
 * Fades a set of fog values over time and passes them, with the camera's corner rays, to an image
 * effect shader. FogManager finds or adds a NoiseHeightFog on its own object; ShowFog records the
 * present and wanted values, and Update writes their blend into the component's fields.
 * OnRenderImage sends those fields on as uniforms once material() has accepted the shader source.
 */
#include "presentation/noise_height_fog.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/procedural_textures.h"
#include "platform/time/time.h"

namespace tavrin {

using engine::Vec3;
using engine::Vec4;

namespace {
// uniform names made once: the longer ones would allocate on every frame
const std::string kRays = "_FrustumCornersRay", kColor = "_FogColor", kStart = "_FogStart", kEnd = "_FogEnd",
                  kSpeedX = "_FogSpeedX", kSpeedY = "_FogSpeedY", kAmplitude = "_FogAmplitude", kNoise = "_NoiseTex", kReach = "_FogReach";

float Lerp(float a, float b, float t) { return a + (b - a) * engine::mathf::Clamp01(t); }
engine::Color Lerp(engine::Color a, engine::Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
} // namespace

void NoiseHeightFog::Start() {
    if (!IsSupported()) {
        engine::Log::Warning("NoiseHeightFog: image effects are not supported here; the fog is off");
        set_enabled(false);
    }
}

// A failed compile counts only while compiledSource equals fogShader, so assigning a different
// fogShader gets a new try. Callers must stop on false, as the source is then empty.
bool NoiseHeightFog::material() {
    // no shader, or one that did not compile: the image goes through unchanged
    if (fogShader.empty() || (compileFailed && compiledSource == fogShader)) {
        fragmentSource.clear();
        return false;
    }
    if (fragmentSource != fogShader) fragmentSource = fogShader;
    return true;
}

engine::Camera* NoiseHeightFog::camera() {
    if (!m_Camera) m_Camera = gameObject().GetComponent<engine::Camera>();
    return m_Camera;
}

engine::Transform* NoiseHeightFog::cameraTransform() {
    if (!m_CameraTransform) m_CameraTransform = &transform();
    return m_CameraTransform;
}

void NoiseHeightFog::OnRenderImage(engine::Camera& cam) {
    if (!material()) return;
    engine::Transform& t = *cameraTransform();
    const float fov = cam.fieldOfView * engine::mathf::Deg2Rad, n = cam.nearClipPlane, aspect = cam.aspect();
    // Half the near plane's height; times the aspect it gives half the width.
    const float h = n * std::tan(fov * 0.5f);
    const Vec3 fwd = t.forward(), right = t.right(), up = t.up();
    const Vec3 toRight = right * h * aspect, toTop = up * h;
    Vec3 tl = fwd * n + toTop - toRight, tr = fwd * n + toRight + toTop;
    Vec3 bl = fwd * n - toTop - toRight, br = fwd * n + toRight - toTop;
    // scaled so that a ray times the linear eye depth is the offset to the world point
    const float s = glm::length(tl) / n;
    // The four corners are equally far from the eye, so the length taken from tl fits them all.
    // With a 90 degree view and aspect 1, tl is n * (-1, 1, 1) in right, up, forward terms, s is
    // 1.732 and the ray becomes (-1, 1, 1): one unit forward for each unit of depth.
    tl = glm::normalize(tl) * s;
    tr = glm::normalize(tr) * s;
    bl = glm::normalize(bl) * s;
    br = glm::normalize(br) * s;
    SetMatrixRows(kRays, Vec4(bl, 0), Vec4(br, 0), Vec4(tr, 0), Vec4(tl, 0));
    SetColor(kColor, fogColor);
    SetFloat(kStart, fogStart);
    SetFloat(kEnd, fogEnd);
    SetFloat(kSpeedX, fogSpeedX);
    SetFloat(kSpeedY, fogSpeedY);
    SetFloat(kAmplitude, fogAmplitude);
    SetFloat(kReach, fogReach);
    if (noiseTex) {
        // Runs on each rendered image, so the texture is set again only when it has changed.
        auto it = textures.find(kNoise);
        if (it == textures.end() || it->second != noiseTex) SetTexture(kNoise, noiseTex);
    }
}

void NoiseHeightFog::OnPrepare() {
    if (!material()) return;
    if (noiseTex) SetTexture(kNoise, noiseTex);
}

std::shared_ptr<engine::Texture> NoiseHeightFog::NoiseTexture() {
    // Made on the first call, then shared by every caller.
    static std::shared_ptr<engine::Texture> tex = [] {
        constexpr int kSize = 64;
        auto t = std::make_shared<engine::Texture>(kSize, kSize);
        t->repeat = true;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // 64 / 8 = 8 and 64 / 4 = 16 match the third arguments, so both layers tile at the
                // texture's edge and repeat without a seam. The weights add up to 1.
                float v = 0.6f * engine::TiledNoise(x / 8.f, y / 8.f, 8, 11u) +
                          0.4f * engine::TiledNoise(x / 4.f, y / 4.f, 16, 12u);
                t->SetPixel(x, y, engine::Color(v, v, v, 1));
            }
        return t;
    }();
    return tex;
}

void FogManager::Awake() { s_Instance = this; }

void FogManager::OnDestroy() {
    // A later manager may have taken over the instance, and must keep it.
    if (s_Instance == this) s_Instance = nullptr;
}

void FogManager::Start() {
    // a fade asked for before the first frame has set the fog up already
    if (fog_) return;
    fog_ = gameObject().GetComponent<NoiseHeightFog>();
    if (!fog_) fog_ = &gameObject().AddComponent<NoiseHeightFog>();
    // Overwrites the settings of a component found on the object too, so the first fade starts
    // from white and zeros.
    fog_->fogColor = engine::Color::White();
    fog_->fogStart = fog_->fogEnd = 0;
    fog_->fogSpeedX = fog_->fogSpeedY = 0;
    fog_->fogAmplitude = 0;
}

void FogManager::ShowFog(engine::Color color, float start, float end, float speedX, float speedY, float amplitude) {
    if (!fog_) Start();
    m_fTime = m_fDuration;
    // Starting from the present values lets a call in mid-fade carry on without a jump.
    m_FogColor = fog_->fogColor;
    m_FogStart = fog_->fogStart;
    m_FogEnd = fog_->fogEnd;
    m_FogSpeedX = fog_->fogSpeedX;
    m_FogSpeedY = fog_->fogSpeedY;
    m_FogAmplitude = fog_->fogAmplitude;
    m_TargetColor = color;
    m_TargetStart = start;
    m_TargetEnd = end;
    m_TargetSpeedX = speedX;
    m_TargetSpeedY = speedY;
    m_TargetAmplitude = amplitude;
}

void FogManager::Update() {
    if (m_fTime <= 0 || !fog_) return;
    // m_fTime counts down, so it weighs the old value and the target comes first. With 0.25 left,
    // a start going from 0 to 8 stands at 8 + (0 - 8) * 0.25 = 6.
    fog_->fogColor = Lerp(m_TargetColor, m_FogColor, m_fTime);
    fog_->fogStart = Lerp(m_TargetStart, m_FogStart, m_fTime);
    fog_->fogEnd = Lerp(m_TargetEnd, m_FogEnd, m_fTime);
    fog_->fogSpeedX = Lerp(m_TargetSpeedX, m_FogSpeedX, m_fTime);
    fog_->fogSpeedY = Lerp(m_TargetSpeedY, m_FogSpeedY, m_fTime);
    fog_->fogAmplitude = Lerp(m_TargetAmplitude, m_FogAmplitude, m_fTime);
    m_fTime -= engine::Time::deltaTime;
    if (m_fTime > 0) return;
    // The last blend was made with time still left, so the exact targets are written here. At zero
    // Update returns early and leaves the fog's fields alone.
    m_fTime = 0;
    fog_->fogColor = m_TargetColor;
    fog_->fogStart = m_TargetStart;
    fog_->fogEnd = m_TargetEnd;
    fog_->fogSpeedX = m_TargetSpeedX;
    fog_->fogSpeedY = m_TargetSpeedY;
    fog_->fogAmplitude = m_TargetAmplitude;
}

} // namespace tavrin
