/*
 * Paints anti-aliased shapes and text into the pixels of one texture on the CPU. Each shape is
 * described by a signed distance in pixels, negative inside, which FillDistance turns into
 * coverage per pixel and hands to Blend. Text arrives from FontLibrary as finished pixels and goes
 * through Blend as well. Every call composites over what is already there, so call order is paint
 * order. While Texture::paintPixels is false the texture carries only its size and drawing leaves
 * no pixels.
 */
#include "platform/ui/sprite_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/font_library.h"

namespace engine::ui {

float SdRoundedBox(Vec2 p, Vec2 center, Vec2 half, float r) {
    // A radius larger than the shorter half side is cut to it: half {10, 4} with r 6 uses 4,
    // giving fully round ends.
    r = std::min(r, std::min(half.x, half.y));
    Vec2 q = glm::abs(p - center) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - r;
}

float SdSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    // The floor on the divisor covers a == b: h becomes 0 and the result is the distance to that
    // point.
    float h = std::clamp(glm::dot(pa, ba) / std::max(1e-6f, glm::dot(ba, ba)), 0.f, 1.f);
    return glm::length(pa - ba * h);
}

// Tracks the smallest squared distance to an edge, so one square root at the end is enough. The
// sign flips at each edge crossed level with p; an odd number of crossings means inside, whichever
// way the corners wind.
float SdPolygon(Vec2 p, const Vec2* v, int n) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (int i = 0, j = n - 1; i < n; j = i, i++) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        Vec2 b = w - e * std::clamp(glm::dot(w, e) / std::max(1e-6f, glm::dot(e, e)), 0.f, 1.f);
        d = std::min(d, glm::dot(b, b));
        // One comparison includes equality and the other does not, so a corner shared by two edges
        // is not counted twice.
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

SpritePainter::SpritePainter(int w, int h) {
    if (Texture::paintPixels) {
        tex_ = std::make_shared<Texture>(w, h);
        return;
    }
    // the size alone: its pixels would never be painted, shown or read
    tex_ = std::make_shared<Texture>(0, 0);
    tex_->width = w;
    tex_->height = h;
}

// Source-over with straight (not premultiplied) alpha. Half-covered white over opaque black gives
// 128; over an empty pixel the colour stays pure white and only alpha drops, so edges get no dark
// fringe.
void SpritePainter::Blend(int x, int y, Color c, float coverage) {
    if (!Texture::paintPixels) return;
    Texture& t = *tex_;
    if (x < 0 || y < 0 || x >= t.width || y >= t.height) return;
    float a = c.a * std::clamp(coverage, 0.f, 1.f);
    if (a <= 0) return;
    uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
    float da = p[3] / 255.f;
    float oa = a + da * (1 - a);
    auto mix = [&](uint8_t& d, float s) {
        float v = (s * a + (d / 255.f) * da * (1 - a)) / std::max(1e-6f, oa);
        d = static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
    };
    mix(p[0], c.r);
    mix(p[1], c.g);
    mix(p[2], c.b);
    p[3] = static_cast<uint8_t>(std::clamp(oa, 0.f, 1.f) * 255.f + 0.5f);
}

// The box only limits the work; dist decides the shape. It is widened for the soft edge and
// clipped to the texture, so shapes may hang over the border.
void SpritePainter::FillDistance(float x0, float y0, float x1, float y1, const std::function<float(Vec2)>& dist,
                                 const std::function<Color(Vec2)>& color) {
    if (!Texture::paintPixels) return;
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1), iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    int ix1 = std::min(tex_->width - 1, static_cast<int>(std::ceil(x1)) + 1);
    int iy1 = std::min(tex_->height - 1, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            Vec2 p{x + 0.5f, y + 0.5f};
            float d = dist(p);
            // Distance is taken at the pixel centre. With a straight edge at x = 10, pixel 9 has d
            // = -0.5 and is full, pixel 10 has d = 0.5 and stays empty; an edge at 10.25 gives
            // pixel 10 a quarter.
            float cov = std::clamp(0.5f - d, 0.f, 1.f);
            if (cov > 0) Blend(x, y, color(p), cov);
        }
}

void SpritePainter::FillRect(float x, float y, float w, float h, Color c) { FillRoundedRect(x, y, w, h, 0, c); }

void SpritePainter::FillRoundedRect(float x, float y, float w, float h, float r, Color c) {
    Vec2 ctr{x + w / 2, y + h / 2}, half{w / 2, h / 2};
    FillDistance(x, y, x + w, y + h, [=](Vec2 p) { return SdRoundedBox(p, ctr, half, r); }, [=](Vec2) { return c; });
}

