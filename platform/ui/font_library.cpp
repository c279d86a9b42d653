/*
 * Turns UTF-8 text into RGBA pixels: it picks font files, cuts the text into pieces that share a
 * font, measures and wraps them, then paints the glyphs over an optional outline. Layout leaves
 * its result in the scratch vectors of the shared Impl; Measure returns only the metrics, while
 * Render goes on reading those vectors, so no second layout may run before its drawing ends. Both
 * get font handles from the cache in Open, so glyphs are drawn with the handles they were measured
 * with. UseFonts empties that cache. Nothing here takes a lock, so calls must not overlap.
 */
#include "platform/ui/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

#include "platform/core/log.h"
#include "platform/ui/rich_text.h"

namespace engine::ui {

namespace {

// The value is part of the font cache key. Box has no font behind it: its characters are measured
// by count and drawn as frames.
enum class Face { Latin, Cjk, Box };

struct FontFile {
    std::string path;
    int index = 0;
    std::string boldPath;  // a separate bold file when the family has one
};

bool Exists(const std::string& p) {
    std::error_code ec;
    // The error_code overload makes a file system error read as "not there" instead of throwing.
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// The first existing file wins. A font named by the environment gets no bold file, so Open asks
// SDL_ttf to thicken it for bold text.
FontFile FindLatin() {
    if (const char* env = std::getenv("TAVRIN_FONT"); env && Exists(env)) return {env, 0, {}};
    const char* dirs[] = {"/usr/share/fonts/truetype/comfortaa/", "/usr/share/fonts/opentype/comfortaa/"};
    for (const char* d : dirs) {
        std::string reg = std::string(d) + "Comfortaa-Regular.ttf", bold = std::string(d) + "Comfortaa-Bold.ttf";
        if (Exists(reg)) return {reg, 0, Exists(bold) ? bold : std::string()};
    }
    const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const char* dejavuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (Exists(dejavu)) return {dejavu, 0, Exists(dejavuBold) ? dejavuBold : std::string()};
    return {};
}

FontFile FindCjk() {
    if (const char* env = std::getenv("TAVRIN_CJK_FONT"); env && Exists(env)) return {env, 0, {}};
    struct Known { const char* path; int index; };
    const Known known[] = {
        {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2},  // face 2: Simplified Chinese
        {"/usr/share/fonts/opentype/noto/NotoSansCJKsc-Regular.otf", 0},
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0},
        {"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", 0},
        {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", 0},
    };
    for (auto& k : known)
        if (Exists(k.path)) {
            FontFile f{k.path, k.index, {}};
            // Open uses one index for both files, so the bold collection must hold its faces in
            // the same order as the regular one.
            if (std::string(k.path).find("NotoSansCJK-Regular") != std::string::npos &&
                Exists("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"))
                f.boldPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
            return f;
        }
    return {};
}

bool IsCjk(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

// Decodes one UTF-8 character at s[i]; advances i. Bad bytes decode as U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // n is the number of continuation bytes the lead byte announces: 0x41 gives 0, 0xC3 gives 1,
    // 0xE4 gives 2, 0xF0 gives 3, and a stray 0x80 gives -1.
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n == 0) { ++i; return c; }
    // A sequence cut off by the end of the text skips one byte only. Every path advances i, which
    // is what ends the loop in Layout.
    if (n < 0 || i + static_cast<size_t>(n) >= s.size()) { ++i; return 0xFFFD; }
    // The mask keeps the payload bits of the lead byte. For E4 BD A0, n is 2 and the mask 0x0F
    // leaves 4; adding six bits at a time gives 0x13D, then 0x4F60.
    uint32_t cp = c & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh as
        // a possible start.
        if ((d >> 6) != 2) { ++i; return 0xFFFD; }
        cp = (cp << 6) | (d & 0x3F);
    }
    i += static_cast<size_t>(n) + 1;
    return cp;
}

// The smallest unit that is measured and placed: characters of one run and one face, either all
// blank or all not. x counts from the start of the line, before alignment and outline are added. A
// newline piece has no text.
struct Piece {
    std::string text;   // UTF-8
    int run = 0;
    Face face = Face::Latin;
    bool space = false;
    bool newline = false;
    bool cjk = false;          // one CJK character: lines may break on both sides
    bool breakBefore = false;  // a line may end before this piece
    int codepoints = 0;
    int width = 0;
    int x = 0, line = 0;
};

// ascent is the distance from the top of the line to its baseline; top is measured from the top of
// the block, without the outline.
struct Line {
    int width = 0, height = 0, ascent = 0, top = 0;
};

} // namespace

