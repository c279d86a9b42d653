/*
 * Stores the named uniform values of a full-screen effect and supplies a ready height fog shader.
 * Setters only fill the maps, and the getters read them back without adding entries, giving zero
 * for unknown names. Any GL program is handed to the release hook on destruction.
 */
#include "platform/render/post_effect.h"

#include <glm/gtc/matrix_access.hpp>

#include "platform/render/renderer.h"

namespace engine {

PostEffect::PostEffect() { Renderer::EnsureInstalled(); }

PostEffect::~PostEffect() {
    if (glProgram && releaseHook) releaseHook(glProgram, glContext);
}

void PostEffect::SetMatrixRows(const std::string& name, Vec4 r0, Vec4 r1, Vec4 r2, Vec4 r3) {
    // glm indexes a matrix by column, so the vectors are written row by row; passing them to the
    // constructor would store the transpose.
    Mat4 m(1.f);
    m = glm::row(m, 0, r0);
    m = glm::row(m, 1, r1);
    m = glm::row(m, 2, r2);
    m = glm::row(m, 3, r3);
    matrices[name] = m;
}

float PostEffect::GetFloat(const std::string& name) const {
    auto it = floats.find(name);
    return it == floats.end() ? 0.f : it->second;
}

Vec4 PostEffect::GetVector(const std::string& name) const {
    auto it = vectors.find(name);
    return it == vectors.end() ? Vec4(0) : it->second;
}

const char* PostEffect::HeightFogSource() {
    // Fog thins with height: with _FogStart 0 and _FogEnd 10, a point at y 2.5 gets density 0.75.
    // With a _FogReach of 50 nothing shows up to depth 10, and at depth 60 the factor is 1 -
    // exp(-1), about 0.63.
    return R"GLSL(
uniform mat4 _FrustumCornersRay;
uniform vec4 _FogColor;
uniform float _FogStart;
uniform float _FogEnd;
uniform float _FogSpeedX;
uniform float _FogSpeedY;
uniform float _FogAmplitude;
uniform sampler2D _NoiseTex;
uniform float _FogReach;

void main() {
    float depth = LinearEyeDepth(texture(_CameraDepthTexture, v_uv).r);
    // rows of the matrix are the corner rays; mix them for this pixel
    mat4 rays = transpose(_FrustumCornersRay);
    vec3 ray = (rays[0] * v_corner.x + rays[1] * v_corner.y + rays[2] * v_corner.z + rays[3] * v_corner.w).xyz;
    vec3 world = _WorldSpaceCameraPos + depth * ray;
    vec2 scroll = _Time.y * vec2(_FogSpeedX, _FogSpeedY);
    float noise = (texture(_NoiseTex, world.xz * 0.05 + scroll).r - 0.5) * _FogAmplitude;
    // thick below _FogStart, gone above _FogEnd
    float span = max(abs(_FogEnd - _FogStart), 1e-4);
    float density = clamp((_FogEnd - world.y) / span, 0.0, 1.0);
    // with a reach the fog is clear near the camera and thickens over that distance
    float reach = _FogReach > 0.0 ? 1.0 - exp(-max(depth - 0.2 * _FogReach, 0.0) / _FogReach) : 1.0;
    density = clamp(density * reach * (1.0 + noise), 0.0, 1.0);
    vec4 c = texture(_MainTex, v_uv);
    fragColor = vec4(mix(c.rgb, _FogColor.rgb, density * _FogColor.a), c.a);
}
)GLSL";
}

} // namespace engine
