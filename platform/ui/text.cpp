/*
 * Turns a label into textured quads in window pixels. Emit tries three ways in turn: the whole
 * text from a glyph atlas, a rasterised caption followed by an atlas number, and last the whole
 * text rasterised into one texture. Glyphs are made in window pixels but placed in canvas units
 * with y up, so sizes are divided by the scale and toWindow brings them back. texture_ and cached_
 * belong together: Rasterise renders again only when the key no longer matches.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_library.h"
#include "platform/ui/glyph_atlas.h"
#include "platform/ui/ui_system.h"

namespace engine::ui {

namespace {
// Shared by all labels and counted in Rasterise alone, so a label drawn wholly from the atlas
// changes neither.
long g_hits = 0, g_misses = 0;

// Measuring, rendering and atlas lookup all take their style from here, which keeps a measured
// size true for the later render.
TextStyle StyleFor(const Text& t, int px, float scale, float wrapWidth) {
    // px: pixels per em after best fit; scale: window pixels per canvas unit
    TextStyle st;
    st.pixelSize = px;
    // With fontSize 40 and px 20 this gives 0.5; max keeps a fontSize of 0 from dividing by zero.
    st.sizeScale = static_cast<float>(px) / static_cast<float>(std::max(1, t.fontSize));  // <size=n> follows best fit
    st.color = t.color;
    st.bold = t.fontStyle == FontStyle::Bold || t.fontStyle == FontStyle::BoldAndItalic;
    st.italic = t.fontStyle == FontStyle::Italic || t.fontStyle == FontStyle::BoldAndItalic;
    st.richText = t.supportRichText;
    // TextAnchor lists rows of three, so MiddleRight (5) gives column 2 here and row 5 / 3 = 1
    // where the quads are placed. Reordering the enum breaks both.
    int col = static_cast<int>(t.alignment) % 3;
    st.alignH = col;
    st.wrapWidth = t.wrap ? wrapWidth : 0;
    st.lineSpacing = t.lineSpacing;
    // Rounded, but at least one pixel: an outline of 1 at scale 0.3 would otherwise vanish.
    st.outline = t.outline > 0 ? std::max(1, static_cast<int>(t.outline * scale + 0.5f)) : 0;
    st.outlineColor = t.outlineColor;
    return st;
}
} // namespace

long Text::cacheHits() { return g_hits; }
long Text::cacheMisses() { return g_misses; }

// Width and height count only in the modes they influence, so resizing an unwrapped, unshrunk
// label keeps its texture. color.a is not compared because it goes into the quad's colour, which
// lets a fade reuse the texture. A new field that shapes the text must go both here and into
// Remember.
bool Text::Matches(std::string_view shown, float scale, float width, float height) const {
    const Key& k = cached_;
    return k.scale == scale && k.fontSize == fontSize && k.style == fontStyle && k.alignment == alignment &&
           k.rich == supportRichText && k.wrap == wrap && k.lineSpacing == lineSpacing && k.outline == outline &&
           k.bestFit == resizeTextForBestFit && (!resizeTextForBestFit || (k.minSize == resizeTextMinSize &&
                                                                          k.maxSize == resizeTextMaxSize)) &&
           k.shrink == shrinkToFit && (!(resizeTextForBestFit || shrinkToFit) || k.height == height) &&
           (!(wrap || resizeTextForBestFit || shrinkToFit) || k.width == width) && k.r == color.r && k.g == color.g && k.b == color.b &&
           (outline == 0 || (k.outlineR == outlineColor.r && k.outlineG == outlineColor.g && k.outlineB == outlineColor.b &&
                             k.outlineA == outlineColor.a)) &&
           k.text == shown;
}

// pixelSize is a result, not an input: Matches ignores it, and EmitCaptionAndNumber reads it to
// size the number.
void Text::Remember(std::string_view shown, float scale, float width, float height, int pixelSize) {
    Key& k = cached_;
    k.text.assign(shown);
    k.fontSize = fontSize;
    k.pixelSize = pixelSize;
    k.minSize = resizeTextMinSize;
    k.maxSize = resizeTextMaxSize;
    k.outline = outline;
    k.style = fontStyle;
    k.alignment = alignment;
    k.rich = supportRichText;
    k.wrap = wrap;
    k.bestFit = resizeTextForBestFit;
    k.shrink = shrinkToFit;
    k.lineSpacing = lineSpacing;
    k.scale = scale;
    k.width = width;
    k.height = height;
    k.r = color.r;
    k.g = color.g;
    k.b = color.b;
    k.outlineR = outlineColor.r;
    k.outlineG = outlineColor.g;
    k.outlineB = outlineColor.b;
    k.outlineA = outlineColor.a;
}

Vec2 Text::preferredSize() {
    // At scale 1 a pixel is a canvas unit; wrap width 0 leaves lines unwrapped, and best fit and
    // shrinking are not applied.
    TextStyle st = StyleFor(*this, std::max(1, fontSize), 1.f, 0);
    TextMetrics m = FontLibrary::Get().Measure(text, st);
    return {static_cast<float>(m.width), static_cast<float>(m.height)};
}

void Text::PrepareGlyphAtlas() {
    if (!glyphAtlas || resizeTextForBestFit) return;
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 0.f;
    if (scale <= 0) return;
    // Must build the same style as EmitFromAtlas, or the atlas prepared is not the one drawn from.
    GlyphAtlas::For(StyleFor(*this, std::max(1, static_cast<int>(std::lround(fontSize * scale))), scale, 0));
}

// True means the label is dealt with, even if nothing was drawn; false lets Emit try the next way.
bool Text::EmitFromAtlas(const RectTransform& rt, float scale, float alpha, std::vector<Quad2D>& out) {
    if (!glyphAtlas || resizeTextForBestFit || !GlyphAtlas::Covers(text)) return false;
    const Rect& r = rt.laidOutRect;
    int px = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    GlyphAtlas& atlas = GlyphAtlas::For(StyleFor(*this, px, scale, 0));
    texture_.reset();  // a later switch back to rasterised text renders afresh
    // Emit never gets this far with scale 0, so the key cannot match and the dropped texture is
    // rendered again when next needed.
    cached_.scale = 0;
    // Only the tint's rgb is used, as the text's own colour is already in the style.
    Color c{tint.r, tint.g, tint.b, color.a * tint.a * alpha};
    if (text.empty() || c.a <= 0) return true;
    const float w = atlas.Width(text) / scale, h = atlas.lineHeight() / scale;
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.xMax() - w;
    // y is the text's lower edge: in a rectangle from 0 to 100, a height of 30 gives 70, 35 or 0.
    float y = row == 0 ? r.yMax() - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
    EmitGlyphs(rt, atlas, scale, c, text, x, y + h, out);
    return true;
}

void Text::EmitGlyphs(const RectTransform& rt, GlyphAtlas& atlas, float scale, const Color& c, std::string_view shown,
                      float x, float top, std::vector<Quad2D>& out) const {
    // whole pixels keep the glyphs sharp when nothing rotates or scales the label
    Vec2 snap{0, 0};
    // glm indexes columns first: these are the off-diagonal terms, non-zero when the label is
    // tilted.
    if (rt.toWindow[1][0] == 0 && rt.toWindow[0][1] == 0) {
        Vec4 p = rt.toWindow * Vec4(x, top, 0, 1);
        // One shift serves the whole string; rounding each glyph alone would make the spacing
        // uneven.
        snap = {std::round(p.x) - p.x, std::round(p.y) - p.y};
    }
    auto quad = [&](const GlyphAtlas::Glyph& g, float gx, float gy) {
        // A glyph without a picture adds no quad, but the pen still advances past it.
        if (g.width <= 0) return;
        const float gw = g.width / scale, gh = g.height / scale;
        const Vec2 local[4] = {{gx, gy}, {gx + gw, gy}, {gx + gw, gy - gh}, {gx, gy - gh}};
        const Vec2 uv[4] = {{g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}, {g.u0, g.v1}};
        Quad2D q;
        for (int i = 0; i < 4; ++i) {
            Vec4 p = rt.toWindow * Vec4(local[i], 0, 1);
            q.pos[i] = Vec2(p.x, p.y) + snap;
            q.uv[i] = uv[i];
        }
        q.color = c;
        q.texture = atlas.texture();
        out.push_back(q);
    };
    const float o = atlas.outline() / scale;
    // All outlined glyphs go down before any fill, so no outline covers a neighbour's fill.
    // Without an outline only the fill layer runs.
    for (int layer = atlas.outline() > 0 ? 0 : 1; layer < 2; ++layer) {
        float pen = x;
        for (char ch : shown) {
            const GlyphAtlas::Glyph& g = layer == 0 ? atlas.outlined(ch) : atlas.fill(ch);
            // The outlined picture has a margin of o around the glyph, so the fill moves right and
            // down by o to sit inside it.
            quad(g, layer == 0 ? pen : pen + o, layer == 0 ? top : top - o);
            pen += g.advance / scale;
        }
    }
}

void Text::Rasterise(std::string_view shown, const Rect& r, float scale) {
    if (!Matches(shown, scale, r.width, r.height)) {
        ++g_misses;
        int px = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
        float wrapPx = r.width * scale;
        auto& fonts = FontLibrary::Get();
        if (resizeTextForBestFit) {
            int hi = std::max(resizeTextMinSize, resizeTextMaxSize), lo = std::max(1, resizeTextMinSize);
            int chosen = lo;
            // Going down from the largest size, the first fit is the best; if none fits, chosen
            // stays at lo.
            for (int size = hi; size >= lo; --size) {
                int p = std::max(1, static_cast<int>(std::lround(size * scale)));
                TextMetrics m = fonts.Measure(shown, StyleFor(*this, p, scale, wrapPx));
                if (m.width <= wrapPx + 0.5f && m.height <= r.height * scale + 0.5f) {
                    chosen = size;
                    break;
                }
            }
            px = std::max(1, static_cast<int>(std::lround(chosen * scale)));
        } else if (shrinkToFit && !shown.empty()) {
            const int least = std::max(1, px / 2);
            // Wrapped text is tested by height alone. From 40 the sizes tried are 36, 32, 28, 25,
            // 22 and then 20, the floor, which is used even if it still overflows.
            auto overflows = [&](int p) {
                TextMetrics m = fonts.Measure(shown, StyleFor(*this, p, scale, wrapPx));
                return m.height > r.height * scale + 0.5f || (!wrap && m.width > wrapPx + 0.5f);
            };
            while (px > least && overflows(px)) px = std::max(least, px * 9 / 10);
        }
        texture_ = fonts.Render(shown, StyleFor(*this, px, scale, wrapPx));
        // Stored even when Render gives no texture, so unchanged empty text is a hit next time.
        Remember(shown, scale, r.width, r.height, px);
    } else {
        ++g_hits;
    }
}

bool Text::EmitCaptionAndNumber(const RectTransform& rt, float scale, float alpha, std::vector<Quad2D>& out) {
    if (!glyphAtlas || !numberAfterCaption || resizeTextForBestFit) return false;
    // the tail the atlas covers is the number; the caption before it is rasterised once
    size_t cut = text.size();
    while (cut > 0 && GlyphAtlas::Covers(std::string_view(text).substr(cut - 1, 1))) --cut;
    // All number or all caption leaves nothing to split. If the atlas covers digits but not
    // spaces, "Time 90" is cut at 5.
    if (cut == 0 || cut == text.size()) return false;
    const std::string_view caption(text.data(), cut), number(text.data() + cut, text.size() - cut);
    const Rect& r = rt.laidOutRect;
    // The key holds the caption alone, so a changing number still hits the cache.
    Rasterise(caption, r, scale);
    if (!texture_) return true;
    // The caption may have been shrunk; the number takes the size it ended at.
    GlyphAtlas& atlas = GlyphAtlas::For(StyleFor(*this, std::max(1, cached_.pixelSize), scale, 0));
    Color c{tint.r, tint.g, tint.b, color.a * tint.a * alpha};
    if (c.a <= 0) return true;
    const float wc = texture_->width / scale, hc = texture_->height / scale;
    // both carry the outline's margin on each side: the number's left margin overlaps the caption's right one
    const float join = wc - 2.f * atlas.outline() / scale;
    // A 100-pixel caption with an outline of 3 at scale 1 joins at 94, so the two margins are not
    // counted twice.
    const float w = join + atlas.Width(number) / scale, h = std::max(hc, atlas.lineHeight() / scale);
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.xMax() - w;
    float y = row == 0 ? r.yMax() - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
    // Both parts share the top edge y + h; a shorter caption has its lower edge raised by h - hc.
    EmitTexture(rt, c, x, y + h - hc, wc, hc, out);
    EmitGlyphs(rt, atlas, scale, c, number, x + join, y + h, out);
    return true;
}

void Text::Emit(const RectTransform& rt, float alpha, std::vector<Quad2D>& out) {
    const Rect& r = rt.laidOutRect;
    float scale = UiSystem::currentScale();
    // Every way below divides by the scale.
    if (scale <= 0) return;
    if (EmitFromAtlas(rt, scale, alpha, out)) return;
    if (EmitCaptionAndNumber(rt, scale, alpha, out)) return;
    Rasterise(text, r, scale);
    if (!texture_) return;
    Color c{tint.r, tint.g, tint.b, color.a * tint.a * alpha};
    // Tested after Rasterise, so a fully faded label already has its texture when it fades in.
    if (c.a <= 0) return;
    float w = texture_->width / scale, h = texture_->height / scale;
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.xMax() - w;
    float y = row == 0 ? r.yMax() - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
    EmitTexture(rt, c, x, y, w, h, out);
}

// (x, y) is the lower left corner in canvas units, while texture row 0 is the top, so the upper
// corners take v = 0.
void Text::EmitTexture(const RectTransform& rt, const Color& c, float x, float y, float w, float h,
                       std::vector<Quad2D>& out) const {
    const Vec2 local[4] = {{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Quad2D q;
    for (int i = 0; i < 4; ++i) {
        Vec4 p = rt.toWindow * Vec4(local[i], 0, 1);
        // whole pixels keep the glyphs sharp when nothing rotates or scales the label
        q.pos[i] = {p.x, p.y};
        q.uv[i] = uv[i];
    }
    if (rt.toWindow[1][0] == 0 && rt.toWindow[0][1] == 0) {
        // The first corner's rounding moves all four: 10.3 shifts the quad by -0.3 and leaves its
        // size unchanged.
        float dx = std::round(q.pos[0].x) - q.pos[0].x, dy = std::round(q.pos[0].y) - q.pos[0].y;
        for (auto& p : q.pos) p += Vec2(dx, dy);
    }
    q.color = c;
    // The quad gets a bare pointer, so texture_ must outlive its drawing.
    q.texture = texture_.get();
    out.push_back(q);
}

} // namespace engine::ui