struct FontLibrary::Impl {
    FontFile latin, cjk;
    bool ttfOk = false;
    bool warnedMissing = false;
    // A null value records a font that failed to open. The handles are owned here and closed by
    // UseFonts.
    std::map<std::tuple<int, int, int>, TTF_Font*> fonts;  // face, px, style
    // scratch, reused between layouts
    std::vector<TextRun> runs;
    std::vector<Piece> pieces;
    std::vector<Line> lines;

    TTF_Font* Open(Face face, int px, bool bold, bool italic) {
        if (!ttfOk || face == Face::Box) return nullptr;
        const FontFile& f = face == Face::Latin ? latin : cjk;
        if (f.path.empty()) return nullptr;
        // Clamping comes before the key is made, so sizes 600 and 512 share one handle.
        px = std::clamp(px, 1, 512);
        int style = (bold ? 1 : 0) | (italic ? 2 : 0);
        auto key = std::make_tuple(static_cast<int>(face), px, style);
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        // A real bold file replaces the synthetic bold style; using both would thicken the glyphs
        // twice.
        bool useBoldFile = bold && !f.boldPath.empty();
        TTF_Font* font = TTF_OpenFontIndex(useBoldFile ? f.boldPath.c_str() : f.path.c_str(), px, f.index);
        if (font) {
            int s = TTF_STYLE_NORMAL;
            if (bold && !useBoldFile) s |= TTF_STYLE_BOLD;
            if (italic) s |= TTF_STYLE_ITALIC;
            TTF_SetFontStyle(font, s);
        } else {
            LogLine(LogLevel::Warning) << "font " << f.path << " failed to open: " << TTF_GetError();
        }
        // Failures are stored too, so a broken file is tried and logged once per size and style,
        // not on every layout.
        fonts[key] = font;
        return font;
    }

    // Latin is asked first, so a character both fonts have uses the Latin one. The regular style
    // is probed whatever the text's style is. The warning appears once, until UseFonts resets the
    // flag.
    Face FaceFor(uint32_t cp, int px) {
        if (TTF_Font* l = Open(Face::Latin, px, false, false); l && TTF_GlyphIsProvided32(l, cp)) return Face::Latin;
        if (TTF_Font* c = Open(Face::Cjk, px, false, false); c && TTF_GlyphIsProvided32(c, cp)) return Face::Cjk;
        if (!warnedMissing) {
            warnedMissing = true;
            if (IsCjk(cp) && cjk.path.empty())
                Log::Warning("no CJK font installed (fonts-noto-cjk or fonts-wqy-microhei): CJK text shows as boxes");
            else
                LogLine(LogLevel::Warning) << "no font has character U+" << std::hex << cp << ": shown as a box";
        }
        return Face::Box;
    }

    // A run size of 0 or less means the run sets none and the style's pixelSize applies. Otherwise
    // the size is scaled and rounded: 25 at a scale of 0.5 gives 13.
    int RunPx(const TextStyle& st, int run) const {
        float s = runs[static_cast<size_t>(run)].size;
        // <size=n> is in the same units as the text's own size
        return s > 0 ? std::max(1, static_cast<int>(s * st.sizeScale + 0.5f)) : st.pixelSize;
    }

