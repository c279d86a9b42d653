/*
 * Paints 128 x 128 button pictures from polygons, ellipses and lines, and keeps them for the life
 * of the process. TownIcon looks in its cache, then picks a painter by name; the painter draws on
 * a SpritePainter, and Done turns the result into a sprite. Shapes are laid back to front: a dark
 * silhouette first, then smaller coloured shapes that leave its rim showing as an outline.
 */
#include "town/town_icons.h"

#include <map>

#include "platform/ui/sprite_painter.h"
#include "platform/ui/sprite_resources.h"

namespace tavrin {

namespace {

using engine::Color;
using engine::Vec2;
using engine::ui::SpritePainter;

Color Hex(unsigned rgb, float a = 1) { return Color::FromHex(rgb, a); }
const Color kOutline = Hex(0x4a3320);

// Takes the texture out of the painter, so this has to be the last step of a picture.
std::shared_ptr<engine::Sprite> Done(SpritePainter& p, const std::string& name) {
    return engine::Sprite::FromTexture(p.Take(), "Town/" + name);
}

std::shared_ptr<engine::Sprite> Hammer(const std::string& n) {
    SpritePainter p(128, 128);
    // handle
    Vec2 h[4] = {{30, 112}, {44, 122}, {88, 52}, {74, 42}};
    p.FillPolygon(h, 4, kOutline);
    Vec2 hi[4] = {{34, 110}, {43, 117}, {84, 52}, {75, 46}};
    p.FillPolygon(hi, 4, Hex(0xc98a4b));
    // head
    Vec2 head[4] = {{50, 30}, {80, 6}, {118, 52}, {88, 76}};
    // Drawn after the handle so that the head covers the handle's upper end.
    p.FillPolygon(head, 4, kOutline);
    Vec2 face[4] = {{56, 31}, {80, 13}, {111, 52}, {88, 69}};
    p.FillPolygon(face, 4, Hex(0x9aa7b8));
    Vec2 shine[4] = {{62, 30}, {80, 17}, {90, 28}, {72, 42}};
    p.FillPolygon(shine, 4, Hex(0xdfe6ef));
    return Done(p, n);
}

std::shared_ptr<engine::Sprite> CatFace(const std::string& n) {
    SpritePainter p(128, 128);
    Vec2 le[3] = {{18, 58}, {30, 8}, {60, 34}}, re[3] = {{110, 58}, {98, 8}, {68, 34}};
    p.FillPolygon(le, 3, kOutline);
    p.FillPolygon(re, 3, kOutline);
    // The head goes over the lower corners of both ears, so only their tips stand out.
    p.FillEllipse(64, 72, 52, 46, kOutline);
    Vec2 lei[3] = {{25, 55}, {32, 18}, {55, 37}}, rei[3] = {{103, 55}, {96, 18}, {73, 37}};
    p.FillPolygon(lei, 3, Hex(0xffa94d));
    p.FillPolygon(rei, 3, Hex(0xffa94d));
    // Same orange as the inner ears and overlapping their base, so ears and head merge with no
    // dark line between them.
    p.FillEllipse(64, 72, 46, 40, Hex(0xffa94d));
    p.FillEllipse(64, 88, 26, 18, Hex(0xfff1dc));
    p.FillEllipse(46, 66, 6, 9, kOutline);
    p.FillEllipse(82, 66, 6, 9, kOutline);
    p.FillEllipse(64, 82, 6, 4, Hex(0xe86a7a));
    p.Line({64, 86}, {64, 94}, 3, kOutline);
    return Done(p, n);
}

std::shared_ptr<engine::Sprite> Cart(const std::string& n) {
    SpritePainter p(128, 128);
    Vec2 basket[4] = {{22, 36}, {118, 36}, {104, 86}, {34, 86}};
    p.FillPolygon(basket, 4, kOutline);
    Vec2 in[4] = {{29, 42}, {110, 42}, {99, 80}, {39, 80}};
    p.FillPolygon(in, 4, Hex(0x4fc3f7));
    p.Line({6, 22}, {22, 24}, 8, kOutline);
    p.Line({22, 24}, {36, 92}, 8, kOutline);
    p.Line({36, 96}, {104, 96}, 8, kOutline);
    p.FillCircle(46, 110, 11, kOutline);
    p.FillCircle(96, 110, 11, kOutline);
    p.FillCircle(46, 110, 5, Hex(0xdddddd));
    p.FillCircle(96, 110, 5, Hex(0xdddddd));
    // White at 0.6 opacity lets the blue of the basket show through the bars.
    p.Line({52, 50}, {52, 72}, 4, Hex(0xffffff, 0.6f));
    p.Line({70, 50}, {70, 72}, 4, Hex(0xffffff, 0.6f));
    p.Line({88, 50}, {88, 72}, 4, Hex(0xffffff, 0.6f));
    return Done(p, n);
}

std::shared_ptr<engine::Sprite> Checklist(const std::string& n) {
    SpritePainter p(128, 128);
    p.FillRoundedRect(20, 10, 88, 110, 14, kOutline);
    p.FillRoundedRect(26, 16, 76, 98, 10, Hex(0xfffbe9));
    p.FillRoundedRect(44, 4, 40, 18, 6, Hex(0xe57373));
    for (int i = 0; i < 3; ++i) {
        // The three rows fall at y = 40, 66 and 92; the two strokes of each tick meet at (44, y +
        // 8).
        float y = 40 + 26 * i;
        p.Line({36, y}, {44, y + 8}, 5, Hex(0x43a047));
        p.Line({44, y + 8}, {56, y - 6}, 5, Hex(0x43a047));
        p.Line({64, y + 2}, {92, y + 2}, 6, Hex(0x8d6e63));
    }
    return Done(p, n);
}

std::shared_ptr<engine::Sprite> Video(const std::string& n) {
    SpritePainter p(128, 128);
    p.FillRoundedRect(8, 22, 112, 84, 18, kOutline);
    p.FillRoundedRect(14, 28, 100, 72, 13, Hex(0xff7043));
    Vec2 tri[3] = {{52, 44}, {52, 84}, {86, 64}};
    p.FillPolygon(tri, 3, Color::White());
    return Done(p, n);
}

std::shared_ptr<engine::Sprite> Star(const std::string& n) {
    SpritePainter p(128, 128);
    p.FillStar(64, 68, 60, 28, 5, kOutline);
    p.FillStar(64, 68, 52, 23, 5, Hex(0xffd54a));
    // Set off the star's centre, 4 pixels left and 8 up, to read as a highlight.
    p.FillStar(60, 60, 24, 10, 5, Hex(0xfff3b0, 0.8f));
    return Done(p, n);
}

} // namespace

std::shared_ptr<engine::Sprite> TownIcon(const std::string& name) {
    static std::map<std::string, std::shared_ptr<engine::Sprite>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<engine::Sprite> s;
    if (name == "Task") s = Hammer(name);
    else if (name == "Role") s = CatFace(name);
    else if (name == "Shop") s = Cart(name);
    else if (name == "Mission") s = Checklist(name);
    else if (name == "Video") s = Video(name);
    else if (name == "Star") s = Star(name);
    else return engine::SpriteResources::Get(name);
    // Only pictures painted here are stored; any other name has already returned what
    // SpriteResources gave, and is asked for there again on the next call.
    cache[name] = s;
    return s;
}

} // namespace tavrin
