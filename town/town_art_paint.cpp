/*
 * Turns isometric grid positions into canvas pixels and hands out rectangles of shared atlas pages
 * to paint in. Add fills a page shelf by shelf and opens the next through BlankTexture. With late
 * pixels, MakePixels must run on a page before its canvases are painted.
 */
#include "town/town_art_paint.h"

#include "town/town_map_layout.h"

namespace tavrin::town_paint {

vec2 Iso::P(float u, float v, float h) const {
    return {origin.x + (u - v) * kIsoScale * ppu, origin.y - ((u + v) * kIsoScale * 0.5f + h) * ppu};
}

float Iso::Rx(float r) const { return r * kIsoScale * 1.41421356f * ppu; }

std::shared_ptr<engine::Texture> BlankTexture(int w, int h, bool later) {
    if (!later) return std::make_shared<engine::Texture>(w, h);
    auto t = std::make_shared<engine::Texture>(0, 0);
    t->width = w;
    t->height = h;
    return t;
}

void MakePixels(engine::Texture& t) {
    // Does nothing once the buffer is large enough, so a second call keeps what is already
    // painted.
    if (t.pixels.size() < static_cast<size_t>(t.width) * t.height * 4) t.pixels.assign(static_cast<size_t>(t.width) * t.height * 4, 0);
}

Canvas Atlas::Add(int w, int h, vec2 pivotPx, std::shared_ptr<engine::Sprite>& out, std::string name) {
    const int pad = 2;
    if (pages_.empty() || x_ + w + pad > size_) {
        x_ = 0;
        y_ += rowH_;
        rowH_ = 0;
    }
    if (pages_.empty() || y_ + h + pad > size_) {
        pages_.push_back(BlankTexture(size_, size_, later_));
        x_ = y_ = rowH_ = 0;
    }
    auto& page = pages_.back();
    auto s = std::make_shared<engine::Sprite>();
    s->texture = page;
    s->x = static_cast<float>(x_);
    s->y = static_cast<float>(y_);
    s->w = static_cast<float>(w);
    s->h = static_cast<float>(h);
    // Pixel rows count down but the pivot counts up: in a picture 100 high, row 80 becomes 0.2.
    s->pivot = {pivotPx.x / w, 1.f - pivotPx.y / h};
    s->name = std::move(name);
    out = s;
    Canvas c(*page, x_, y_, w, h);
    x_ += w + pad;
    rowH_ = std::max(rowH_, h + pad);
    return c;
}

}  // namespace tavrin::town_paint
