#pragma once
// Global shader values shared by every material, and the curved-world bend
// they drive.
#include <string>
#include <unordered_map>

#include "platform/core/math.h"

namespace engine {

class Shader {
public:
    static void SetGlobalVector(const std::string& name, Vec4 v);
    static void SetGlobalFloat(const std::string& name, float v);
    static void SetGlobalColor(const std::string& name, Color c) { SetGlobalVector(name, {c.r, c.g, c.b, c.a}); }
    // unknown names read as zero
    static Vec4 GetGlobalVector(const std::string& name);
    static float GetGlobalFloat(const std::string& name);
    static bool HasGlobal(const std::string& name);
    static void ClearGlobals();

    // The curved-world bend (the same formula runs in the vertex shader of
    // curved materials). With z the depth of a vertex in camera space,
    //   d    = max(z, 0) / _Dist              (no bend while _Dist <= 0)
    //   bend = _NearCurve.xy * d^2  +  _FarCurve.xy * d^3 / 1000
    // is added to the vertex's camera-space x and y before projection.
    // The near term shapes the first stretch of road, the far term (in
    // thousandths, since it grows with the cube) the horizon: negative y makes
    // the road fall away, x swings it left (-) or right (+). Depth is
    // unchanged, so sorting and the depth buffer see the straight world.
    static Vec2 CurveOffset(float viewDepth);
    static Vec3 CurveViewPoint(Vec3 viewPoint) {
        Vec2 o = CurveOffset(viewPoint.z);
        return {viewPoint.x + o.x, viewPoint.y + o.y, viewPoint.z};
    }

    // bumped whenever a global changes (the renderer re-sends uniforms then)
    static unsigned version();

private:
    struct Store {
        std::unordered_map<std::string, Vec4> vectors;
        std::unordered_map<std::string, float> floats;
        unsigned version = 1;
    };
    static Store& store();
};

} // namespace engine