    // Splits, measures and breaks the text into lines.
    void Layout(std::string_view text, const TextStyle& st, TextMetrics& m) {
        // The vectors are cleared rather than replaced, so their capacity is reused. Pieces refer
        // to runs by index, so the two must come from the same layout.
        runs.clear();
        if (st.richText) ParseRichText(text, runs);
        else if (!text.empty()) runs.push_back(TextRun{std::string(text), {}, false, false, false, 0});
        pieces.clear();
        lines.clear();
        for (size_t r = 0; r < runs.size(); ++r) {
            const std::string& s = runs[r].text;
            int px = RunPx(st, static_cast<int>(r));
            size_t i = 0;
            while (i < s.size()) {
                size_t start = i;
                uint32_t cp = NextCodepoint(s, i);
                bool nl = cp == '\n';
                bool sp = cp == ' ' || cp == '\t';
                bool cjkChar = IsCjk(cp);
                // Blanks and newlines skip the glyph lookup, so they cannot set off the missing
                // character warning.
                Face face = (nl || sp) ? Face::Latin : FaceFor(cp, px);
                const Piece* prev = pieces.empty() ? nullptr : &pieces.back();
                // A piece ends where the run, the face or blankness changes, and around each CJK
                // character. "Hi 你好" becomes four pieces: "Hi", the space, "你" and "好".
                bool startNew = !prev || nl || cjkChar || prev->newline || prev->cjk ||
                                prev->run != static_cast<int>(r) || prev->face != face || prev->space != sp;
                if (startNew) {
                    // a word that only changes style or font goes on without a break
                    bool continuesWord = prev && !prev->space && !prev->newline && !prev->cjk && !sp && !nl && !cjkChar;
                    Piece p;
                    p.run = static_cast<int>(r);
                    p.face = face;
                    p.space = sp;
                    p.newline = nl;
                    p.cjk = cjkChar;
                    p.breakBefore = !continuesWord;
                    pieces.push_back(std::move(p));
                }
                Piece& p = pieces.back();
                if (!nl) p.text.append(s, start, i - start);
                p.codepoints++;
            }
        }
        // widths
        for (auto& p : pieces) {
            if (p.newline) continue;
            int px = RunPx(st, p.run);
            const TextRun& run = runs[static_cast<size_t>(p.run)];
            if (p.face == Face::Box) {
                // At 20 pixels a box takes 12 for the frame and 2 for the gap, so three missing
                // characters are 42 wide.
                p.width = p.codepoints * std::max(2, px * 6 / 10 + px / 10);
                continue;
            }
            TTF_Font* f = Open(p.face, px, st.bold || run.bold, st.italic || run.italic);
            int w = 0, h = 0;
            // Without a usable font the width is estimated at half the pixel size per character.
            if (f) TTF_SizeUTF8(f, p.text.c_str(), &w, &h);
            else w = p.codepoints * px / 2;
            p.width = w;
        }
        // greedy line breaking on word boundaries
        int wrap = st.wrapWidth > 0 ? static_cast<int>(st.wrapWidth) : 0;
        // There is at least one line even for empty text, so the line indexes below are valid.
        lines.push_back({});
        int lineIdx = 0, x = 0;
        bool wrapped = false;
        for (size_t i = 0; i < pieces.size();) {
            Piece& p = pieces[i];
            if (p.newline) {
                lines.push_back({});
                ++lineIdx;
                x = 0;
                wrapped = false;
                // The newline piece belongs to the line it opens. Two in a row leave a line with
                // no other pieces, which still gets the base height.
                p.line = lineIdx;
                ++i;
                continue;
            }
            // the word: this piece and the following ones that cannot be broken before
            size_t end = i + 1;
            // The width of the whole unbreakable group is needed before its first piece is placed,
            // or a word could be split where its style changes.
            int ww = p.width;
            while (end < pieces.size() && !pieces[end].breakBefore && !pieces[end].newline) ww += pieces[end++].width;
            // With a wrap of 100 and x at 70, a word 40 wide moves down. The x > 0 test keeps a
            // word wider than the wrap on its own line without an empty one before it. A space
            // never opens a line; it may hang past the edge.
            if (wrap > 0 && x > 0 && x + ww > wrap && !p.space) {
                lines.push_back({});
                ++lineIdx;
                x = 0;
                wrapped = true;
            }
            for (size_t k = i; k < end; ++k) {
                Piece& q = pieces[k];
                q.line = lineIdx;
                if (x == 0 && q.space && wrapped) q.width = 0;  // a wrapped line does not start with spaces
                q.x = x;
                x += q.width;
            }
            i = end;
        }
        // line sizes
        int baseSkip = 0, baseAscent = 0;
        if (TTF_Font* f = Open(Face::Latin, st.pixelSize, st.bold, st.italic)) {
            baseSkip = TTF_FontLineSkip(f);
            baseAscent = TTF_FontAscent(f);
        } else {
            baseSkip = st.pixelSize * 5 / 4;
            baseAscent = st.pixelSize;
        }
        for (auto& l : lines) {
            l.height = baseSkip;
            l.ascent = baseAscent;
        }
        for (auto& p : pieces) {
            if (p.newline || p.face == Face::Box) continue;
            const TextRun& run = runs[static_cast<size_t>(p.run)];
            if (TTF_Font* f = Open(p.face, RunPx(st, p.run), st.bold || run.bold, st.italic || run.italic)) {
                Line& l = lines[static_cast<size_t>(p.line)];
                // Height and ascent grow separately, so a larger run pushes down the baseline that
                // the whole line shares.
                l.height = std::max(l.height, TTF_FontLineSkip(f));
                l.ascent = std::max(l.ascent, TTF_FontAscent(f));
            }
        }
        int top = 0, maxW = 0;
        for (size_t li = 0; li < lines.size(); ++li) {
            Line& l = lines[li];
            int w = 0;
            // Spaces are left out, so trailing ones do not shift centred or right-aligned lines.
            // Leading ones still count through the x of the word after them.
            for (auto& p : pieces)
                if (p.line == static_cast<int>(li) && !p.newline && !p.space) w = std::max(w, p.x + p.width);
            l.width = w;
            l.top = top;
            // Spacing applies between lines, not after the last: two lines of 30 at 1.5 give 45 +
            // 30 = 75.
            int h = static_cast<int>(l.height * st.lineSpacing + 0.5f);
            top += li + 1 < lines.size() ? h : l.height;
            maxW = std::max(maxW, w);
        }
        m.width = maxW + 2 * st.outline;
        m.height = top + 2 * st.outline;
        m.lines = static_cast<int>(lines.size());
        // Text without ink reports no size, even with an outline, and Render then returns null.
        // The line count stays.
        if (maxW == 0) m.width = m.height = 0;
    }
};

