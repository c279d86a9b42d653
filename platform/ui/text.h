#pragma once
// A text label. Rasterised with the system fonts at the window's pixel size and
// cached: a frame where nothing that shapes the text changed renders nothing.
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace engine::ui {

class GlyphAtlas;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }  // labels let the pointer through to what they sit on

    std::string text;
    int fontSize = 28;                 // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    bool wrap = true;                  // false: lines run past the rectangle's width (unless shrunk)
    // Text taller than its rectangle once wrapped (or, unwrapped, wider) steps down in
    // size, to half at most, rather than spilling out; glyphs are never squeezed.
    bool shrinkToFit = true;
    float lineSpacing = 1.f;
    int outline = 0;                   // canvas units of dark outline
    Color outlineColor{0.15f, 0.1f, 0.1f, 1.f};
    // best fit: the largest size from resizeTextMaxSize down to resizeTextMinSize that fits the rectangle
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // a number that changes often (score, coins): drawn a quad per glyph from a
    // glyph atlas instead of being rasterised again, while its characters allow
    bool glyphAtlas = false;
    // with glyphAtlas, a one-line caption followed by such a number (a clock): the
    // caption is rasterised once, the number drawn from the atlas
    bool numberAfterCaption = false;
    // Builds the glyph atlas this label will draw from at its canvas's present scale, so a
    // label first shown mid-run (a reward's "+50") does not rasterise its glyphs then.
    void PrepareGlyphAtlas();

    // Convenience for game code (SetText("12") or SetText(12)).
    void SetText(std::string t) { text = std::move(t); }

    // Size of the text at its font size, in canvas units (for layout code).
    Vec2 preferredSize();

    void Emit(const RectTransform& rt, float alpha, std::vector<Quad2D>& out) override;

    // cache counters, for benchmarks and tests
    static long cacheHits();
    static long cacheMisses();
    // The texture of the last render (null for empty text).
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    int renderedPixelSize() const { return cached_.pixelSize; }

private:
    struct Key {
        std::string text;
        int fontSize = -1, pixelSize = -1, minSize = 0, maxSize = 0, outline = 0;
        FontStyle style = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool rich = true, wrap = true, bestFit = false, shrink = false;
        float lineSpacing = 1, scale = 0, width = -1, height = -1;
        float r = -1, g = -1, b = -1, outlineR = -1, outlineG = -1, outlineB = -1, outlineA = -1;
    };
    bool Matches(std::string_view shown, float scale, float width, float height) const;
    bool EmitFromAtlas(const RectTransform& rt, float scale, float alpha, std::vector<Quad2D>& out);
    bool EmitCaptionAndNumber(const RectTransform& rt, float scale, float alpha, std::vector<Quad2D>& out);
    void EmitGlyphs(const RectTransform& rt, GlyphAtlas& atlas, float scale, const Color& c, std::string_view shown,
                    float x, float top, std::vector<Quad2D>& out) const;
    void EmitTexture(const RectTransform& rt, const Color& c, float x, float y, float w, float h,
                     std::vector<Quad2D>& out) const;
    // renders `shown` into texture_ unless the last render was of it in this style
    void Rasterise(std::string_view shown, const Rect& r, float scale);
    void Remember(std::string_view shown, float scale, float width, float height, int pixelSize);
    Key cached_;
    std::shared_ptr<Texture> texture_;
};

} // namespace engine::ui
