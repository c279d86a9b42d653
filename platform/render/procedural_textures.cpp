/*
 * Fills square white textures whose alpha comes from a formula over the pixel position, and
 * computes value noise that tiles. Each texture function keeps its result in a function-local
 * static, so the pixels are worked out on the first call and later calls hand back the same shared
 * object. The noise keeps no state: equal arguments give equal values.
 */
#include "platform/render/procedural_textures.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kSize = 64;

template <class Alpha> std::shared_ptr<Texture> Make(Alpha alpha) {
    auto t = std::make_shared<Texture>(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples pixel centres, mapped to -1..1: x = 0 gives -0.984 and x = 63 gives 0.984,
            // so the picture is symmetric.
            float u = (x + 0.5f) / kSize * 2.f - 1.f, v = (y + 0.5f) / kSize * 2.f - 1.f;
            t->SetPixel(x, y, Color(1, 1, 1, std::clamp(alpha(u, v), 0.f, 1.f)));
        }
    return t;
}

float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

} // namespace

std::shared_ptr<Texture> ProceduralTextures::SoftDot() {
    static auto t = Make([](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        return 1.f - Smooth(0.f, 1.f, r);
    });
    return t;
}

std::shared_ptr<Texture> ProceduralTextures::SoftRing() {
    static auto t = Make([](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        // A bell curve around radius 0.78 (at 0.9 it has dropped to about 0.37), plus a faint
        // inner glow that ends at radius 0.8.
        return std::exp(-std::pow((r - 0.78f) / 0.12f, 2.f)) + 0.15f * (1.f - Smooth(0.f, 0.8f, r));
    });
    return t;
}

std::shared_ptr<Texture> ProceduralTextures::Sparkle() {
    static auto t = Make([](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        float core = 1.f - Smooth(0.f, 0.35f, r);
        float rays = std::max(1.f - Smooth(0.f, 0.12f, std::fabs(u)) , 1.f - Smooth(0.f, 0.12f, std::fabs(v)));
        rays *= 1.f - Smooth(0.2f, 1.f, r);
        return core + rays;
    });
    return t;
}

float TiledNoise(float x, float y, int period, uint32_t seed) {
    period = std::max(1, period);
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](int a, int b) {
        // C++ remainders keep the sign of the dividend, so adding the period and reducing again is
        // needed: with period 4, -1 stays -1, then becomes 3.
        a = ((a % period) + period) % period;
        b = ((b % period) + period) % period;
        return (Hash(a, b, seed) & 0xffff) / 65535.f;
    };
    float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

} // namespace engine