FontLibrary& FontLibrary::Get() {
    static FontLibrary* lib = new FontLibrary;  // fonts stay open for the process
    return *lib;
}

FontLibrary::FontLibrary() : impl_(new Impl) {
    // A library that is already running is used as it is. If starting fails, Open returns null for
    // everything and characters become boxes.
    impl_->ttfOk = TTF_WasInit() || TTF_Init() == 0;
    if (!impl_->ttfOk) LogLine(LogLevel::Warning) << "text renderer failed to start: " << TTF_GetError();
    impl_->latin = FindLatin();
    impl_->cjk = FindCjk();
    if (impl_->latin.path.empty()) Log::Warning("no Latin font found (fonts-comfortaa or fonts-dejavu): text shows as boxes");
    LogLine(LogLevel::Debug) << "fonts: latin '" << impl_->latin.path << "', cjk '" << impl_->cjk.path << "'";
}

void FontLibrary::UseFonts(const std::string& latinPath, const std::string& cjkPath, int cjkFaceIndex) {
    // The handles must be closed before the map is cleared, since it holds the only lasting
    // pointers to them. Finished textures have their own pixels and are unaffected.
    for (auto& [key, font] : impl_->fonts)
        if (font) TTF_CloseFont(font);
    impl_->fonts.clear();
    impl_->latin = latinPath.empty() ? FontFile{} : FontFile{latinPath, 0, {}};
    impl_->cjk = cjkPath.empty() ? FontFile{} : FontFile{cjkPath, cjkFaceIndex, {}};
    impl_->warnedMissing = false;
}