void SpritePainter::FillRoundedRectGradient(float x, float y, float w, float h, float r, Color top, Color bottom) {
    Vec2 ctr{x + w / 2, y + h / 2}, half{w / 2, h / 2};
    FillDistance(x, y, x + w, y + h, [=](Vec2 p) { return SdRoundedBox(p, ctr, half, r); },
                 [=](Vec2 p) {
                     // Clamped because soft-edge pixels can have centres just outside the
                     // rectangle.
                     float t = std::clamp((p.y - y) / std::max(1.f, h), 0.f, 1.f);
                     return Color{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                                  top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
                 });
}

// The stroke stays inside the rectangle: its centre line is moved in by th / 2. With x 0 and th 4
// the line runs at 2 and the band covers 0 to 4.
void SpritePainter::StrokeRoundedRect(float x, float y, float w, float h, float r, float th, Color c) {
    Vec2 ctr{x + w / 2, y + h / 2}, half{w / 2 - th / 2, h / 2 - th / 2};
    float rr = std::max(0.f, r - th / 2);
    FillDistance(x, y, x + w, y + h, [=](Vec2 p) { return std::abs(SdRoundedBox(p, ctr, half, rr)) - th / 2; },
                 [=](Vec2) { return c; });
}

void SpritePainter::FillCircle(float cx, float cy, float r, Color c) {
    FillDistance(cx - r, cy - r, cx + r, cy + r, [=](Vec2 p) { return glm::length(p - Vec2(cx, cy)) - r; },
                 [=](Vec2) { return c; });
}

// Unlike StrokeRoundedRect, the band straddles the outline: r 10 with th 4 covers radii 8 to 12.
void SpritePainter::StrokeCircle(float cx, float cy, float r, float th, Color c) {
    FillDistance(cx - r - th, cy - r - th, cx + r + th, cy + r + th,
                 [=](Vec2 p) { return std::abs(glm::length(p - Vec2(cx, cy)) - r) - th / 2; }, [=](Vec2) { return c; });
}

void SpritePainter::FillEllipse(float cx, float cy, float rx, float ry, Color c) {
    FillDistance(cx - rx, cy - ry, cx + rx, cy + ry,
                 [=](Vec2 p) {
                     Vec2 q{(p.x - cx) / rx, (p.y - cy) / ry};
                     // An approximation, exact only for equal radii. With rx 20 and ry 10, one
                     // pixel beyond the end of the long axis counts as 0.5, so the edge is softer
                     // there.
                     return (glm::length(q) - 1.f) * std::min(rx, ry);
                 },
                 [=](Vec2) { return c; });
}

void SpritePainter::FillPolygon(const Vec2* pts, int n, Color c) {
    if (n < 3) return;
    Vec2 lo = pts[0], hi = pts[0];
    for (int i = 1; i < n; ++i) lo = glm::min(lo, pts[i]), hi = glm::max(hi, pts[i]);
    std::vector<Vec2> v(pts, pts + n);
    FillDistance(lo.x, lo.y, hi.x, hi.y, [v](Vec2 p) { return SdPolygon(p, v.data(), static_cast<int>(v.size())); },
                 [=](Vec2) { return c; });
}

// The modulo closes the outline, and the round ends of neighbouring lines fill the corners.
void SpritePainter::StrokePolygon(const Vec2* pts, int n, float th, Color c) {
    for (int i = 0; i < n; ++i) Line(pts[i], pts[(i + 1) % n], th, c);
}

void SpritePainter::Line(Vec2 a, Vec2 b, float th, Color c) {
    Vec2 lo = glm::min(a, b) - Vec2(th), hi = glm::max(a, b) + Vec2(th);
    FillDistance(lo.x, lo.y, hi.x, hi.y, [=](Vec2 p) { return SdSegment(p, a, b) - th / 2; }, [=](Vec2) { return c; });
}

// Corners alternate between the two radii: 5 points make 10 corners, 36 degrees apart. The first
// tip lies at rot degrees, so -90 puts it at the smallest y.
void SpritePainter::FillStar(float cx, float cy, float outer, float inner, int points, Color c, float rot) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = (rot + i * 180.f / points) * mathf::Deg2Rad;
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    FillPolygon(v.data(), static_cast<int>(v.size()), c);
}

void SpritePainter::DrawText(std::string_view text, float cx, float cy, int px, Color c, int outline, float maxWidth,
                             bool bold) {
    if (!Texture::paintPixels) return;
    auto& fonts = FontLibrary::Get();
    TextStyle st;
    st.pixelSize = px;
    st.sizeScale = 1;
    st.color = c;
    st.bold = bold;
    st.alignH = 1;
    st.outline = outline;
    if (maxWidth > 0) {
        // shrink until it fits on one line
        while (st.pixelSize > 8 && fonts.Measure(text, st).width > maxWidth) st.pixelSize -= 2;
        st.outline = std::min(outline, std::max(1, st.pixelSize / 10));
        if (outline == 0) st.outline = 0;
    }
    auto t = fonts.Render(text, st);
    if (!t) return;
    // Rounded to whole pixels so glyph pixels are copied one to one, without resampling.
    int ox = static_cast<int>(std::lround(cx - t->width / 2.f)), oy = static_cast<int>(std::lround(cy - t->height / 2.f));
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) {
            const uint8_t* p = &t->pixels[(static_cast<size_t>(y) * t->width + x) * 4];
            // The glyph's alpha goes in as coverage and the colour is made opaque, so it is
            // applied once.
            if (p[3]) Blend(ox + x, oy + y, {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1.f}, p[3] / 255.f);
        }
}

} // namespace engine::ui
