#include "town/town_art_paint.h"

#include "town/town_map_layout.h"

namespace tavrin::town_paint {

float SdSegment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / std::max(1e-6f, glm::dot(ba, ba)), 0.f, 1.f);
    return glm::length(pa - ba * h);
}

float SdPolygon(vec2 p, const vec2* v, int n) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (int i = 0, j = n - 1; i < n; j = i, i++) {
        vec2 e = v[j] - v[i], w = p - v[i];
        vec2 b = w - e * std::clamp(glm::dot(w, e) / std::max(1e-6f, glm::dot(e, e)), 0.f, 1.f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

vec2 Iso::P(float u, float v, float h) const {
    return {origin.x + (u - v) * kIsoScale * ppu, origin.y - ((u + v) * kIsoScale * 0.5f + h) * ppu};
}

float Iso::Rx(float r) const { return r * kIsoScale * 1.41421356f * ppu; }

Canvas Atlas::Add(int w, int h, vec2 pivotPx, std::shared_ptr<engine::Sprite>& out, std::string name) {
    const int pad = 2;
    if (pages_.empty() || x_ + w + pad > size_) {
        x_ = 0;
        y_ += rowH_;
        rowH_ = 0;
    }
    if (pages_.empty() || y_ + h + pad > size_) {
        pages_.push_back(std::make_shared<engine::Texture>(size_, size_));
        x_ = y_ = rowH_ = 0;
    }
    auto& page = pages_.back();
    auto s = std::make_shared<engine::Sprite>();
    s->texture = page;
    s->x = static_cast<float>(x_);
    s->y = static_cast<float>(y_);
    s->w = static_cast<float>(w);
    s->h = static_cast<float>(h);
    s->pivot = {pivotPx.x / w, 1.f - pivotPx.y / h};
    s->name = std::move(name);
    out = s;
    Canvas c(*page, x_, y_, w, h);
    x_ += w + pad;
    rowH_ = std::max(rowH_, h + pad);
    return c;
}

}  // namespace tavrin::town_paint
