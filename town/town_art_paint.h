#pragma once
// The painter behind the town's pictures: anti-aliased shapes by signed distance
// into a rectangle of an atlas page (pixels, y down), an isometric pen on top of
// it, and the shelf packer of the atlas pages.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/math.h"
#include "platform/render/texture.h"
#include "platform/ui/sprite_painter.h"

namespace tavrin::town_paint {

using glm::vec2;
using engine::Color;

inline Color Hex(unsigned rgb, float a = 1.f) { return Color::FromHex(rgb, a); }
inline Color Shade(Color c, float f) { return {std::min(1.f, c.r * f), std::min(1.f, c.g * f), std::min(1.f, c.b * f), c.a}; }
inline Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Color Alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// integer hash and value noise, deterministic across runs
inline uint32_t Hash(int x, int y, uint32_t seed = 0) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
inline float Hash01(int x, int y, uint32_t seed = 0) { return (Hash(x, y, seed) & 0xffffff) / 16777215.f; }
inline float ValueNoise(float x, float y, uint32_t seed = 0) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed), c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}
inline float Fbm(float x, float y, uint32_t seed = 0) {
    return ValueNoise(x, y, seed) * 0.6f + ValueNoise(x * 2.1f, y * 2.1f, seed + 7) * 0.3f +
           ValueNoise(x * 4.3f, y * 4.3f, seed + 13) * 0.1f;
}

using engine::ui::SdPolygon;
using engine::ui::SdRoundedBox;
using engine::ui::SdSegment;

// The edge lines of a small convex polygon, for a quick inside distance.
struct Edges {
    vec2 n[8];
    float d[8];
    int count = 0;
    bool Build(const std::vector<vec2>& v) {
        int size = static_cast<int>(v.size());
        float turn = 0;
        for (int i = 0; i < size; ++i) {
            vec2 a = v[i], b = v[(i + 1) % size], c = v[(i + 2) % size];
            float z = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
            if (std::abs(z) < 1e-6f) continue;
            if (turn == 0) turn = z;
            else if ((z > 0) != (turn > 0)) return false;
        }
        if (turn == 0) return false;
        count = 0;
        for (int i = 0; i < size; ++i) {
            vec2 e = v[(i + 1) % size] - v[i];
            float len = std::sqrt(e.x * e.x + e.y * e.y);
            if (len < 1e-5f) continue;
            // outward normal for either winding
            vec2 nn = turn > 0 ? vec2(e.y, -e.x) / len : vec2(-e.y, e.x) / len;
            n[count] = nn;
            d[count] = glm::dot(nn, v[i]);
            ++count;
        }
        return count >= 3;
    }
    float Distance(vec2 p) const {
        float m = -1e9f;
        for (int i = 0; i < count; ++i) m = std::max(m, n[i].x * p.x + n[i].y * p.y - d[i]);
        return m;
    }
};

// A rectangle of a texture to paint into; coordinates are local pixels, y down.
class Canvas {
public:
    Canvas(engine::Texture& t, int ox, int oy, int w, int h) : t_(&t), ox_(ox), oy_(oy), w_(w), h_(h) {}
    int width() const { return w_; }
    int height() const { return h_; }