// Tells that a path is set, not that the font opens; a path given to UseFonts is not checked until
// Open tries it.
bool FontLibrary::hasLatinFont() const { return !impl_->latin.path.empty(); }
bool FontLibrary::hasCjkFont() const { return !impl_->cjk.path.empty(); }
const std::string& FontLibrary::latinFontPath() const { return impl_->latin.path; }
const std::string& FontLibrary::cjkFontPath() const { return impl_->cjk.path; }

TextMetrics FontLibrary::Measure(std::string_view text, const TextStyle& style) {
    TextMetrics m;
    impl_->Layout(text, style, m);
    return m;
}

namespace {

// Source-over blending with colour not premultiplied by alpha. Over an empty pixel da is 0 and the
// colour stays pure; half-opaque white over opaque black gives 128 with full alpha. Pixels outside
// the texture are dropped, so callers need not clip.
void Blend(Texture& t, int x, int y, float r, float g, float b, float a) {
    if (x < 0 || y < 0 || x >= t.width || y >= t.height || a <= 0) return;
    uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
    float da = p[3] / 255.f;
    float oa = a + da * (1 - a);
    if (oa <= 0) return;
    auto mix = [&](uint8_t& d, float s) {
        float v = (s * a + (d / 255.f) * da * (1 - a)) / oa;
        d = static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
    };
    mix(p[0], r);
    mix(p[1], g);
    mix(p[2], b);
    p[3] = static_cast<uint8_t>(std::clamp(oa, 0.f, 1.f) * 255.f + 0.5f);
}

void BlitSurface(Texture& t, SDL_Surface* s, int ox, int oy, Color c) {
    if (!s) return;
    SDL_Surface* conv = s;
    // The loop below relies on 32-bit pixels with alpha in the top byte. A converted copy is freed
    // here; the surface passed in stays the caller's.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!conv) return;
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
        // Rows are stepped by pitch, in bytes, because SDL may pad them beyond the visible width.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
        for (int x = 0; x < conv->w; ++x) {
            float a = ((row[x] >> 24) & 0xFF) / 255.f;
            // Only the alpha is read, as glyph coverage; the colour comes from c.
            if (a > 0) Blend(t, ox + x, oy + y, c.r, c.g, c.b, a * c.a);
        }
    }
    SDL_UnlockSurface(conv);
    if (conv != s) SDL_FreeSurface(conv);
}

void BlitMask(std::vector<uint8_t>& mask, int w, int h, SDL_Surface* s, int ox, int oy) {
    if (!s) return;
    SDL_Surface* conv = s;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!conv) return;
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
        int ty = oy + y;
        if (ty < 0 || ty >= h) continue;
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
        for (int x = 0; x < conv->w; ++x) {
            int tx = ox + x;
            // Unlike BlitSurface, this writes to the buffer directly and has to clip for itself.
            if (tx < 0 || tx >= w) continue;
            uint8_t a = static_cast<uint8_t>((row[x] >> 24) & 0xFF);
            uint8_t& d = mask[static_cast<size_t>(ty) * w + tx];
            // Taking the maximum keeps overlapping glyph edges from adding up.
            d = std::max(d, a);
        }
    }
    SDL_UnlockSurface(conv);
    if (conv != s) SDL_FreeSurface(conv);
}

void DrawBox(Texture& t, int x, int y, int w, int h, Color c) {
    for (int i = 0; i < w; ++i) {
        Blend(t, x + i, y, c.r, c.g, c.b, c.a);
        Blend(t, x + i, y + h - 1, c.r, c.g, c.b, c.a);
    }
    for (int j = 0; j < h; ++j) {
        Blend(t, x, y + j, c.r, c.g, c.b, c.a);
        Blend(t, x + w - 1, y + j, c.r, c.g, c.b, c.a);
    }
}

} // namespace

