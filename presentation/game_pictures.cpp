/*
 * Paints the game's interface pictures in code and offers them to the sprite registry by path.
 * Install registers a table of fixed paths with their makers, then path families whose members are
 * recognised by a predicate and drawn from the numbers or prefix in the path. Each maker fills a
 * small canvas from back to front, so the order of its paint calls is the layering, and Make turns
 * the canvas into a sprite. Label pictures take their words from a lazily loaded CSV table shared
 * by the whole process, with built-in English behind it; a clear hook empties that table so that
 * the next lookup reads it again.
 */
#include "presentation/game_pictures.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "characters/character_portrait.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/ui/font_library.h"
#include "platform/ui/sprite_painter.h"
#include "platform/ui/sprite_resources.h"

namespace tavrin {

namespace {

using namespace engine;
using ui::SpritePainter;
using Sp = std::shared_ptr<Sprite>;

Color Hex(unsigned rgb, float a = 1.f) { return Color::FromHex(rgb, a); }

// The last step of the painters below. A border of four zeros leaves the picture unsliced; panels,
// buttons and the guide frame pass one so that their corners keep their shape when the picture is
// stretched.
Sp Make(SpritePainter& p, const std::string& name, Vec4 border = {0, 0, 0, 0}) { return p.TakeSprite(name, border); }

// ---- panels and buttons (white-ish so Image.color can tint them) ----

Sp Panel(const std::string& n, Color fill, Color edge) {
    // The 32 pixel border has to stay larger than the 28 pixel corner radius: everything curved
    // then lies in the fixed corners, and only straight edges and flat fill are stretched. A
    // larger radius needs a larger border.
    SpritePainter p(96, 96);
    p.FillRoundedRect(0, 2, 96, 94, 28, Color(0, 0, 0, 0.25f));  // drop shadow
    p.FillRoundedRect(0, 0, 96, 92, 28, edge);
    p.FillRoundedRect(5, 5, 86, 82, 23, fill);
    return Make(p, n, {32, 32, 32, 32});
}

// The darker lip is painted first and starts 8 pixels lower, so the face, 88 pixels high, leaves
// it showing only along the bottom. Its colour is 60% of the bottom colour, so a new button needs
// just two colours. The 34 pixel border clears the 30 pixel corners, and the shine ends at y = 28,
// inside the top border, so it does not grow with the height of the button.
Sp ButtonPic(const std::string& n, Color top, Color bottom) {
    SpritePainter p(96, 96);
    p.FillRoundedRect(0, 8, 96, 88, 30, Color(bottom.r * 0.6f, bottom.g * 0.6f, bottom.b * 0.6f, 1));  // lip
    p.FillRoundedRectGradient(0, 0, 96, 88, 30, top, bottom);
    p.FillRoundedRect(10, 6, 76, 22, 11, Color(1, 1, 1, 0.25f));  // shine
    return Make(p, n, {34, 34, 34, 34});
}

// ---- icons, 128 x 128 ----

void CoinShape(SpritePainter& p, float cx, float cy, float r) {
    // The dark disc sits 6% of the radius lower and is mostly covered by the next one, which
    // leaves a thin edge below. All measures are fractions of r, so the same coin serves as the 56
    // pixel icon and as the 16 pixel one on a chest.
    p.FillCircle(cx, cy + r * 0.06f, r, Hex(0xb8860b));
    p.FillCircle(cx, cy, r, Hex(0xffc928));
    p.StrokeCircle(cx, cy, r * 0.74f, r * 0.1f, Hex(0xe0a010));
    p.FillRoundedRect(cx - r * 0.14f, cy - r * 0.45f, r * 0.28f, r * 0.9f, r * 0.14f, Hex(0xfff1a8));
}

Sp Coin(const std::string& n) {
    SpritePainter p(128, 128);
    CoinShape(p, 64, 62, 56);
    return Make(p, n);
}

// s is the full width: the outline runs from cx - s/2 to cx + s/2, and from 0.45 s above the
// centre to 0.5 s below it. With s = 116 round (64, 64) that is x 6 to 122 and y about 12 to 122,
// which just fits a 128 pixel canvas. The dark outline goes down first, then the light crown, then
// a facet at 75% opacity that lets some of the dark show through.
void JewelShape(SpritePainter& p, float cx, float cy, float s, unsigned light, unsigned dark) {
    const Vec2 outline[] = {{cx - s * 0.5f, cy - s * 0.18f}, {cx - s * 0.25f, cy - s * 0.45f}, {cx + s * 0.25f, cy - s * 0.45f},
                            {cx + s * 0.5f, cy - s * 0.18f}, {cx, cy + s * 0.5f}};
    p.FillPolygon(outline, 5, Hex(dark));
    const Vec2 top[] = {{cx - s * 0.38f, cy - s * 0.18f}, {cx - s * 0.2f, cy - s * 0.38f}, {cx + s * 0.2f, cy - s * 0.38f},
                        {cx + s * 0.38f, cy - s * 0.18f}};
    p.FillPolygon(top, 4, Hex(light));
    const Vec2 facet[] = {{cx - s * 0.38f, cy - s * 0.12f}, {cx + s * 0.38f, cy - s * 0.12f}, {cx, cy + s * 0.38f}};
    p.FillPolygon(facet, 3, Hex(light, 0.75f));
}

Sp Jewel(const std::string& n) {
    SpritePainter p(128, 128);
    JewelShape(p, 64, 64, 116, 0x8ff3ff, 0x1a8fd6);
    return Make(p, n);
}

// One pad and four toes, placed symmetrically about cx and scaled by s. The toes reach 0.36 s to
// either side, so s = 90 spans about 65 pixels and stays within the 44 pixel ring of the disc it
// is painted on.
void Paw(SpritePainter& p, float cx, float cy, float s, Color c) {
    p.FillEllipse(cx, cy + s * 0.12f, s * 0.24f, s * 0.2f, c);
    p.FillCircle(cx - s * 0.26f, cy - s * 0.1f, s * 0.1f, c);
    p.FillCircle(cx - s * 0.09f, cy - s * 0.22f, s * 0.1f, c);
    p.FillCircle(cx + s * 0.09f, cy - s * 0.22f, s * 0.1f, c);
    p.FillCircle(cx + s * 0.26f, cy - s * 0.1f, s * 0.1f, c);
}

Sp Daibi(const std::string& n) {
    SpritePainter p(128, 128);
    p.FillCircle(64, 66, 56, Hex(0x6a2c91));
    p.FillCircle(64, 62, 56, Hex(0xb25ce0));
    p.StrokeCircle(64, 62, 44, 5, Hex(0xe2b4ff));
    Paw(p, 64, 64, 90, Color::White());
    return Make(p, n);
}

Sp MiaoBi(const std::string& n) {
    SpritePainter p(128, 128);
    CoinShape(p, 64, 62, 56);
    Paw(p, 64, 64, 80, Hex(0xc77800));
    return Make(p, n);
}

Sp Shield(const std::string& n) {
    SpritePainter p(128, 128);
    const Vec2 outer[] = {{64, 6}, {116, 22}, {110, 74}, {64, 122}, {18, 74}, {12, 22}};
    p.FillPolygon(outer, 6, Hex(0xeaf6ff));
    const Vec2 inner[] = {{64, 18}, {104, 30}, {99, 72}, {64, 108}, {29, 72}, {24, 30}};
    p.FillPolygon(inner, 6, Hex(0x2f7de1));
    const Vec2 shine[] = {{64, 18}, {104, 30}, {99, 72}, {64, 108}};
    // Covers only the right half of the inner shield: its first and last points lie on the axis x
    // = 64, so the darker blue stays visible on the left. If the inner outline changes, these
    // points must follow it.
    p.FillPolygon(shine, 4, Hex(0x5aa2ff));
    p.FillStar(64, 62, 26, 11, 5, Hex(0xffe066));
    return Make(p, n);
}

Sp Magnet(const std::string& n) {
    SpritePainter p(128, 128);
    // a U open to the top: half ring plus two arms, silver tips
    p.FillDistance(0, 0, 128, 128,
                   [](Vec2 q) {
                       // A signed distance, negative inside the shape. The ring has mean radius 34
                       // and half-width 15, so at the height of its centre it crosses x = 30 and x
                       // = 98, the very centre lines of the arms, and the two parts meet without a
                       // step. Changing the radius means moving both arms too.
                       Vec2 c{64, 62};
                       float ring = std::abs(glm::length(q - c) - 34.f) - 15.f;
                       // Above the centre the ring is replaced by the nearer of two vertical bars.
                       // The max with 18 - y cuts them off at y = 18: at y = 10 that term is 8,
                       // which is outside whatever x is.
                       if (q.y < c.y)  // the two arms above the bend
                           ring = std::max(std::min(std::abs(q.x - 30.f), std::abs(q.x - 98.f)) - 15.f, 18.f - q.y);
                       return ring;
                   },
                   [](Vec2 q) { return q.y < 38 ? Hex(0xdfe6ee) : Hex(0xe53935); });
    return Make(p, n);
}

Sp Plane(const std::string& n) {
    SpritePainter p(128, 128);
    const Vec2 wing[] = {{64, 44}, {120, 70}, {120, 80}, {64, 68}, {8, 80}, {8, 70}};
    p.FillPolygon(wing, 6, Hex(0xff8f1f));
    p.FillRoundedRect(54, 8, 20, 112, 10, Hex(0xffffff));
    const Vec2 tail[] = {{64, 96}, {88, 116}, {88, 122}, {64, 114}, {40, 122}, {40, 116}};
    p.FillPolygon(tail, 6, Hex(0xff8f1f));
    p.FillCircle(64, 26, 6, Hex(0x4fc3f7));
    return Make(p, n);
}

// Shared by the two doubling icons, which call it last so that the outlined text lies over their
// coins or stars.
void X2(SpritePainter& p, float cx, float cy) { p.DrawText("x2", cx, cy, 46, Color::White(), 5); }

Sp DoubleCoin(const std::string& n) {
    SpritePainter p(128, 128);
    CoinShape(p, 50, 54, 40);
    CoinShape(p, 74, 70, 40);
    X2(p, 88, 100);
    return Make(p, n);
}

Sp DoubleScore(const std::string& n) {
    SpritePainter p(128, 128);
    p.FillStar(58, 58, 54, 23, 5, Hex(0xb8860b));
    p.FillStar(58, 54, 54, 23, 5, Hex(0xffd54f));
    X2(p, 88, 100);
    return Make(p, n);
}

Sp Star(const std::string& n) {
    SpritePainter p(128, 128);
    p.FillStar(64, 70, 60, 26, 5, Hex(0xc99700));
    p.FillStar(64, 66, 60, 26, 5, Hex(0xffd54f));
    p.FillStar(64, 66, 34, 15, 5, Hex(0xffe98a));
    return Make(p, n);
}

Sp StarGrey(const std::string& n) {
    SpritePainter p(128, 128);
    p.FillStar(64, 66, 60, 26, 5, Hex(0x8d8d8d));
    return Make(p, n);
}

Sp Lock(const std::string& n) {
    SpritePainter p(128, 128);
    p.FillDistance(0, 0, 128, 128,
                   [](Vec2 q) {
                       // A ring of mean radius 26 and half-width 8 for the shackle. The body
                       // painted next spans x 24 to 104 and y 54 to 118 and hides the ring's lower
                       // part, so the body has to come after it.
                       float d = std::abs(glm::length(q - Vec2(64, 54)) - 26.f) - 8.f;
                       return q.y > 54 ? std::max(d, 54.f - q.y + 0.f) : d;
                   },
                   [](Vec2) { return Hex(0xb0bec5); });
    p.FillRoundedRect(24, 54, 80, 64, 12, Hex(0xffb300));
    p.FillCircle(64, 80, 9, Hex(0x6d4c41));
    p.FillRoundedRect(60, 82, 8, 20, 4, Hex(0x6d4c41));
    return Make(p, n);
}

Sp Pause(const std::string& n) {
    SpritePainter p(128, 128);
    p.FillCircle(64, 64, 60, Hex(0x000000, 0.35f));
    p.FillRoundedRect(40, 34, 16, 60, 6, Color::White());
    p.FillRoundedRect(72, 34, 16, 60, 6, Color::White());
    return Make(p, n);
}

Sp Close(const std::string& n) {
    SpritePainter p(128, 128);
    p.FillCircle(64, 66, 56, Hex(0x8e1b1b));
    p.FillCircle(64, 62, 56, Hex(0xe53935));
    p.Line({42, 40}, {86, 84}, 16, Color::White());
    p.Line({86, 40}, {42, 84}, 16, Color::White());
    return Make(p, n);
}

Sp Gear(const std::string& n) {
    SpritePainter p(128, 128);
    p.FillDistance(0, 0, 128, 128,
                   [](Vec2 q) {
                       Vec2 d = q - Vec2(64, 64);
                       // The outer radius switches between 44 and 54 with the angle. The cosine of
                       // eight times the angle peaks eight times in a turn, giving eight teeth;
                       // raising the 0.2 threshold makes them narrower. The second term of the max
                       // cuts the hole of radius 18 out of the middle.
                       float a = std::atan2(d.y, d.x);
                       float r = 44.f + 10.f * (std::cos(a * 8.f) > 0.2f ? 1.f : 0.f);
                       return std::max(glm::length(d) - r, 18.f - glm::length(d));
                   },
                   [](Vec2) { return Hex(0xeceff1); });
    return Make(p, n);
}

// Turns one right-pointing outline about the centre of the canvas. Because y grows downwards,
// positive angles turn clockwise on screen: at 90 degrees the tip (116, 64) is 52 right of the
// centre and lands at (64, 116), pointing down.
Sp Arrow(const std::string& n, float rotDeg) {
    SpritePainter p(128, 128);
    float a = rotDeg * mathf::Deg2Rad;
    auto R = [&](Vec2 v) {
        v -= Vec2(64, 64);
        return Vec2(64 + v.x * std::cos(a) - v.y * std::sin(a), 64 + v.x * std::sin(a) + v.y * std::cos(a));
    };
    // points right before rotation
    const Vec2 base[] = {{16, 50}, {70, 50}, {70, 24}, {116, 64}, {70, 104}, {70, 78}, {16, 78}};
    Vec2 v[7];
    for (int i = 0; i < 7; ++i) v[i] = R(base[i]);
    p.FillPolygon(v, 7, Color::White());
    return Make(p, n);
}

Sp Hand(const std::string& n) {
    SpritePainter p(128, 128);
    p.FillRoundedRect(50, 10, 22, 70, 11, Hex(0xffe0c0));
    p.FillRoundedRect(34, 56, 64, 60, 22, Hex(0xffe0c0));
    // The outlines follow both fills, and the finger's outline comes last, so it runs on over the
    // top of the palm.
    p.StrokeRoundedRect(34, 56, 64, 60, 22, 3, Hex(0x8d6e63));
    p.StrokeRoundedRect(50, 10, 22, 70, 11, 3, Hex(0x8d6e63));
    return Make(p, n);
}

// The town guide's ring round the control it points at: a rounded frame, sliced to any size.
Sp GuideFrame(const std::string& n) {
    // Two strokes and no fill: the middle stays clear, so the control inside the frame remains
    // visible. The faint outer line softens the edge of the white one. The curves end within the
    // 34 pixel border, so stretching affects only the straight sides.
    SpritePainter p(96, 96);
    p.StrokeRoundedRect(1, 1, 94, 94, 30, 4, Color(1, 1, 1, 0.35f));
    p.StrokeRoundedRect(5, 5, 86, 86, 26, 7, Color::White());
    return Make(p, n, {34, 34, 34, 34});
}

// Treasure chests: body colour, band colour, and what sits on the lid.
Sp Chest(const std::string& n, unsigned body, unsigned band, int kind) {
    SpritePainter p(128, 128);
    p.FillRoundedRect(12, 60, 104, 60, 10, Hex(body));
    p.FillRoundedRect(8, 32, 112, 36, 16, Hex(body));
    p.FillRoundedRect(8, 32, 112, 36, 16, Color(1, 1, 1, 0.12f));
    p.FillRect(12, 62, 104, 8, Hex(band));
    p.FillRect(26, 32, 12, 88, Hex(band));
    p.FillRect(90, 32, 12, 88, Hex(band));
    p.FillRoundedRect(54, 56, 20, 26, 6, Hex(0xffe082));
    p.FillCircle(64, 66, 4, Hex(0x5d4037));
    // The ornament is centred at y = 20 while the lid begins at y = 32. Each of the three reaches
    // a little below that edge, so it seems to rest on the lid instead of floating above it. A
    // kind outside 1 to 3 leaves the lid bare.
    if (kind == 1) JewelShape(p, 64, 20, 36, 0x8ff3ff, 0x1a8fd6);  // big box: a jewel on top
    if (kind == 2) CoinShape(p, 64, 20, 16);                        // coin box
    if (kind == 3) p.FillStar(64, 20, 18, 8, 5, Hex(0xffffff));     // free box
    return Make(p, n);
}

void Stopwatch(SpritePainter& p, float cx, float cy, float r) {
    // The crown is painted before the case and overlaps it slightly: with r = 32 and cy = 66 it
    // spans y 26 to about 35.6 and the case starts at 34, so no gap shows between them.
    p.FillRoundedRect(cx - r * 0.18f, cy - r * 1.25f, r * 0.36f, r * 0.3f, 3, Color::White());
    p.FillCircle(cx, cy, r, Color::White());
    p.FillCircle(cx, cy, r * 0.8f, Hex(0x455a64));
    p.Line({cx, cy}, {cx, cy - r * 0.6f}, 5, Color::White());
    p.Line({cx, cy}, {cx + r * 0.45f, cy + r * 0.2f}, 5, Color::White());
}

// Mission pictures: a round badge showing what the mission counts. The numbers
// follow the daily mission kinds: 1 shields, 2 aeroplanes, 3 magnets, 4 double
// coins, 5 coins, 6 running time, 7 jumps, 8 rolls.
Sp MissionPicture(const std::string& n, int id) {
    SpritePainter p(128, 128);
    static const unsigned badge[] = {0x6d4c41, 0x1e88e5, 0xfb8c00, 0xe53935, 0x8e24aa, 0x43a047, 0x00897b, 0x3949ab, 0xd81b60};
    // Numbers outside 1 to 8 become 0, which picks the first badge colour and the paw, so a
    // mission of unknown kind still gets a picture and the index stays within the nine colours.
    // For example, 7 stays 7 while 12 becomes 0.
    int k = id >= 1 && id <= 8 ? id : 0;
    p.FillCircle(64, 66, 60, Hex(0x000000, 0.25f));
    p.FillCircle(64, 62, 60, Hex(badge[k]));
    p.StrokeCircle(64, 62, 52, 4, Color(1, 1, 1, 0.5f));
    // The two arrows mirror each other about y = 62, the centre of the badge: each pair of heights
    // adds up to 124, as in 22 and 102. They are declared ahead of the switch because two of its
    // cases use them.
    const Vec2 up[] = {{64, 22}, {98, 60}, {76, 60}, {76, 100}, {52, 100}, {52, 60}, {30, 60}};
    const Vec2 down[] = {{64, 102}, {98, 64}, {76, 64}, {76, 24}, {52, 24}, {52, 64}, {30, 64}};
    switch (k) {
    case 1: {  // shield
        const Vec2 v[] = {{64, 24}, {96, 34}, {92, 68}, {64, 100}, {36, 68}, {32, 34}};
        p.FillPolygon(v, 6, Hex(0xeaf6ff));
        p.FillStar(64, 60, 18, 8, 5, Hex(0x2f7de1));
        break;
    }
    case 2: {  // aeroplane
        const Vec2 wing[] = {{64, 50}, {102, 68}, {102, 76}, {64, 68}, {26, 76}, {26, 68}};
        p.FillPolygon(wing, 6, Color::White());
        p.FillRoundedRect(57, 24, 14, 76, 7, Color::White());
        break;
    }
    case 3:  // magnet
        p.FillDistance(0, 0, 128, 128,
                       [](Vec2 q) {
                           // The magnet icon's construction at badge size: the ring's radius of 22
                           // about x = 64 again matches the arm centres 42 and 86, and the arms
                           // are cut off at y = 34.
                           Vec2 c{64, 64};
                           float d = std::abs(glm::length(q - c) - 22.f) - 10.f;
                           if (q.y < c.y) d = std::max(std::min(std::abs(q.x - 42.f), std::abs(q.x - 86.f)) - 10.f, 34.f - q.y);
                           return d;
                       },
                       [](Vec2 q) { return q.y < 46 ? Hex(0xdfe6ee) : Color::White(); });
        break;
    case 4: CoinShape(p, 54, 56, 24); CoinShape(p, 74, 70, 24); break;
    case 5: CoinShape(p, 64, 62, 34); break;
    case 6: Stopwatch(p, 64, 66, 32); break;
    case 7: p.FillPolygon(up, 7, Color::White()); break;
    case 8: p.FillPolygon(down, 7, Color::White()); break;
    default: Paw(p, 64, 64, 72, Color::White()); break;
    }
    return Make(p, n);
}

// Construction step pictures "Picture/Task_<building>_<step>": the building's
// colour, and the step drawn as foundations, walls, roof, then the finished house.
Sp TaskPicture(const std::string& n, int building, int step) {
    static const unsigned roof[] = {0xe53935, 0x1e88e5, 0x43a047, 0xfb8c00, 0x8e24aa, 0x00897b,
                                    0xd81b60, 0x6d4c41, 0x3949ab, 0xc0ca33, 0x5e35b1, 0xf4511e};
    // Colours repeat after twelve buildings: 1 takes entry 0, 12 takes entry 11 and 13 takes entry
    // 0 again. Raising the number to at least 1 before subtracting matters, since a negative value
    // cast to unsigned would become a huge one and pick an arbitrary colour.
    unsigned rc = roof[static_cast<unsigned>(std::max(1, building) - 1) % 12];
    SpritePainter p(128, 128);
    p.FillRoundedRect(0, 0, 128, 128, 24, Hex(0xfff4dc));
    p.StrokeRoundedRect(0, 0, 128, 128, 24, 5, Hex(0x7a4b2a));
    p.FillRoundedRect(16, 98, 96, 14, 4, Hex(0x9e9e9e));  // foundation slab
    // The loose bricks belong to the first step alone. The later parts add up: step 3 draws walls
    // and roof, and step 4 adds windows and a flag to both. The walls must precede the roof and
    // the windows, which are painted over them.
    if (step <= 1) {
        for (int i = 0; i < 3; ++i) p.FillRoundedRect(24.f + i * 28, 84, 24, 12, 2, Hex(0xd84315));
        p.FillRoundedRect(38, 72, 24, 12, 2, Hex(0xd84315));
    }
    if (step >= 2) {
        p.FillRect(26, 60, 76, 38, Hex(0xffe0b2));
        p.StrokePolygon(std::array<Vec2, 4>{Vec2{26, 60}, Vec2{102, 60}, Vec2{102, 98}, Vec2{26, 98}}.data(), 4, 3, Hex(0x8d6e63));
        p.FillRect(56, 72, 16, 26, Hex(0x8d6e63));
    }
    if (step >= 3) {
        const Vec2 r[] = {{18, 62}, {64, 24}, {110, 62}};
        p.FillPolygon(r, 3, Hex(rc));
    }
    if (step >= 4) {
        p.FillRect(34, 68, 14, 14, Hex(0x81d4fa));
        p.FillRect(80, 68, 14, 14, Hex(0x81d4fa));
        p.Line({64, 24}, {64, 8}, 3, Hex(0x5d4037));
        const Vec2 flag[] = {{65, 8}, {84, 13}, {65, 18}};
        p.FillPolygon(flag, 3, Hex(0xffc928));
    }
    return Make(p, n);
}

// ---- localised labels ----

struct LabelTable {
    // True once a load has been tried, even if it failed, so a bad table is reported once and not
    // at every lookup. The clear hook sets it back to false.
    bool loaded = false;
    bool present = false;
    std::unordered_map<std::string, std::vector<std::string>> rows;  // prefix -> L1..L5
};

// Allocated once and never deleted, so the reference stays valid even while other static objects
// are being destroyed at exit.
LabelTable& Labels() {
    static LabelTable* t = new LabelTable;
    return *t;
}

// Splits one line into cells. Commas inside quotes belong to the cell, and a doubled quote there
// stands for one quote character: a,"b,""c""" gives the two cells a and b,"c". There is always at
// least one cell, and a trailing comma adds an empty last one. An unclosed quote takes in the rest
// of the line.
std::vector<std::string> SplitCsvLine(const std::string& line) {
    std::vector<std::string> out;
    std::string cell;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            // The pair has to be tested before the closing quote, otherwise the first of two
            // quotes would end the quoted part. The extra step of i skips the second one.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') cell.push_back('"'), ++i;
            else if (c == '"') quoted = false;
            else cell.push_back(c);
        } else if (c == '"') quoted = true;
        else if (c == ',') out.push_back(std::move(cell)), cell.clear();
        else cell.push_back(c);
    }
    out.push_back(std::move(cell));
    return out;
}

