#pragma once
// Glyphs of the characters numbers are written with, rasterised once per text
// style into one texture. Labels that change every frame (scores, coin counts)
// are drawn from it a quad per glyph instead of being rasterised again.
#include <memory>
#include <string_view>

#include "platform/render/texture.h"
#include "platform/ui/font_library.h"

namespace engine::ui {

class GlyphAtlas {
public:
    // characters an atlas holds
    static constexpr std::string_view kCharacters = "0123456789+-x.,:/% ";

    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture rect
        int width = 0, height = 0;             // pixels of the rect (0: nothing to draw)
        int advance = 0;                       // pixels the pen moves
        bool present = false;
    };

    // The atlas of a style (colour, size, weight, outline), built on first use and kept.
    static GlyphAtlas& For(const TextStyle& style);
    static bool Covers(std::string_view text);
    // Atlases built so far (each cost one rasterising pass), for tests and benchmarks.
    static int built();

    // With an outline: the outlined glyph, drawn first for every character, and
    // the bare glyph on top (offset by the outline), so outlines never cover a neighbour.
    const Glyph& outlined(char c) const { return outlined_[Index(c)]; }
    const Glyph& fill(char c) const { return fill_[Index(c)]; }
    int outline() const { return outline_; }
    int lineHeight() const { return lineHeight_; }  // pixels, outline included
    Texture* texture() const { return texture_.get(); }
    // Pixels a text takes, outline included.
    int Width(std::string_view text) const;

private:
    GlyphAtlas() = default;
    static int Index(char c);
    void Build(const TextStyle& style);
    Glyph outlined_[kCharacters.size()];
    Glyph fill_[kCharacters.size()];
    int outline_ = 0, lineHeight_ = 0;
    std::shared_ptr<Texture> texture_;
    TextStyle style_;
};

} // namespace engine::ui
