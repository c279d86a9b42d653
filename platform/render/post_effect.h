#pragma once
// A full-screen image effect of the camera on the same object (one per
// camera). While it is enabled the camera renders into an off-screen image
// with a depth texture, then the effect's fragment shader draws that image to
// the screen. Derive from it (the game's fog does) or use it as is.
//
// The fragment source is GLSL 3.30 without the #version line; it is appended
// to this preamble:
//   in vec2 v_uv;                // 0..1, origin bottom-left
//   in vec4 v_corner;            // weights of the corners bottom-left, bottom-right, top-right, top-left
//   out vec4 fragColor;
//   uniform sampler2D _MainTex;              // the camera's image
//   uniform sampler2D _CameraDepthTexture;   // its depth, 0..1
//   uniform vec4 _CameraParams;              // near, far, 1 when orthographic, aspect
//   uniform vec3 _WorldSpaceCameraPos;
//   uniform vec4 _Time;                      // t/20, t, 2t, 3t in seconds of game time
//   float LinearEyeDepth(float d);           // depth texture value -> distance along the view axis
// plus every uniform set through SetFloat/SetVector/SetColor/SetMatrix/SetTexture
// (declare them in the source). Texture samplers that were never set read white.
// An empty source, or one that fails to compile (logged once), copies the image unchanged.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace engine {

class Camera;

class PostEffect : public Behaviour {
public:
    PostEffect();
    ~PostEffect() override;

    std::string fragmentSource;

    void SetFloat(const std::string& name, float v) { floats[name] = v; }
    void SetVector(const std::string& name, Vec4 v) { vectors[name] = v; }
    void SetColor(const std::string& name, Color c) { vectors[name] = {c.r, c.g, c.b, c.a}; }
    void SetMatrix(const std::string& name, const Mat4& m) { matrices[name] = m; }
    // a matrix whose rows (as GLSL's transpose(m)[i] reads them) are r0..r3
    void SetMatrixRows(const std::string& name, Vec4 r0, Vec4 r1, Vec4 r2, Vec4 r3);
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t) { textures[name] = std::move(t); }
    float GetFloat(const std::string& name) const;
    Vec4 GetVector(const std::string& name) const;

    // Called on each rendered frame of the camera, just before the effect draws:
    // the place to refresh uniforms that follow the camera.
    virtual void OnRenderImage(Camera& /*camera*/) {}
    // Before the scene's first frame, drawn or not: set the shader and pictures up as a
    // frame would, so the renderer builds them then (Renderer::Prepare).
    virtual void OnPrepare() {}

    // Image effects work on every backend here (headless accepts and skips them).
    static bool IsSupported() { return true; }

    // A ready height fog reading "_FrustumCornersRay" (rows: bottom-left,
    // bottom-right, top-right, top-left rays scaled so ray * eye depth is the
    // offset from the camera), "_FogColor", "_FogStart", "_FogEnd",
    // "_FogSpeedX", "_FogSpeedY", "_FogAmplitude" and "_NoiseTex"; with "_FogReach" > 0
    // it is clear near the camera and thickens over that distance.
    static const char* HeightFogSource();

    std::unordered_map<std::string, float> floats;
    std::unordered_map<std::string, Vec4> vectors;
    std::unordered_map<std::string, Mat4> matrices;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures;

    // GL state of the compiled effect
    uint32_t glProgram = 0;
    std::string compiledSource;
    bool compileFailed = false;
    uint32_t glContext = 0;
    static inline void (*releaseHook)(uint32_t program, uint32_t glContext) = nullptr;
};

} // namespace engine
