/*
 * Holds named vectors and floats in one process-wide store and works out the curve bend from them.
 * Setting or clearing raises the version even if no value really changed, so a reader can compare
 * version numbers instead of values.
 */
#include "platform/render/shader.h"

#include <algorithm>

namespace engine {

Shader::Store& Shader::store() {
    static Store s;
    return s;
}

void Shader::SetGlobalVector(const std::string& name, Vec4 v) {
    auto& s = store();
    s.vectors[name] = v;
    ++s.version;
}

void Shader::SetGlobalFloat(const std::string& name, float v) {
    auto& s = store();
    s.floats[name] = v;
    ++s.version;
}

Vec4 Shader::GetGlobalVector(const std::string& name) {
    auto& s = store();
    auto it = s.vectors.find(name);
    return it == s.vectors.end() ? Vec4(0) : it->second;
}

float Shader::GetGlobalFloat(const std::string& name) {
    auto& s = store();
    auto it = s.floats.find(name);
    return it == s.floats.end() ? 0.f : it->second;
}

bool Shader::HasGlobal(const std::string& name) {
    auto& s = store();
    return s.vectors.count(name) || s.floats.count(name);
}

void Shader::ClearGlobals() {
    auto& s = store();
    s.vectors.clear();
    s.floats.clear();
    ++s.version;
}

unsigned Shader::version() { return store().version; }

Vec2 Shader::CurveOffset(float z) {
    float dist = GetGlobalFloat("_Dist");
    // An unset _Dist reads as 0 and ends here, which also prevents a division by zero.
    if (dist <= 0) return {0, 0};
    float d = std::max(z, 0.f) / dist;
    Vec4 nearC = GetGlobalVector("_NearCurve"), farC = GetGlobalVector("_FarCurve");
    // With _Dist 100 and z 200, d is 2, so the near curve is weighted by 4 and the far curve by
    // 0.008.
    float d2 = d * d, d3 = d2 * d * 0.001f;
    return {nearC.x * d2 + farC.x * d3, nearC.y * d2 + farC.y * d3};
}

} // namespace engine
