/*
 * Packs single characters of one text style into a texture row and records each one's rect and
 * advance. For looks for an atlas with a matching style and calls Build on a miss, which renders
 * through FontLibrary. Atlases stay in a process-wide list by pointer, so returned references
 * survive its growth. Ask Covers first, since a character outside the set is treated as a space.
 */
#include "platform/ui/glyph_atlas.h"

#include <algorithm>
#include <vector>

namespace engine::ui {

namespace {

// Colour alpha is ignored because Render ignores it too; wrapping, alignment and tags do not
// matter because Build resets them.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.pixelSize == b.pixelSize && a.bold == b.bold && a.italic == b.italic && a.outline == b.outline &&
           a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           (a.outline == 0 || a.outlineColor == b.outlineColor);
}

std::vector<std::unique_ptr<GlyphAtlas>>& Atlases() {
    static auto* v = new std::vector<std::unique_ptr<GlyphAtlas>>;  // kept for the process, like the fonts
    return *v;
}

} // namespace

int GlyphAtlas::Index(char c) {
    size_t i = kCharacters.find(c);
    return i == std::string_view::npos ? static_cast<int>(kCharacters.size()) - 1 : static_cast<int>(i);
}

bool GlyphAtlas::Covers(std::string_view text) {
    for (char c : text)
        if (kCharacters.find(c) == std::string_view::npos) return false;
    return true;
}

int GlyphAtlas::built() { return static_cast<int>(Atlases().size()); }

GlyphAtlas& GlyphAtlas::For(const TextStyle& style) {
    auto& all = Atlases();
    for (auto& a : all)
        if (SameStyle(a->style_, style)) return *a;
    all.push_back(std::unique_ptr<GlyphAtlas>(new GlyphAtlas));
    all.back()->Build(style);
    return *all.back();
}

int GlyphAtlas::Width(std::string_view text) const {
    int w = 0;
    for (char c : text) w += fill(c).advance;
    // Advances leave out the outline, so it is added once for both ends: two of 10 with an outline
    // of 2 give 24.
    return text.empty() ? 0 : w + 2 * outline_;
}

void GlyphAtlas::Build(const TextStyle& style) {
    style_ = style;
    outline_ = style.outline;
    TextStyle st = style;
    st.richText = false;
    st.wrapWidth = 0;
    st.alignH = 0;
    st.sizeScale = 1.f;
    TextStyle bare = st;
    bare.outline = 0;
    auto& fonts = FontLibrary::Get();
    const size_t n = kCharacters.size();
    std::vector<std::shared_ptr<Texture>> full(n), inner(n);
    // The extra pixel at the start and after each glyph separates neighbours when the texture is
    // sampled.
    int width = 1, height = 1;
    for (size_t i = 0; i < n; ++i) {
        std::string_view ch = kCharacters.substr(i, 1);
        full[i] = fonts.Render(ch, st);
        if (outline_ > 0) inner[i] = fonts.Render(ch, bare);
        for (auto* t : {full[i].get(), inner[i].get()})
            if (t) {
                width += t->width + 1;
                height = std::max(height, t->height);
            }
    }
    // a space has no ink: its advance is what it adds between two digits
    const int space = std::max(1, fonts.Measure("0 0", bare).width - 2 * fonts.Measure("0", bare).width);
    lineHeight_ = std::max(fonts.Measure("0", st).height, 1);
    texture_ = std::make_shared<Texture>(width, height);
    int x = 1;
    // Steps x just as the width was summed. A null source leaves the rect empty.
    auto place = [&](const std::shared_ptr<Texture>& src, Glyph& g) {
        if (!src) return;
        for (int y = 0; y < src->height; ++y)
            std::copy_n(&src->pixels[static_cast<size_t>(y) * src->width * 4], static_cast<size_t>(src->width) * 4,
                        &texture_->pixels[(static_cast<size_t>(y) * width + x) * 4]);
        g.u0 = static_cast<float>(x) / width;
        g.u1 = static_cast<float>(x + src->width) / width;
        g.v0 = 0;
        g.v1 = static_cast<float>(src->height) / height;
        g.width = src->width;
        g.height = src->height;
        x += src->width + 1;
    };
    for (size_t i = 0; i < n; ++i) {
        Glyph& o = outlined_[i];
        Glyph& f = fill_[i];
        // Without an outline, only fill_ gets rects.
        place(full[i], outline_ > 0 ? o : f);
        if (outline_ > 0) place(inner[i], f);
        const int adv = full[i] ? full[i]->width - 2 * outline_ : space;
        o.advance = f.advance = adv;
        o.present = f.present = true;
    }
}

} // namespace engine::ui