    void Blend(int x, int y, Color c, float coverage) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        float a = c.a * coverage;
        if (a <= 0.002f) return;
        if (a > 1) a = 1;
        uint8_t* p = &t_->pixels[(static_cast<size_t>(y + oy_) * t_->width + (x + ox_)) * 4];
        float da = p[3] * (1.f / 255.f);
        float oa = a + da * (1 - a);
        float k = 1.f / std::max(1e-6f, oa), kd = da * (1 - a) * (1.f / 255.f);
        p[0] = static_cast<uint8_t>(std::clamp((c.r * a + p[0] * kd) * k, 0.f, 1.f) * 255.f + 0.5f);
        p[1] = static_cast<uint8_t>(std::clamp((c.g * a + p[1] * kd) * k, 0.f, 1.f) * 255.f + 0.5f);
        p[2] = static_cast<uint8_t>(std::clamp((c.b * a + p[2] * kd) * k, 0.f, 1.f) * 255.f + 0.5f);
        p[3] = static_cast<uint8_t>(std::clamp(oa, 0.f, 1.f) * 255.f + 0.5f);
    }
    // writes a colour as it is (opaque painting of a background)
    void Set(int x, int y, Color c) {
        uint8_t* p = &t_->pixels[(static_cast<size_t>(y + oy_) * t_->width + (x + ox_)) * 4];
        p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.f, 1.f) * 255.f + 0.5f);
        p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.f, 1.f) * 255.f + 0.5f);
        p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.f, 1.f) * 255.f + 0.5f);
        p[3] = static_cast<uint8_t>(std::clamp(c.a, 0.f, 1.f) * 255.f + 0.5f);
    }

    // Any shape by signed distance (negative inside) over a box; `soft` widens the edge.
    template <class SD, class COL>
    void Fill(float x0, float y0, float x1, float y1, SD sd, COL col, float soft = 1.f) {
        if (!engine::Texture::paintPixels) return;
        int ix0 = std::max(0, static_cast<int>(std::floor(x0 - soft)) - 1);
        int iy0 = std::max(0, static_cast<int>(std::floor(y0 - soft)) - 1);
        int ix1 = std::min(w_ - 1, static_cast<int>(std::ceil(x1 + soft)) + 1);
        int iy1 = std::min(h_ - 1, static_cast<int>(std::ceil(y1 + soft)) + 1);
        float inv = 1.f / soft;
        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x) {
                vec2 p{x + 0.5f, y + 0.5f};
                float d = sd(p);
                float cov = std::clamp(0.5f - d * inv, 0.f, 1.f);
                if (cov > 0) Blend(x, y, col(p), cov);
            }
    }
    template <class COL> void PolyWith(const std::vector<vec2>& v, COL col, float soft = 1.f) {
        if (v.size() < 3) return;
        vec2 lo = v[0], hi = v[0];
        for (auto& q : v) lo = glm::min(lo, q), hi = glm::max(hi, q);
        int n = static_cast<int>(v.size());
        if (n <= 8) {
            // convex: the largest distance to an edge line is enough for the edge's coverage
            Edges e;
            if (e.Build(v)) {
                Fill(lo.x, lo.y, hi.x, hi.y, [&e](vec2 p) { return e.Distance(p); }, col, soft);
                return;
            }
        }
        const vec2* d = v.data();
        Fill(lo.x, lo.y, hi.x, hi.y, [d, n](vec2 p) { return SdPolygon(p, d, n); }, col, soft);
    }
    void Poly(const std::vector<vec2>& v, Color c, float soft = 1.f) {
        PolyWith(v, [c](vec2) { return c; }, soft);
    }
    // a polygon with a vertical gradient (top colour at lo.y)
    void PolyGradient(const std::vector<vec2>& v, Color top, Color bottom) {
        if (v.empty()) return;
        vec2 lo = v[0], hi = v[0];
        for (auto& q : v) lo = glm::min(lo, q), hi = glm::max(hi, q);
        float y0 = lo.y, hgt = std::max(1.f, hi.y - lo.y);
        PolyWith(v, [=](vec2 p) { return Mix(top, bottom, std::clamp((p.y - y0) / hgt, 0.f, 1.f)); });
    }
    void Outline(const std::vector<vec2>& v, float th, Color c, bool closed = true) {
        for (size_t i = 0; i + (closed ? 0 : 1) < v.size(); ++i) Line(v[i], v[(i + 1) % v.size()], th, c);
    }
    void Line(vec2 a, vec2 b, float th, Color c) {
        vec2 lo = glm::min(a, b) - vec2(th), hi = glm::max(a, b) + vec2(th);
        Fill(lo.x, lo.y, hi.x, hi.y, [=](vec2 p) { return SdSegment(p, a, b) - th * 0.5f; }, [c](vec2) { return c; });
    }
    void Circle(float cx, float cy, float r, Color c, float soft = 1.f) {
        Fill(cx - r, cy - r, cx + r, cy + r, [=](vec2 p) { return glm::length(p - vec2(cx, cy)) - r; },
             [c](vec2) { return c; }, soft);
    }
    void Ellipse(float cx, float cy, float rx, float ry, Color c, float soft = 1.f) {
        Fill(cx - rx, cy - ry, cx + rx, cy + ry,
             [=](vec2 p) {
                 vec2 q{(p.x - cx) / rx, (p.y - cy) / ry};
                 return (glm::length(q) - 1.f) * std::min(rx, ry);
             },
             [c](vec2) { return c; }, soft);
    }
    void Rect(float x, float y, float w, float h, Color c) { RoundRect(x, y, w, h, 0, c); }
    void RoundRect(float x, float y, float w, float h, float r, Color c) {
        vec2 ctr{x + w / 2, y + h / 2}, half{w / 2, h / 2};
        Fill(x, y, x + w, y + h, [=](vec2 p) { return SdRoundedBox(p, ctr, half, r); }, [c](vec2) { return c; });
    }
    void Star(float cx, float cy, float outer, float inner, int points, Color c, float rotDeg = -90) {
        std::vector<vec2> v;
        for (int i = 0; i < points * 2; ++i) {
            float a = (rotDeg + i * 180.f / points) * engine::mathf::Deg2Rad;
            float r = (i % 2 == 0) ? outer : inner;
            v.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
        }
        Poly(v, c);
    }

private:
    engine::Texture* t_;
    int ox_, oy_, w_, h_;
};

// Isometric pen: grid offsets (u, v) from an origin pixel and a height h in world units.
struct Iso {
    Canvas& c;
    vec2 origin;  // pixel of (0, 0, 0)
    float ppu = 100.f;
    vec2 P(float u, float v, float h = 0) const;
    // a ground circle's screen half-axes for a radius in grid steps
    float Rx(float r) const;
};

// A texture of w x h whose pixels (transparent) are made now, or later by MakePixels.
std::shared_ptr<engine::Texture> BlankTexture(int w, int h, bool later);
void MakePixels(engine::Texture& t);

// Shelf-packed atlas pages.
class Atlas {
public:
    // With `pixelsLater` the pages are made without their pixels (MakePixels gives them):
    // pictures placed now, painted on another thread.
    explicit Atlas(int pageSize = 2048, bool pixelsLater = false) : size_(pageSize), later_(pixelsLater) {}
    // A canvas for a w x h picture and the sprite showing it; the pivot is a pixel of the picture.
    Canvas Add(int w, int h, vec2 pivotPx, std::shared_ptr<engine::Sprite>& out, std::string name);
    const std::vector<std::shared_ptr<engine::Texture>>& pages() const { return pages_; }

private:
    int size_;
    bool later_;
    std::vector<std::shared_ptr<engine::Texture>> pages_;
    int x_ = 0, y_ = 0, rowH_ = 0;
};

}  // namespace tavrin::town_paint
