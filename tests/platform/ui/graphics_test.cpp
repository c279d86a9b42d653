/*
 * Checks what the UI would draw, with no display, by reading the quads that BuildQuads returns,
 * the pixel size a Text reports and the pixels of textures in memory. Several tests put a label or
 * picture on a new canvas, change its fields and build again, so a later step sees the state left
 * by the earlier ones. Expected sizes are canvas units times Screen::height / 1334, about 0.54 in
 * the 720-pixel-high window. The sprite cache and the font library are shared between tests: the
 * fixture clears the first, while render counts are compared with a starting value and fonts are
 * put back by the test that swaps them.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/content/paths.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/ui/font_library.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class GraphicsTest : public tavrin::testing::UiTest {
protected:
    // The base class sets up the engine and window first. The cache is then emptied so that no
    // picture fetched by an earlier test is reused, which the test counting log lines depends on.
    void SetUp() override {
        UiTest::SetUp();
        SpriteResources::Clear();
    }
    // The content override and the cached sprites outlive the fixture object, so both are reset
    // before the base class restores the window size and ends the engine part.
    void TearDown() override {
        Paths::SetContentOverride({});
        SpriteResources::Clear();
        UiTest::TearDown();
    }
};

// Signed area of a quad (two triangles 0-1-2, 0-2-3), window pixels.
float Area(const Quad2D& q) {
    // Half the absolute cross product of two edges, so winding does not matter. Corners (0,0),
    // (10,0), (10,4) give |10*4 - 10*0| / 2 = 20.
    auto tri = [](Vec2 a, Vec2 b, Vec2 c) { return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f; };
    // A quad with corners 2 and 3 in the same place is just a triangle here: its second half adds
    // zero.
    return tri(q.pos[0], q.pos[1], q.pos[2]) + tri(q.pos[0], q.pos[2], q.pos[3]);
}

TEST_F(GraphicsTest, FillAmountsCutHorizontalVerticalAndRadialFills) {
    GameObject& canvas = CreateCanvas();
    Image& img = CreateImage("bar", &canvas.transform(), "UI/White", {{200, 200}});
    img.type = Image::Type::Filled;
    // Built once before the corners are read, because they describe the rectangle only after
    // layout; PointerAt in the fixture calls Layout for the same reason.
    auto full = BuildQuads();
    Vec2 c[4];
    img.rectTransform()->GetWorldCorners(c);
    // Window y grows downwards, so the bottom corner c[0] has the larger y and this order keeps
    // the area positive. The 200-unit square is about 108 pixels a side.
    float fullArea = (c[2].x - c[0].x) * (c[0].y - c[2].y);
    Vec2 centre = (c[0] + c[2]) * 0.5f;

    // An sx or sy of 0 means that axis is not checked.
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        size_t quads;
        // where the filled part's centroid lies relative to the centre (window pixels, y down): sign of x, sign of y
        int sx, sy;
    };
    // A radial fill is expected to give one quad for each quarter turn it has begun: 0.125 and
    // 0.25 give 1, 0.5 gives 2, and 0.875 covers three and a half quarters, so 4. An amount of 0
    // must give no quad at all rather than one with no area.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, 1, -1, 0},
        {Image::FillMethod::Horizontal, 1, 0.25f, 1, +1, 0},
        {Image::FillMethod::Vertical, 0, 0.5f, 1, 0, +1},   // from the bottom: lower half (y down)
        {Image::FillMethod::Vertical, 1, 0.5f, 1, 0, -1},
        {Image::FillMethod::Radial360, 0, 0.125f, 1, -1, +1},  // from the bottom, clockwise: towards the left
        {Image::FillMethod::Radial360, 0, 0.25f, 1, -1, +1},
        {Image::FillMethod::Radial360, 0, 0.5f, 2, -1, 0},
        {Image::FillMethod::Radial360, 2, 0.5f, 2, +1, 0},     // from the top, clockwise: the right half
        {Image::FillMethod::Radial360, 0, 0.875f, 4, 0, 0},
        {Image::FillMethod::Radial360, 0, 1.f, 4, 0, 0},
        {Image::FillMethod::Horizontal, 0, 0.f, 0, 0, 0},
        {Image::FillMethod::Radial360, 0, 0.f, 0, 0, 0},
    };
    for (const Case& k : cases) {
        // Names the failing row, since all rows share the same assertions.
        SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(k.method) << " origin " << k.origin
                                          << " amount " << k.amount);
        img.fillMethod = k.method;
        img.fillOrigin = k.origin;
        img.fillAmount = k.amount;
        auto q = BuildQuads();
        ASSERT_EQ(q.size(), k.quads);
        float area = 0;
        Vec2 centroid{0, 0};
        for (auto& quad : q) {
            float a = Area(quad);
            area += a;
            // The mean of the four corners, weighted by area. It is only approximate for an uneven
            // quad, which is enough because just the side of the centre is tested.
            centroid += (quad.pos[0] + quad.pos[1] + quad.pos[2] + quad.pos[3]) * 0.25f * a;
        }
        // in a square, multiples of 45 degrees sweep exactly that share of the area
        EXPECT_NEAR(area, fullArea * k.amount, fullArea * 0.002f);
        // With no area the division would be by zero, and for a nearly full picture the centroid
        // sits so close to the centre that its sign says nothing.
        if (area > 0 && k.amount < 0.75f) {
            centroid /= area;
            if (k.sx) { EXPECT_EQ(centroid.x > centre.x ? 1 : -1, k.sx); }
            if (k.sy) { EXPECT_EQ(centroid.y > centre.y ? 1 : -1, k.sy); }
        }
        if (k.method == Image::FillMethod::Horizontal && k.amount > 0) {
            // the picture is cut, not squeezed
            float u0 = std::min(q[0].uv[0].x, q[0].uv[1].x), u1 = std::max(q[0].uv[0].x, q[0].uv[1].x);
            // At an amount of 0.25 the quad must show a quarter of the texture's width. A span of
            // 1 would mean the whole picture was pressed into the smaller quad.
            EXPECT_NEAR(u1 - u0, k.amount, 1e-4f);
        }
    }

    // sliced pictures: nine pieces, corners keep their size
    Image& panel = CreateImage("panel", &canvas.transform(), "UI/ToggleBox", {{600, 300}});
    // The test sets no type itself; CreateImage has to choose Sliced for this picture.
    ASSERT_EQ(panel.type, Image::Type::Sliced);
    // The bar shares the canvas, so it is hidden to leave only the panel's quads to count.
    img.gameObject().SetActive(false);
    auto q = BuildQuads();
    ASSERT_EQ(q.size(), 9u);
    float s = Screen::height / 1334.f;
    // The first piece is a corner: its width must be the sprite's border scaled to the window,
    // however wide the 600-unit panel is.
    EXPECT_NEAR(q[0].pos[1].x - q[0].pos[0].x, panel.sprite->border.x * s, 0.01f);
}

TEST_F(GraphicsTest, RichTextColourRunsParse) {
    struct Case {
        const char* input;
        std::vector<std::pair<std::string, int>> runs;  // text, colour as 0xRRGGBBAA or -1 for the text's own
    };
    // Rounds each channel before packing, so 0x80, held as 128/255, comes back as 128 and not 127.
    // Red goes in the top byte and alpha in the lowest.
    auto rgba = [](const TextRun& r) -> int {
        if (!r.hasColor) return -1;
        auto b = [](float v) { return static_cast<int>(std::lround(v * 255)); };
        return (b(r.color.r) << 24) | (b(r.color.g) << 16) | (b(r.color.b) << 8) | b(r.color.a);
    };
    // The rows fix these rules: six hex digits mean full alpha, closing an inner colour returns to
    // the outer one, an unclosed colour lasts to the end, and a tag that is malformed or closes
    // nothing stays in the text as typed. Empty input gives no runs.
    const Case cases[] = {
        {"a<color=#ff0000>b</color>c", {{"a", -1}, {"b", static_cast<int>(0xff0000ffu)}, {"c", -1}}},
        {"<color=#00ff00>x<color=red>y</color>z</color>!",
         {{"x", 0x00ff00ff}, {"y", static_cast<int>(0xff0000ffu)}, {"z", 0x00ff00ff}, {"!", -1}}},
        {"<color=#0000ff80>half</color>", {{"half", 0x0000ff80}}},
        {"Score <color=#ffcc00>120</color>", {{"Score ", -1}, {"120", static_cast<int>(0xffcc00ffu)}}},
        {"<color=nothex>x</color>", {{"<color=nothex>x</color>", -1}}},
        {"1 < 2 > 0", {{"1 < 2 > 0", -1}}},
        {"<color=#123456>open to the end", {{"open to the end", 0x123456ff}}},
        {"stray</color> tag", {{"stray</color> tag", -1}}},
        {"", {}},
    };
    // One vector serves all the cases, so the parser must replace its contents; if it appended,
    // the size check would fail from the second case on.
    std::vector<TextRun> runs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        ParseRichText(c.input, runs);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].first);
            EXPECT_EQ(rgba(runs[i]), c.runs[i].second);
        }
    }
    ParseRichText("<b>big</b> <size=40>x</size>", runs);
    // The space between the two tags is a run of its own, which is why the sized text is at index
    // 2.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[2].size, 40.f);
}

TEST_F(GraphicsTest, UnchangedTextIsNotRenderedAgain) {
    GameObject& canvas = CreateCanvas();
    Text& t = CreateText("score", &canvas.transform(), "120", 40, {{300, 60}});
    auto& fonts = FontLibrary::Get();
    auto renders = [&] { return fonts.renders(); };

    // Both counters keep running across tests, so only the difference from these values means
    // anything.
    long r0 = renders(), h0 = Text::cacheHits();
    ASSERT_EQ(BuildQuads().size(), 1u);
    EXPECT_EQ(renders(), r0 + 1);
    // Kept only to compare addresses: the same pointer later shows that the texture was not
    // replaced.
    const Texture* first = t.texture().get();
    for (int i = 0; i < 5; ++i) BuildQuads();
    EXPECT_EQ(renders(), r0 + 1) << "nothing changed";
    // Each of the five repeat builds counts as one hit; the first build, which rendered, counts as
    // none.
    EXPECT_EQ(Text::cacheHits(), h0 + 5);
    EXPECT_EQ(t.texture().get(), first);
    t.color.a = 0.5f;  // fading costs nothing
    // The string is assembled anew so that the comparison has to go by content and not by storage.
    t.text = std::string("12") + "0";  // same text in a new string
    BuildQuads();
    EXPECT_EQ(renders(), r0 + 1);
    t.text = "121";
    BuildQuads();
    EXPECT_EQ(renders(), r0 + 2);
    // Twice the height takes the scale from about 0.54 to 1.08, so size 40 goes from about 22
    // pixels to about 43, and the text has to be rendered again although it did not change.
    SetWindow(810, 1440);  // twice the pixels: sharper glyphs
    BuildQuads();
    EXPECT_EQ(renders(), r0 + 3);
    EXPECT_GT(t.renderedPixelSize(), 40);
    t.text.clear();
    EXPECT_TRUE(BuildQuads().empty());
}

TEST_F(GraphicsTest, AClockAfterItsCaptionRastersOnlyWhenTheCaptionChanges) {
    GameObject& canvas = CreateCanvas();
    Text& t = CreateText("clock", &canvas.transform(), "Ends in: 13:35:34", 28, {{600, 44}}, TextAnchor::MiddleCenter);
    t.outline = 2;
    t.glyphAtlas = t.numberAfterCaption = true;
    auto& fonts = FontLibrary::Get();
    // The last quad is a digit and so carries the atlas texture; any quad with another texture
    // belongs to the caption.
    auto caption = [](const std::vector<Quad2D>& q) {
        return std::count_if(q.begin(), q.end(), [&](const Quad2D& x) { return x.texture != q.back().texture; });
    };
    std::vector<Quad2D> first = BuildQuads();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(caption(first), 1) << "the caption is one picture, the number glyphs from one atlas";
    // Taken after the first build, which has already paid for the caption and the atlas. The ticks
    // below bring in 2, 9 and 0, digits absent from the first text, and still must not raise the
    // count.
    const long r0 = fonts.renders();
    // each second: only the digits change, nothing is rasterised
    for (const char* tick : {"Ends in: 13:35:33", "Ends in: 13:35:32", "Ends in: 9:05:00"}) {
        t.text = tick;
        std::vector<Quad2D> q = BuildQuads();
        EXPECT_EQ(fonts.renders(), r0) << tick;
        EXPECT_EQ(caption(q), 1) << tick;
    }
    // the number follows the caption and the two are centred together
    std::vector<Quad2D> q = BuildQuads();
    // The extremes start far outside the window so that the first point replaces them.
    float left = 1e9f, right = -1e9f, captionRight = 0, numberLeft = 1e9f;
    for (const Quad2D& x : q)
        for (const Vec2& p : x.pos) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            // The caption is drawn first, so the front quad's texture tells its points from those
            // of the number.
            if (x.texture == q.front().texture) captionRight = std::max(captionRight, p.x);
            else numberLeft = std::min(numberLeft, p.x);
        }
    // The label sits in the middle of the 405-pixel-wide window, so caption and number together
    // must centre on 202.5.
    EXPECT_NEAR((left + right) * 0.5f, 405 * 0.5f, 2.f);
    EXPECT_GT(numberLeft, captionRight - 8.f) << "the number starts where the caption ends";
    EXPECT_LT(numberLeft, captionRight + 8.f);
    // another language: its caption is rasterised once
    t.text = "Endet in: 9:05:00";
    BuildQuads();
    // Only the new caption costs a render; its digits come from the existing atlas, and the next
    // build adds nothing.
    EXPECT_EQ(fonts.renders(), r0 + 1);
    BuildQuads();
    EXPECT_EQ(fonts.renders(), r0 + 1);
    // without the switch the whole label is one picture again
    t.numberAfterCaption = false;
    EXPECT_EQ(BuildQuads().size(), 1u);
}

TEST_F(GraphicsTest, RichColourIsBakedIntoTheTextWhateverFontIsInstalled) {
    GameObject& canvas = CreateCanvas();
    Text& t = CreateText("t", &canvas.transform(), "<color=#ff0000>HH</color><color=#0000ff>HH</color> 中文", 40,
                         {{600, 80}}, TextAnchor::MiddleLeft);
    // On a single line the red letters are sure to be at the left end of the texture, where the
    // loop below looks for them.
    t.wrap = false;
    auto q = BuildQuads();
    ASSERT_EQ(q.size(), 1u);
    ASSERT_TRUE(t.texture());
    const Texture& tex = *t.texture();
    int red = 0, blue = 0;
    for (int y = 0; y < tex.height; ++y)
        for (int x = 0; x < tex.width; ++x) {
            Color c = tex.GetPixel(x, y);
            // Skips the faint edge pixels of the glyphs, whose colour is not reliable.
            if (c.a < 0.5f) continue;
            // Red is counted only in the left quarter because its letters come first. Blue may be
            // anywhere, since where it starts depends on the glyph widths of the installed font.
            if (x < tex.width / 4 && c.r > 0.8f && c.b < 0.2f) ++red;
            if (c.b > 0.8f && c.r < 0.2f) ++blue;
        }
    EXPECT_GT(red, 0);
    EXPECT_GT(blue, 0);
}

TEST_F(GraphicsTest, WithoutACjkFontCjkTextShowsBoxesAndSaysSoOnce) {
    auto& fonts = FontLibrary::Get();
    // Copied before the switch, so that the library can be given its fonts back at the end.
    const std::string latin = fonts.latinFontPath(), cjk = fonts.cjkFontPath();
    fonts.UseFonts(latin, "");
    {
        LogCapture log;
        TextStyle st;
        st.pixelSize = 30;
        auto a = fonts.Render("\xE8\xAE\xBE\xE7\xBD\xAE", st);  // two CJK characters
        auto b = fonts.Render("\xE5\x87\xBA\xE5\x8F\x91", st);
        ASSERT_TRUE(a);
        ASSERT_TRUE(b);
        EXPECT_GE(a->width, 2 * 15) << "one box per character";
        int lines = 0;
        for (auto& l : log.lines()) lines += l.find("CJK") != std::string::npos;
        // Two renders with different characters, yet one message: the warning is not repeated for
        // each text.
        EXPECT_EQ(lines, 1);
        bool drawn = false;
        // Pixels are four bytes with alpha last, so this looks at bytes 3, 7, 11 and so on for
        // anything visible.
        for (size_t i = 3; i < a->pixels.size(); i += 4) drawn = drawn || a->pixels[i] > 0;
        EXPECT_TRUE(drawn);
        // no font at all: Latin text still makes a picture
        fonts.UseFonts("", "");
        EXPECT_TRUE(fonts.Render("Score 10", st));
    }
    // The path getters do not return the third argument, so it is worked out again from the file
    // name: 2 for this font collection, 0 for any other file.
    fonts.UseFonts(latin, cjk, cjk.find("NotoSansCJK-Regular.ttc") != std::string::npos ? 2 : 0);
}

TEST_F(GraphicsTest, BestFitShrinksLongTextIntoItsRectangle) {
    GameObject& canvas = CreateCanvas();
    Text& t = CreateText("t", &canvas.transform(), "short", 40, {{300, 60}});
    t.resizeTextForBestFit = true;
    t.resizeTextMinSize = 10;
    t.resizeTextMaxSize = 40;
    BuildQuads();
    // The size the short text gets is the yardstick; the long text must come out smaller in the
    // same box.
    int fits = t.renderedPixelSize();
    t.text = "a much longer line of words that cannot fit at forty units in this box";
    BuildQuads();
    EXPECT_LT(t.renderedPixelSize(), fits);
    ASSERT_TRUE(t.texture());
    float scale = Screen::height / 1334.f;
    // The box is about 32 by 162 pixels in this window; the extra pixel allows for rounding.
    EXPECT_LE(t.texture()->height, 60 * scale + 1);
    EXPECT_LE(t.texture()->width, 300 * scale + 1);
}

// Words that do not fit wrap, then step down in size; they are never squeezed, and a
// picture of words keeps its shape in a rectangle of another one.
TEST_F(GraphicsTest, TextThatDoesNotFitWrapsAndStepsDownNeverSqueezes) {
    GameObject& canvas = CreateCanvas();
    const float scale = Screen::height / 1334.f;
    struct Case { const char* text; bool wrap; Vec2 box; bool shrinks; };
    const Case cases[] = {
        {"Wiederbeleben?", true, {420, 110}, false},
        {"Nach oben wischen zum Drüberspringen! Nach oben wischen zum Drüberspringen!", true, {420, 110}, true},
        {"Wiederbeleben und weiterlaufen?", false, {400, 60}, true},
    };
    for (const Case& c : cases) {
        Text& t = CreateText("t", &canvas.transform(), c.text, 40, {{c.box.x, c.box.y}});
        t.wrap = c.wrap;
        BuildQuads();
        ASSERT_TRUE(t.texture()) << c.text;
        // 40 units are 21.6 pixels here, rounded to 22. A text counts as shrunk below that, and 11
        // is the least accepted.
        const int full = static_cast<int>(std::lround(40 * scale));
        EXPECT_EQ(t.renderedPixelSize() < full, c.shrinks) << c.text;
        EXPECT_GE(t.renderedPixelSize(), full / 2) << c.text;
        EXPECT_LE(t.texture()->height, c.box.y * scale + 1) << c.text;
        EXPECT_LE(t.texture()->width, c.box.x * scale + 1) << c.text;
        // drawn at the texture's own shape: one canvas unit per window pixel / scale, both ways
        std::vector<Quad2D> quads = BuildQuads();
        // Looked up by texture, so the check does not depend on where the label's quad falls in
        // the list.
        auto it = std::find_if(quads.begin(), quads.end(), [&](const Quad2D& q) { return q.texture == t.texture().get(); });
        ASSERT_NE(it, quads.end());
        EXPECT_NEAR(it->pos[1].x - it->pos[0].x, t.texture()->width, 1.f) << c.text;
        EXPECT_NEAR(std::fabs(it->pos[3].y - it->pos[0].y), t.texture()->height, 1.f) << c.text;
        // Hidden so that this label adds nothing to the builds of the next case or of the picture
        // below.
        t.gameObject().SetActive(false);
    }
    // a picture of words in a rectangle of another shape is shown smaller, not stretched
    auto words = std::make_shared<Sprite>(*SpriteResources::Get("UI/PanelWhite"));
    // This changes a copy, so the cached UI/PanelWhite keeps its own size.
    words->w = 400;
    words->h = 50;
    words->keepAspect = true;
    Image& img = CreateImage("title", &canvas.transform(), "", {{420, 110}});
    img.sprite = words;
    std::vector<Quad2D> quads = BuildQuads();
    ASSERT_FALSE(quads.empty());
    // The labels are hidden, so the last quad belongs to the picture.
    const Quad2D& q = quads.back();
    const float w = q.pos[1].x - q.pos[0].x, h = std::fabs(q.pos[3].y - q.pos[0].y);
    // The picture is 8:1 and the box about 3.8:1, so width is the limit: about 227 pixels wide and
    // 28 high, not the full 59 of the box.
    EXPECT_NEAR(w / h, 8.f, 0.1f) << "the picture's own shape";
    EXPECT_NEAR(w, 420 * scale, 1.f) << "as wide as the rectangle allows";
}

// A bar whose picture has rounded ends keeps both ends round at any fill: the filled
// part is drawn whole, not a slice cut from a stretched picture.
TEST_F(GraphicsTest, AFilledBarKeepsItsRoundedEnds) {
    GameObject& canvas = CreateCanvas();
    Image& fill = CreateImage("fill", &canvas.transform(), "UI/BarFill", {{560, 44}});
    // Without a left border there would be no cap to keep, and the checks below would prove
    // nothing.
    ASSERT_GT(fill.sprite->border.x, 0.f);
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    const float scale = Screen::height / 1334.f;
    for (float amount : {0.5f, 1.f}) {
        fill.fillAmount = amount;
        std::vector<Quad2D> quads = BuildQuads();
        ASSERT_EQ(quads.size(), 9u) << "corners, edges and middle";
        float left = 1e9f, right = -1e9f;
        for (const auto& q : quads) {
            left = std::min({left, q.pos[0].x, q.pos[1].x});
            right = std::max({right, q.pos[0].x, q.pos[1].x});
        }
        // About 151 pixels at half fill and 302 at full: the nine pieces are laid out over the
        // filled width only.
        EXPECT_NEAR(right - left, 560 * scale * amount, 1.f) << amount;
        // both caps are the picture's own ends (its left and right borders), at their own width
        auto capAt = [&](float x) {
            // Finds the first quad with a side within half a pixel of x; min and max make the
            // order of its corners irrelevant.
            return std::find_if(quads.begin(), quads.end(), [&](const Quad2D& q) {
                return std::fabs(std::min(q.pos[0].x, q.pos[1].x) - x) < 0.5f || std::fabs(std::max(q.pos[0].x, q.pos[1].x) - x) < 0.5f;
            });
        };
        auto l = capAt(left), r = capAt(right);
        ASSERT_NE(l, quads.end());
        ASSERT_NE(r, quads.end());
        EXPECT_NEAR(std::min(l->uv[0].x, l->uv[1].x), 0.f, 1e-4f) << "left cap starts at the picture's left";
        // At half fill, a slice cut from the full bar would end near u 0.5, in the middle of the
        // picture.
        EXPECT_NEAR(std::max(r->uv[0].x, r->uv[1].x), 1.f, 1e-4f) << "right cap ends at the picture's right";
    }
}

TEST_F(GraphicsTest, UnknownPicturePathGivesAPlaceholderAndOneLogLine) {
    LogCapture log;
    auto a = SpriteResources::Get("LanImage/NoSuchThing_1");
    // The second request must return the same object, so the placeholder is cached as well, and
    // that keeps the log at one line.
    auto b = SpriteResources::Get("LanImage/NoSuchThing_1");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->placeholder);
    EXPECT_EQ(a, b);
    int lines = 0;
    for (auto& l : log.lines()) lines += l.find("LanImage/NoSuchThing_1") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // magenta checker, clearly visible
    Color px = a->texture->GetPixel(1, 1);
    EXPECT_EQ(px, Color(1, 0, 1, 1));
    EXPECT_FALSE(SpriteResources::Has("Nowhere/at/all"));
}

} // namespace