// Fills the shared table from the CSV resource on first use. Every failure just leaves the rows
// empty, which LabelText treats like an unknown prefix, so callers need no error handling.
void LoadLabels() {
    auto& t = Labels();
    if (t.loaded) return;
    // Set before anything is read, so each early return below also counts as the one attempt.
    t.loaded = true;
    const char* path = "NewData/LanImageLabels";
    std::string text;
    try {
        if (!Resources::HasText(path)) {
            Log::Warning("label table NewData/LanImageLabels is missing: localised pictures use built-in English");
            return;
        }
        text = Resources::Text(path);
    } catch (const std::exception& e) {
        LogLine(LogLevel::Warning) << "label table unreadable (" << e.what() << "): localised pictures use built-in English";
        return;
    }
    // Left in place, the mark would become part of the first header cell, and a Prefix column
    // standing first would not be recognised.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF) text.erase(0, 3);  // UTF-8 mark
    std::vector<std::string> lines;
    std::string cur;
    for (char c : text) {
        // Either character ends a line and empty lines are dropped, so a CR LF pair does not yield
        // a blank row. The split happens before quotes are looked at, so a quoted cell cannot
        // contain a line break.
        if (c == '\r' || c == '\n') {
            if (!cur.empty()) lines.push_back(std::move(cur));
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    if (lines.empty()) return;
    auto header = SplitCsvLine(lines[0]);
    // Columns are found by their header names, so their order is free and other columns are
    // ignored. A language column that is absent keeps -1 and leaves its texts empty; only Prefix
    // is required.
    int prefixCol = -1, lcol[5] = {-1, -1, -1, -1, -1};
    for (size_t i = 0; i < header.size(); ++i) {
        if (header[i] == "Prefix") prefixCol = static_cast<int>(i);
        for (int l = 0; l < 5; ++l)
            if (header[i] == "L" + std::to_string(l + 1)) lcol[l] = static_cast<int>(i);
    }
    if (prefixCol < 0) {
        Log::Warning("label table NewData/LanImageLabels has no Prefix column");
        return;
    }
    t.present = true;
    for (size_t i = 1; i < lines.size(); ++i) {
        auto cells = SplitCsvLine(lines[i]);
        // Rows too short to reach the prefix column, or with an empty prefix, are skipped. Rows
        // that are merely short of some languages are kept.
        if (static_cast<int>(cells.size()) <= prefixCol || cells[static_cast<size_t>(prefixCol)].empty()) continue;
        // Always five entries, whatever the row holds: LabelText indexes 0 to 4 without checking
        // the size.
        std::vector<std::string> texts(5);
        for (int l = 0; l < 5; ++l)
            if (lcol[l] >= 0 && lcol[l] < static_cast<int>(cells.size())) texts[static_cast<size_t>(l)] = cells[static_cast<size_t>(lcol[l])];
        // When a prefix occurs twice the later row replaces the earlier one completely, including
        // with its empty texts.
        t.rows[cells[static_cast<size_t>(prefixCol)]] = std::move(texts);
    }
}

// English wording by prefix, used when the table has no row for a prefix or when the row is empty
// both in the wanted language and in L1. A prefix found neither here nor in the table has no label
// picture at all.
const std::map<std::string, std::string>& BuiltInLabels() {
    static const std::map<std::string, std::string> m = {
        {"GO", "GO!"}, {"OK", "OK"}, {"jfx2", "x2 SCORE"}, {"revive", "REVIVE?"}, {"jixu2", "PAUSED"},
        {"giveup", "GIVE UP"}, {"continue", "CONTINUE"}, {"gaofen", "NEW BEST!"}, {"doubleBtm", "DOUBLE"},
        {"replay", "REPLAY"}, {"dffb", "TOWN SCORE"}, {"g1", "TAP TO START"}, {"g2", "SWIPE RIGHT"},
        {"g3", "SWIPE LEFT"}, {"g4", "JUMP!"}, {"g5", "SWIPE DOWN TO ROLL"}, {"cg", "SUCCESS!"},
        {"equip1", "EQUIP"}, {"equip2", "EQUIPPED"}, {"EquipUnlocked 2", "UNLOCK"}, {"gift1", "STARTER PACK"},
        {"gift2", "COIN PACK"}, {"gift3", "JEWEL PACK"}, {"gift4", "SUPER PACK"}, {"gift5", "HOLIDAY PACK"},
        {"TbTitle", "TREASURE BOXES"}, {"Open", "OPEN"}, {"ljdk", "OPEN NOW"}, {"OpenAtOnce", "OPEN AT ONCE"},
        {"mrrw", "DAILY MISSION"}, {"lq", "CLAIM"}, {"SetTitle", "SETTINGS"}, {"SetReturn", "BACK"},
        {"Yulu/Setting", "QUOTES"},
        {"Yulu/1", "Every road leads to a fish."}, {"Yulu/2", "Nap first, run later."},
        {"Yulu/3", "Coins are shiny. I like shiny."}, {"Yulu/4", "A jump a day keeps the boxes away."},
        {"Yulu/5", "I land on my feet. Mostly."}, {"Yulu/6", "This town needs more cushions."},
        {"Yulu/7", "Magnets are my favourite trick."}, {"Yulu/8", "Roll under, never give up!"},
        {"Yulu/9", "Nine lives, one more run."}, {"Yulu/10", "Who left this box here?"},
        {"Yulu/11", "The sun is warm. Let's build!"}, {"Yulu/12", "Faster than a mouse!"},
        {"Yulu/13", "Purr-fect day for a run."}, {"Yulu/14", "A shield? Don't mind if I do."},
        {"Yulu/15", "Flying is just jumping, longer."}, {"Yulu/16", "Double coins, double naps."},
        {"Yulu/17", "My whiskers sense treasure."}, {"Yulu/18", "Left, right, up, down, repeat."},
        {"Yulu/19", "The town grows, and so do I."}, {"Yulu/20", "Tail up, eyes forward!"},
        {"Yulu/21", "Milk break? After this run."}, {"Yulu/22", "A tidy town is a happy town."},
        {"Yulu/23", "Even cats need a plan."}, {"Yulu/24", "See you on the road!"},
    };
    return m;
}

// Only numbered sayings get the speech bubble: Yulu/7 does, while Yulu/Setting is a caption and is
// drawn as an ordinary label.
bool IsQuote(const std::string& prefix) {
    if (prefix.rfind("Yulu/", 0) != 0) return false;
    std::string rest = prefix.substr(5);
    return !rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos;
}

// rendered text laid onto a picture with its top-left corner at (ox, oy)
template <class Rendered>
void PaintRendered(SpritePainter& p, const Rendered& t, int ox, int oy) {
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            // Pixels are stored row by row with four bytes each, red, green, blue and alpha. Fully
            // transparent ones are skipped because they would change nothing.
            const uint8_t* px = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
            if (px[3]) p.BlendPixel(ox + x, oy + y, Color(px[0] / 255.f, px[1] / 255.f, px[2] / 255.f, px[3] / 255.f));
        }
}

// Draws a text in one of three layouts: a speech bubble of fixed size for sayings, a two-line
// picture for long titles, and otherwise a single line on a canvas fitted to the text.
Sp LabelPicture(const std::string& name, const std::string& text, bool quote) {
    if (quote) {
        // the hero's saying in a speech bubble
        SpritePainter p(480, 200);
        p.FillRoundedRect(4, 8, 472, 160, 40, Hex(0x000000, 0.25f));
        p.FillRoundedRect(0, 0, 472, 160, 40, Hex(0xfffaf0));
        const Vec2 tail[] = {{70, 150}, {120, 150}, {60, 196}};
        p.FillPolygon(tail, 3, Hex(0xfffaf0));
        ui::TextStyle st;
        st.pixelSize = 44;
        st.bold = true;
        st.alignH = 1;
        st.color = Hex(0x5d4037);
        st.wrapWidth = 420;
        // The bubble's body is 472 by 160, so the text is centred on (236, 80) and not on the
        // whole canvas, which also holds the shadow and the tail. Wrapping at 420 leaves 26 pixels
        // on each side. If nothing is rendered, the bubble is returned empty.
        auto t = ui::FontLibrary::Get().Render(text, st);
        if (t) {
            PaintRendered(p, *t, 236 - t->width / 2, 80 - t->height / 2);
        }
        return Make(p, name);
    }
    ui::TextStyle st;
    st.pixelSize = 64;
    st.bold = true;
    st.outline = 6;
    st.alignH = 1;
    auto& fonts = ui::FontLibrary::Get();
    ui::TextMetrics m = fonts.Measure(text, st);
    // a long title goes on two lines rather than shrinking to a thin strip; the picture
    // keeps its shape wherever it is shown (smaller, never squeezed)
    if (m.width > 6 * m.height && text.find(' ') != std::string::npos) {
        st.color = Color::White();
        st.wrapWidth = static_cast<float>(m.width) * 0.58f;
        // If rendering gives nothing, control falls through to the single-line layout below, so a
        // sprite is returned either way. The 12 extra pixels are a margin of 6 on each side.
        if (auto t = fonts.Render(text, st)) {
            SpritePainter p(t->width + 12, t->height + 12);
            PaintRendered(p, *t, 6, 6);
            auto s = Make(p, name);
            s->keepAspect = true;
            return s;
        }
    }
    // The limits keep the canvas usable for extreme texts: one measured at 15 by 30 still gets 32
    // by 48, and the width stops at 1024, a value also handed to DrawText as its last argument.
    int w = std::clamp(m.width + 12, 32, 1024), h = std::max(m.height + 12, 48);
    SpritePainter p(w, h);
    p.DrawText(text, w / 2.f, h / 2.f, 64, Color::White(), 6, static_cast<float>(w));
    auto s = Make(p, name);
    s->keepAspect = true;
    return s;
}

// ---- the character window's price kinds and the revive badge ----

Sp Hammer(const std::string& n) {
    SpritePainter p(128, 128);
    p.Line({40, 104}, {86, 40}, 16, Hex(0x6d4c41));
    p.Line({40, 104}, {86, 40}, 8, Hex(0xa1785c));
    const Vec2 head[] = {{60, 34}, {92, 12}, {112, 40}, {80, 62}};
    p.FillPolygon(head, 4, Hex(0x546e7a));
    const Vec2 face[] = {{92, 12}, {100, 8}, {118, 34}, {112, 40}};
    p.FillPolygon(face, 4, Hex(0x90a4ae));
    return Make(p, n);
}

Sp Euro(const std::string& n) {
    SpritePainter p(128, 128);
    p.FillRoundedRect(10, 26, 108, 76, 14, Hex(0x2e7d32));
    p.FillRoundedRect(16, 32, 96, 64, 10, Hex(0x66bb6a));
    p.FillCircle(64, 64, 24, Hex(0x2e7d32));
    p.DrawText("\xe2\x82\xac", 64, 64, 40, Color::White(), 0);
    return Make(p, n);
}

Sp Heart(const std::string& n) {
    SpritePainter p(128, 128);
    // Two circles and a triangle, scaled by s sideways and downwards. It is painted twice, first
    // white at 1.08 and then red at 1, so the larger one remains as a narrow white rim.
    auto heart = [&](float s, Color c) {
        p.FillCircle(64 - 22 * s, 50, 26 * s, c);
        p.FillCircle(64 + 22 * s, 50, 26 * s, c);
        const Vec2 tip[] = {{64 - 46 * s, 58}, {64 + 46 * s, 58}, {64, 58 + 52 * s}};
        p.FillPolygon(tip, 3, c);
    };
    heart(1.08f, Hex(0xffffff));
    heart(1.f, Hex(0xe53950));
    p.FillEllipse(46, 42, 9, 6, Hex(0xffffff, 0.6f));
    return Make(p, n);
}

// ---- the catalogue ----

using Maker = std::function<Sp(const std::string&)>;

// The fixed catalogue, built on first use and then constant. A maker receives the name to give its
// sprite, so one maker can serve several paths. Adding a picture here is enough for both Install
// and FixedPaths to include it.
const std::map<std::string, Maker>& Fixed() {
    static const std::map<std::string, Maker> m = [] {
        std::map<std::string, Maker> f;
        f["UI/Panel"] = [](const std::string& n) { return Panel(n, Hex(0xfff4dc), Hex(0x7a4b2a)); };
        f["UI/PanelDark"] = [](const std::string& n) { return Panel(n, Hex(0x3a4a6b), Hex(0x1d2640)); };
        f["UI/PanelWhite"] = [](const std::string& n) { return Panel(n, Hex(0xffffff), Hex(0xdddddd)); };
        f["UI/Button"] = [](const std::string& n) { return ButtonPic(n, Hex(0xffffff), Hex(0xd8d8d8)); };
        f["UI/ButtonGreen"] = [](const std::string& n) { return ButtonPic(n, Hex(0x8ee04e), Hex(0x3fa52a)); };
        f["UI/ButtonYellow"] = [](const std::string& n) { return ButtonPic(n, Hex(0xffe066), Hex(0xf5a623)); };
        f["UI/ButtonBlue"] = [](const std::string& n) { return ButtonPic(n, Hex(0x6ec6ff), Hex(0x2b7de0)); };
        f["UI/ButtonRed"] = [](const std::string& n) { return ButtonPic(n, Hex(0xff8a80), Hex(0xe53935)); };
        f["UI/ButtonPurple"] = [](const std::string& n) { return ButtonPic(n, Hex(0xd59cff), Hex(0x8e44c7)); };
        f["Icon/Coin"] = Coin;
        f["Icon/Jewel"] = Jewel;
        f["Icon/Daibi"] = Daibi;
        f["Icon/MiaoBi"] = MiaoBi;
        f["Icon/Shield"] = Shield;
        f["Icon/Magnet"] = Magnet;
        f["Icon/Plane"] = Plane;
        f["Icon/DoubleCoin"] = DoubleCoin;
        f["Icon/DoubleScore"] = DoubleScore;
        f["Icon/Star"] = Star;
        f["Icon/StarGrey"] = StarGrey;
        f["Icon/Lock"] = Lock;
        f["Icon/Pause"] = Pause;
        f["Icon/Close"] = Close;
        f["Icon/Settings"] = Gear;
        f["Icon/Hand"] = Hand;
        f["Icon/Hammer"] = Hammer;
        f["Icon/Euro"] = Euro;
        f["Icon/Heart"] = Heart;
        f["UI/GuideFrame"] = GuideFrame;
        f["Icon/ArrowRight"] = [](const std::string& n) { return Arrow(n, 0); };
        f["Icon/ArrowDown"] = [](const std::string& n) { return Arrow(n, 90); };
        f["Icon/ArrowLeft"] = [](const std::string& n) { return Arrow(n, 180); };
        f["Icon/ArrowUp"] = [](const std::string& n) { return Arrow(n, 270); };
        f["Box/Big"] = [](const std::string& n) { return Chest(n, 0x8e44c7, 0xffc928, 1); };
        f["Box/Free"] = [](const std::string& n) { return Chest(n, 0x43a047, 0xe0e0e0, 3); };
        f["Box/Coin"] = [](const std::string& n) { return Chest(n, 0x8d5524, 0xffc928, 2); };
        // Copies of the makers set just above, so the order counts: reading an entry before it is
        // assigned would insert an empty function and register that under the alias.
        f["GameSceneUI/TB/BigTBIcon"] = f["Box/Big"];
        f["GameSceneUI/TB/FreeTBIcon"] = f["Box/Free"];
        f["GameSceneUI/TB/CoinTBIcon"] = f["Box/Coin"];
        f["PayType/Jewel"] = Jewel;
        f["PayType/mb"] = MiaoBi;
        f["PayType/Coin"] = Coin;
        f["PayType/Daibi"] = Daibi;
        // the splash picture: the loading screen's sand, so one fades into the other
        f["Picture/Splash"] = [](const std::string& n) {
            // A single flat colour looks the same at any size, so eight pixels square are enough.
            SpritePainter p(8, 8);
            p.FillRect(0, 0, 8, 8, Hex(0xf4c27a));
            return Make(p, n);
        };
        f["Picture/TB_Big"] = f["Box/Big"];
        f["Picture/TB_Free"] = f["Box/Free"];
        f["Picture/TB_Coin"] = f["Box/Coin"];
        return f;
    }();
    return m;
}

// Accepts digits only, with no sign or spaces, and at most nine of them: 999999999 still fits a
// 32-bit int, so the conversion cannot overflow. Leading zeros are allowed. On failure out is left
// untouched.
bool ParseInt(const std::string& s, int& out) {
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::atoi(s.c_str());
    return true;
}

// Splits "Picture/Task_<building>_<step>".
bool SplitTask(const std::string& path, int& building, int& step) {
    const std::string head = "Picture/Task_";
    if (path.rfind(head, 0) != 0) return false;
    std::string rest = path.substr(head.size());
    size_t us = rest.find('_');
    // For Picture/Task_3_2 the remainder is 3_2, which gives building 3 and step 2. A third number
    // fails because the step would then contain an underscore. Building 0 and steps outside 1 to 4
    // are refused, but the output values may already have been written, so they count only when
    // the result is true.
    return us != std::string::npos && ParseInt(rest.substr(0, us), building) && ParseInt(rest.substr(us + 1), step) &&
           building >= 1 && step >= 1 && step <= 4;
}

// Splits "LanImage/<prefix>_<language>".
bool SplitLanImage(const std::string& path, std::string& prefix, int& lang) {
    const std::string head = "LanImage/";
    if (path.rfind(head, 0) != 0) return false;
    // The last underscore separates the language, so the prefix itself may hold underscores and
    // slashes: LanImage/Yulu/7_2 gives prefix Yulu/7 and language 2. LanImage/_1 is refused for
    // its empty prefix.
    size_t us = path.rfind('_');
    if (us == std::string::npos || us < head.size()) return false;
    if (!ParseInt(path.substr(us + 1), lang)) return false;
    prefix = path.substr(head.size(), us - head.size());
    return !prefix.empty();
}

bool IsCharacterIcon(const std::string& path) {
    int n = 0;
    return path.rfind("CharacterIcon/", 0) == 0 && ParseInt(path.substr(14), n);
}

bool IsCharacterFigure(const std::string& path) {
    int n = 0;
    return path.rfind("CharacterFigure/", 0) == 0 && ParseInt(path.substr(16), n);
}

// Everything after Picture/ must be digits, which keeps this family apart from Picture/Splash, the
// chest pictures and the Picture/Task_ paths.
bool IsMissionPicture(const std::string& path) {
    int n = 0;
    return path.rfind("Picture/", 0) == 0 && ParseInt(path.substr(8), n);
}

bool IsTaskPicture(const std::string& path) {
    int building = 0, step = 0;
    return SplitTask(path, building, step);
}

// A path belongs to the family only if there are words to draw, so an unknown prefix is refused
// here instead of giving a blank picture. The first path of the right form to be asked about also
// loads the label table.
bool IsLabelPicture(const std::string& path) {
    std::string prefix;
    int lang = 0;
    return SplitLanImage(path, prefix, lang) && !GamePictures::LabelText(prefix, lang).empty();
}

} // namespace

