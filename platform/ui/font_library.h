#pragma once
// Fonts found on the system (SDL2_ttf) and text laid out and rasterised into
// RGBA pixels. Latin text uses Comfortaa (else DejaVu Sans); CJK characters
// fall back to Noto Sans CJK SC, WenQuanYi Micro Hei or Droid Sans Fallback.
// Characters no font has are drawn as boxes (logged once). With no font at
// all every character is a box, so headless runs never depend on fonts.
// $TAVRIN_FONT and $TAVRIN_CJK_FONT name font files that win over the search.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace engine::ui {

struct TextStyle {
    int pixelSize = 24;
    float sizeScale = 1.f;         // pixels per unit of <size=n> tags
    Color color = Color::White();  // colour of text outside <color> tags
    bool bold = false;
    bool italic = false;
    bool richText = true;
    int alignH = 0;                // lines inside the block: 0 left, 1 centre, 2 right
    float wrapWidth = 0;           // pixels; 0 or less: no wrapping
    float lineSpacing = 1.f;
    int outline = 0;               // pixels of dark outline around the glyphs (labels)
    Color outlineColor{0.15f, 0.1f, 0.1f, 1.f};
};

struct TextMetrics {
    int width = 0, height = 0, lines = 0;
};

class FontLibrary {
public:
    static FontLibrary& Get();

    bool hasLatinFont() const;
    bool hasCjkFont() const;
    const std::string& latinFontPath() const;
    const std::string& cjkFontPath() const;

    TextMetrics Measure(std::string_view text, const TextStyle& style);
    // A new texture holding the text, or null for empty text.
    std::shared_ptr<Texture> Render(std::string_view text, const TextStyle& style);

    // Replaces the fonts found on the system (empty path: none of that kind);
    // the missing-glyph notice may be logged again. For tools and tests.
    void UseFonts(const std::string& latinPath, const std::string& cjkPath, int cjkFaceIndex = 0);

    // How many times text was rasterised (each costs glyph rendering).
    long renders() const { return renders_; }

private:
    FontLibrary();
    struct Impl;
    Impl* impl_;
    long renders_ = 0;
};

} // namespace engine::ui
