#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace engine::ui {

namespace {

struct Frame {
    const Mat4* m;
    Rect r;            // local rect drawn
    Vec2 uv0, uv1;     // uv of r's lower-left and upper-right (v down: uv0.y is the bottom)
    Color c;
    Texture* tex;
};

Vec2 ToWindow(const Mat4& m, Vec2 p) {
    Vec4 w = m * Vec4(p, 0, 1);
    return {w.x, w.y};
}

// A quad from four points given in the unit square of the frame (0..1, y up).
void PushUnit(const Frame& f, const Vec2 unit[4], std::vector<Quad2D>& out) {
    Quad2D q;
    for (int i = 0; i < 4; ++i) {
        Vec2 local{f.r.x + unit[i].x * f.r.width, f.r.y + unit[i].y * f.r.height};
        q.pos[i] = ToWindow(*f.m, local);
        q.uv[i] = {f.uv0.x + (f.uv1.x - f.uv0.x) * unit[i].x, f.uv0.y + (f.uv1.y - f.uv0.y) * unit[i].y};
    }
    q.color = f.c;
    q.texture = f.tex;
    out.push_back(q);
}

// Axis-aligned part of the frame, unit coordinates.
void PushBox(const Frame& f, float x0, float y0, float x1, float y1, std::vector<Quad2D>& out) {
    const Vec2 unit[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};  // TL, TR, BR, BL
    PushUnit(f, unit, out);
}

// Point where a ray from the centre at `deg` (0 = right, counter-clockwise) leaves the unit square.
Vec2 SquareEdge(float deg) {
    float a = deg * mathf::Deg2Rad;
    Vec2 d{std::cos(a), std::sin(a)};
    float k = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return Vec2(0.5f, 0.5f) + d * k;
}

// the nine parts of a picture with borders: corners kept, edges and middle stretched
void PushSliced(const Frame& f, const Sprite& spr, std::vector<Quad2D>& out) {
    const Sprite* sp = &spr;
    {
        float k = 100.f / std::max(1.f, sp->pixelsPerUnit);
        float l = sp->border.x * k, b = sp->border.y * k, r = sp->border.z * k, t = sp->border.w * k;
        // borders shrink together when the rectangle is smaller than they are
        float sx = std::min(1.f, f.r.width / std::max(1e-6f, l + r));
        float sy = std::min(1.f, f.r.height / std::max(1e-6f, b + t));
        l *= sx; r *= sx; b *= sy; t *= sy;
        float xs[4] = {0, l / f.r.width, 1 - r / f.r.width, 1};
        float ys[4] = {0, b / f.r.height, 1 - t / f.r.height, 1};
        float us[4] = {0, sp->border.x / sp->w, 1 - sp->border.z / sp->w, 1};
        float vs[4] = {0, sp->border.y / sp->h, 1 - sp->border.w / sp->h, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
                Frame cell = f;
                cell.r = {f.r.x + xs[i] * f.r.width, f.r.y + ys[j] * f.r.height, (xs[i + 1] - xs[i]) * f.r.width,
                          (ys[j + 1] - ys[j]) * f.r.height};
                cell.uv0 = {f.uv0.x + (f.uv1.x - f.uv0.x) * us[i], f.uv0.y + (f.uv1.y - f.uv0.y) * vs[j]};
                cell.uv1 = {f.uv0.x + (f.uv1.x - f.uv0.x) * us[i + 1], f.uv0.y + (f.uv1.y - f.uv0.y) * vs[j + 1]};
                PushBox(cell, 0, 0, 1, 1, out);
            }
    }
}


void PushRadial(const Frame& f, float amount, int origin, bool clockwise, std::vector<Quad2D>& out) {
    // start direction: 0 bottom, 1 right, 2 top, 3 left
    static const float startDeg[4] = {270.f, 0.f, 90.f, 180.f};
    float start = startDeg[((origin % 4) + 4) % 4];
    float sweep = amount * 360.f;
    float dir = clockwise ? -1.f : 1.f;
    const Vec2 c{0.5f, 0.5f};
    // Sectors bounded by the edge midpoints each hold one corner, so every piece is one quad.
    for (int s = 0; s < 4; ++s) {
        float a0 = s * 90.f, a1 = a0 + 90.f;  // angle along the sweep
        if (a0 >= sweep) break;
        float e = std::min(a1, sweep);
        float d0 = start + dir * a0, de = start + dir * e;
        Vec2 p0 = SquareEdge(d0), pe = SquareEdge(de);
        Vec2 unit[4];
        if (e - a0 > 45.f) {
            Vec2 corner = SquareEdge(start + dir * (a0 + 45.f));
            unit[0] = c; unit[1] = p0; unit[2] = corner; unit[3] = pe;
        } else {
            unit[0] = c; unit[1] = p0; unit[2] = pe; unit[3] = pe;
        }
        PushUnit(f, unit, out);
    }
}

} // namespace

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (!rt || !sprite) return;
    float k = 100.f / std::max(1.f, sprite->pixelsPerUnit);
    rt->sizeDelta = {sprite->w * k, sprite->h * k};
}

void Image::Emit(const RectTransform& rt, float alpha, std::vector<Quad2D>& out) {
    Color c = EffectiveColor(alpha);
    if (c.a <= 0.f) return;
    Frame f{&rt.toWindow, rt.laidOutRect, {0, 1}, {1, 0}, c, nullptr};
    const Sprite* sp = sprite.get();
    if (sp && sp->texture) {
        float tw = static_cast<float>(sp->texture->width), th = static_cast<float>(sp->texture->height);
        f.tex = sp->texture.get();
        f.uv0 = {sp->x / tw, (sp->y + sp->h) / th};
        f.uv1 = {(sp->x + sp->w) / tw, sp->y / th};
    }
    if ((preserveAspect || (sp && sp->keepAspect)) && sp && sp->w > 0 && sp->h > 0 && type != Type::Sliced) {
        float ar = sp->w / sp->h;
        Rect r = f.r;
        if (r.width / std::max(1e-6f, r.height) > ar) {
            float w = r.height * ar;
            r.x += (r.width - w) * rt.pivot.x;
            r.width = w;
        } else {
            float h = r.width / ar;
            r.y += (r.height - h) * rt.pivot.y;
            r.height = h;
        }
        f.r = r;
    }

    const bool hasBorder = sp && (sp->border.x + sp->border.y + sp->border.z + sp->border.w) > 0;
    if (type == Type::Filled) {
        float a = mathf::Clamp01(fillAmount);
        if (a <= 0.f) return;
        switch (fillMethod) {
        case FillMethod::Horizontal:
            if (hasBorder) {
                // a bar with rounded ends: the filled part is drawn whole, caps and all
                Frame part = f;
                part.r.width = f.r.width * a;
                if (fillOrigin == 1) part.r.x = f.r.x + f.r.width * (1.f - a);
                PushSliced(part, *sp, out);
                return;
            }
            if (fillOrigin == 1) PushBox(f, 1.f - a, 0, 1, 1, out);
            else PushBox(f, 0, 0, a, 1, out);
            return;
        case FillMethod::Vertical:
            if (fillOrigin == 1) PushBox(f, 0, 1.f - a, 1, 1, out);
            else PushBox(f, 0, 0, 1, a, out);
            return;
        case FillMethod::Radial360:
            PushRadial(f, a, fillOrigin, fillClockwise, out);
            return;
        }
    }
    if (type == Type::Sliced && hasBorder) {
        PushSliced(f, *sp, out);
        return;
    }
    PushBox(f, 0, 0, 1, 1, out);
}

} // namespace engine::ui