// Takes effect once; further calls return at once, so the paths, families and clear hook are not
// registered twice. The family makers read the numbers straight from the path without checking
// them, relying on the predicate registered beside them. The offsets 14, 16 and 8 are the lengths
// of the prefixes those predicates test and must change together with them.
void GamePictures::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (auto& [path, make] : Fixed()) SpriteResources::Register(path, make);
    // drawn from the hero figure when first shown (the registry keeps each one)
    SpriteResources::RegisterFamily(IsCharacterIcon, [](const std::string& path) {
        return LazyCharacterPortrait(std::atoi(path.c_str() + 14), PortraitKind::Icon, path);
    });
    SpriteResources::RegisterFamily(IsCharacterFigure, [](const std::string& path) {
        return LazyCharacterPortrait(std::atoi(path.c_str() + 16), PortraitKind::Figure, path);
    });
    SpriteResources::RegisterFamily(IsMissionPicture, [](const std::string& path) {
        return MissionPicture(path, std::atoi(path.c_str() + 8));
    });
    SpriteResources::RegisterFamily(IsTaskPicture, [](const std::string& path) {
        int building = 0, step = 0;
        SplitTask(path, building, step);
        return TaskPicture(path, building, step);
    });
    SpriteResources::RegisterFamily(IsLabelPicture, [](const std::string& path) {
        std::string prefix;
        int lang = 0;
        SplitLanImage(path, prefix, lang);
        return LabelPicture(path, LabelText(prefix, lang), IsQuote(prefix));
    });
    // Forgets the texts along with the load attempt, so the next label request reads the table
    // afresh and a changed table takes effect.
    SpriteResources::AddClearHook([] {
        auto& t = Labels();
        t.loaded = t.present = false;
        t.rows.clear();
    });
}

// The paths come out in alphabetical order, as the map keeps them, with aliases listed separately.
// Members of the path families are not included.
std::vector<std::string> GamePictures::FixedPaths() {
    std::vector<std::string> out;
    for (auto& [k, v] : Fixed()) out.push_back(k);
    return out;
}

// Looks in four places in turn: the table in the wanted language, the table's L1, the built-in
// English, and finally an empty string. With language 3, a row whose L3 is empty and whose L1 is
// START gives START.
std::string GamePictures::LabelText(const std::string& prefix, int language) {
    LoadLabels();
    auto& t = Labels();
    // Languages outside 2 to 5 are treated as 1, so l - 1 is always a valid index into the five
    // texts.
    int l = (language >= 2 && language <= 5) ? language : 1;
    if (auto it = t.rows.find(prefix); it != t.rows.end()) {
        const auto& texts = it->second;
        if (!texts[static_cast<size_t>(l - 1)].empty()) return texts[static_cast<size_t>(l - 1)];
        if (!texts[0].empty()) return texts[0];
    }
    auto& built = BuiltInLabels();
    if (auto it = built.find(prefix); it != built.end()) return it->second;
    return {};
}

} // namespace tavrin
