#pragma once
// The run camera's low fog: an image effect that thickens toward the ground and
// the distance, with a scrolling noise, and its fade controller.
#include <memory>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/render/post_effect.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace tavrin {

class NoiseHeightFog : public engine::PostEffect {
public:
    // the fog shader (fragment source for the post effect); empty: none
    std::string fogShader;
    engine::Color fogColor = engine::Color::White();
    float fogStart = 0, fogEnd = 2;
    float fogSpeedX = 0, fogSpeedY = 0;
    float fogAmplitude = 0;
    float fogReach = 0;  // > 0: clear near the camera, thickening over this distance
    std::shared_ptr<engine::Texture> noiseTex;

    void Start() override;
    void OnRenderImage(engine::Camera& camera) override;
    void OnPrepare() override;

    // the effect's material: the shader made usable, else false (the image is copied unchanged)
    bool material();
    engine::Camera* camera();
    engine::Transform* cameraTransform();

    // 64 x 64 tiling value noise, made once.
    static std::shared_ptr<engine::Texture> NoiseTexture();

private:
    engine::Camera* m_Camera = nullptr;
    engine::Transform* m_CameraTransform = nullptr;
};

// Fades the fog on the same object to new values over `m_fDuration` seconds.
class FogManager : public engine::Behaviour {
public:
    static inline FogManager* s_Instance = nullptr;
    static FogManager* Instance() { return s_Instance; }

    float m_fDuration = 1.f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowFog(engine::Color color, float start, float end, float speedX, float speedY, float amplitude);
    bool fading() const { return m_fTime > 0; }
    NoiseHeightFog* fog() const { return fog_; }

private:
    NoiseHeightFog* fog_ = nullptr;
    float m_fTime = 0;
    engine::Color m_FogColor, m_TargetColor;
    float m_FogStart = 0, m_FogEnd = 0, m_FogSpeedX = 0, m_FogSpeedY = 0, m_FogAmplitude = 0;
    float m_TargetStart = 0, m_TargetEnd = 0, m_TargetSpeedX = 0, m_TargetSpeedY = 0, m_TargetAmplitude = 0;
};

} // namespace tavrin