std::shared_ptr<Texture> FontLibrary::Render(std::string_view text, const TextStyle& st) {
    TextMetrics m;
    impl_->Layout(text, st, m);
    if (m.width <= 0 || m.height <= 0) return nullptr;
    // Counted after the early return, so text without ink does not raise the number.
    ++renders_;
    auto tex = std::make_shared<Texture>(m.width, m.height);
    auto& I = *impl_;
    const int o = st.outline;
    auto lineX = [&](const Line& l) {
        // The block's inner width leaves out the outline margins. In an inner width of 100, a line
        // of 60 starts at 20 when centred and at 40 when right-aligned.
        return st.alignH == 1 ? (m.width - 2 * o - l.width) / 2 : st.alignH == 2 ? (m.width - 2 * o - l.width) : 0;
    };
    // glyph coverage of every piece, for the outline
    std::vector<uint8_t> mask;
    if (o > 0) mask.assign(static_cast<size_t>(m.width) * m.height, 0);
    // Pass 0 collects coverage and paints the outline, pass 1 draws the glyphs over it. Without an
    // outline only pass 1 runs.
    for (int pass = o > 0 ? 0 : 1; pass < 2; ++pass) {
        for (auto& p : I.pieces) {
            if (p.newline || p.space || p.text.empty()) continue;
            const Line& l = I.lines[static_cast<size_t>(p.line)];
            const TextRun& run = I.runs[static_cast<size_t>(p.run)];
            // The style's alpha is replaced by 1, so one texture can serve any fade; a run's own
            // colour is used unchanged.
            Color c = run.hasColor ? run.color : Color(st.color.r, st.color.g, st.color.b, 1.f);
            int px = I.RunPx(st, p.run);
            int x = o + lineX(l) + p.x, y = o + l.top;
            if (p.face == Face::Box) {
                if (pass == 0) continue;
                // At 20 pixels the frame is 12 by 14 and its lower edge rests on the baseline.
                int bw = std::max(2, px * 6 / 10), gap = std::max(1, px / 10);
                for (int k = 0; k < p.codepoints; ++k)
                    DrawBox(*tex, x + k * (bw + gap), y + l.ascent - px * 7 / 10, bw, std::max(2, px * 7 / 10), c);
                continue;
            }
            TTF_Font* f = I.Open(p.face, px, st.bold || run.bold, st.italic || run.italic);
            if (!f) continue;
            // Opaque white makes the surface's alpha plain coverage. A failed render gives null,
            // which both blit functions ignore.
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, p.text.c_str(), SDL_Color{255, 255, 255, 255});
            // Lines the baselines up: with a line ascent of 30 and a font ascent of 22, the glyphs
            // move down by 8.
            int yy = y + (l.ascent - TTF_FontAscent(f));
            if (pass == 0) BlitMask(mask, m.width, m.height, s, x, yy);
            else BlitSurface(*tex, s, x, yy, c);
            SDL_FreeSurface(s);
        }
        if (pass == 0) {
            // grow the coverage by the outline width (a max filter, rows then columns), paint it underneath
            std::vector<uint8_t> tmp(mask.size(), 0);
            // Each covered pixel spreads into a square: with o at 2 it reaches 2 pixels each way,
            // 5 by 5. Doing rows and then columns reads 5 + 5 values per pixel instead of 25.
            for (int y = 0; y < m.height; ++y)
                for (int x = 0; x < m.width; ++x) {
                    uint8_t v = 0;
                    for (int d = std::max(0, x - o); d <= std::min(m.width - 1, x + o); ++d) v = std::max(v, mask[static_cast<size_t>(y) * m.width + d]);
                    tmp[static_cast<size_t>(y) * m.width + x] = v;
                }
            for (int y = 0; y < m.height; ++y)
                for (int x = 0; x < m.width; ++x) {
                    uint8_t v = 0;
                    for (int d = std::max(0, y - o); d <= std::min(m.height - 1, y + o); ++d) v = std::max(v, tmp[static_cast<size_t>(d) * m.width + x]);
                    // Scaling by v carries the soft glyph edges over to the outline.
                    if (v) Blend(*tex, x, y, st.outlineColor.r, st.outlineColor.g, st.outlineColor.b, st.outlineColor.a * v / 255.f);
                }
        }
    }
    return tex;
}

} // namespace engine::ui
