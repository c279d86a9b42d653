#pragma once
// Draws anti-aliased shapes into a CPU texture; the sprite factory paints the
// game's interface pictures with it. Pixel coordinates, y down.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace engine::ui {

// Signed distances (negative inside) of the painter's shapes, for painters of their own.
float SdRoundedBox(Vec2 p, Vec2 center, Vec2 half, float r);
float SdSegment(Vec2 p, Vec2 a, Vec2 b);
// any simple polygon, either winding
float SdPolygon(Vec2 p, const Vec2* v, int n);

class SpritePainter {
public:
    SpritePainter(int w, int h);
    int width() const { return tex_->width; }
    int height() const { return tex_->height; }

    void FillRect(float x, float y, float w, float h, Color c);
    void FillRoundedRect(float x, float y, float w, float h, float r, Color c);
    // top colour to bottom colour
    void FillRoundedRectGradient(float x, float y, float w, float h, float r, Color top, Color bottom);
    void StrokeRoundedRect(float x, float y, float w, float h, float r, float thickness, Color c);
    void FillCircle(float cx, float cy, float r, Color c);
    void StrokeCircle(float cx, float cy, float r, float thickness, Color c);
    void FillEllipse(float cx, float cy, float rx, float ry, Color c);
    void FillPolygon(const Vec2* pts, int n, Color c);
    void StrokePolygon(const Vec2* pts, int n, float thickness, Color c);
    void Line(Vec2 a, Vec2 b, float thickness, Color c);
    // A star of `points` tips.
    void FillStar(float cx, float cy, float outer, float inner, int points, Color c, float rotationDeg = -90);
    // Text centred on (cx, cy), fitted to maxWidth; outline in pixels.
    void DrawText(std::string_view text, float cx, float cy, int px, Color c, int outline = 0,
                  float maxWidth = 0, bool bold = true);

    // Any shape given by its signed distance (negative inside), over a bounding box.
    void FillDistance(float x0, float y0, float x1, float y1, const std::function<float(Vec2)>& dist,
                      const std::function<Color(Vec2)>& color);

    std::shared_ptr<Texture> Take() { return std::move(tex_); }
    // The painting as a named sprite with nine-slice borders (left, bottom, right, top).
    std::shared_ptr<Sprite> TakeSprite(const std::string& name, Vec4 border = {0, 0, 0, 0}) {
        auto s = Sprite::FromTexture(Take(), name);
        s->border = border;
        return s;
    }
    Texture& texture() { return *tex_; }
    // One pixel blended over what is there (pasting rendered text pixel by pixel).
    void BlendPixel(int x, int y, Color c) { Blend(x, y, c, 1.f); }

private:
    void Blend(int x, int y, Color c, float coverage);
    std::shared_ptr<Texture> tex_;
};

} // namespace engine::ui
