/*
 * Paints four square textures pixel by pixel from tiled noise and sine waves. Each public function
 * passes its shading lambda to Make and keeps the result in a local static, so later calls share
 * one texture. Every pattern has to repeat over kSize pixels, or seams show where copies meet.
 */
#include "runner/world_textures.h"

#include <algorithm>
#include <cmath>

#include "platform/render/procedural_textures.h"

namespace tavrin::WorldTextures {

using engine::Color;
using engine::TiledNoise;

namespace {

constexpr int kSize = 128;
constexpr float kTau = 6.2831853f;

template <class Shade> std::shared_ptr<engine::Texture> Make(Shade shade) {
    auto t = std::make_shared<engine::Texture>(kSize, kSize);
    t->repeat = true;
    // The unpainted texture is returned and then kept by the caller's static, so the flag counts
    // only at each picture's first call.
    if (!engine::Texture::paintPixels) return t;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Color c = shade(static_cast<float>(x), static_cast<float>(y));
            c.r = std::clamp(c.r, 0.f, 1.f);
            c.g = std::clamp(c.g, 0.f, 1.f);
            c.b = std::clamp(c.b, 0.f, 1.f);
            c.a = 1;
            t->SetPixel(x, y, c);
        }
    return t;
}

// octaves of noise that all repeat over the texture
float Fbm(float x, float y, int cells, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < 4; ++o) {
        // Scale and period double together: with 4 cells, x = 128 gives 4, 8, 16 and 32, exactly
        // one period of each octave.
        float f = static_cast<float>(cells << o) / kSize;
        sum += amp * TiledNoise(x * f, y * f, cells << o, seed + static_cast<uint32_t>(o));
        norm += amp;
        amp *= 0.5f;
    }
    // The weights add up to 0.9375; dividing by them keeps the sum within the noise's own range.
    return sum / norm;
}

Color Grey(float v) { return {v, v, v, 1}; }

} // namespace

std::shared_ptr<engine::Texture> SandRipples() {
    static auto t = Make([](float x, float y) {
        float warp = Fbm(x, y, 4, 3) * 10.f;
        // The wave count must stay whole for the rows to meet: 14 ripples, each about 9 pixels
        // high.
        float ripple = 0.5f + 0.5f * std::sin((y + warp) / kSize * kTau * 14.f);
        float grain = TiledNoise(x, y, kSize, 9);
        float v = 0.9f + 0.05f * ripple * ripple + 0.05f * (grain - 0.5f) + 0.07f * (Fbm(x, y, 2, 5) - 0.5f);
        return Color(v, v * 0.985f, v * 0.96f);
    });
    return t;
}

std::shared_ptr<engine::Texture> ForestFloor() {
    static auto t = Make([](float x, float y) {
        float patches = Fbm(x, y, 4, 21);
        float tufts = TiledNoise(x * 0.5f, y * 0.5f, kSize / 2, 23);
        float v = 0.8f + 0.18f * patches + 0.08f * (tufts - 0.5f);
        Color c(v * 0.95f, v, v * 0.9f);
        // fallen leaves: small warm blotches
        float leaf = TiledNoise(x * 0.25f, y * 0.25f, kSize / 4, 29);
        // Above the threshold the leaf colour replaces the ground; k starts at 0.85, and noise of
        // 0.9 gives 0.882.
        if (leaf > 0.82f) {
            float k = 0.85f + 0.4f * (leaf - 0.82f);
            c = Color(1.0f * k, 0.86f * k, 0.55f * k);
        }
        return c;
    });
    return t;
}

std::shared_ptr<engine::Texture> RoadWear() {
    static auto t = Make([](float x, float y) {
        float wear = Fbm(x, y, 4, 41);
        float speck = TiledNoise(x, y, kSize, 43);
        float v = 0.84f + 0.14f * wear + (speck > 0.9f ? -0.12f : 0.f);
        float crack = std::fabs(Fbm(x, y, 8, 47) - 0.5f);
        // Only a narrow band around the middle value darkens, which draws thin lines along the
        // noise's contour. With wear 0.5, v falls from 0.91 to 0.73.
        if (crack < 0.012f) v -= 0.18f;
        return Grey(v);
    });
    return t;
}

std::shared_ptr<engine::Texture> Planks() {
    static auto t = Make([](float x, float y) {
        // 32 divides kSize, giving four planks; rows 0 and 1 of each are the dark gap.
        float band = std::fmod(y, 32.f) < 1.5f ? 0.7f : 1.f;  // gaps between planks
        float grain = 0.5f + 0.5f * std::sin((x + 12.f * Fbm(x, y, 2, 51)) / kSize * kTau * 6.f);
        float v = (0.86f + 0.1f * grain + 0.04f * TiledNoise(x, y, kSize, 53)) * band;
        return Grey(v);
    });
    return t;
}

} // namespace tavrin::WorldTextures
