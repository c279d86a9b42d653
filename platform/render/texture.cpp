/*
 * Converts single RGBA8 pixels to and from float colours, hands a texture's GPU image back on
 * destruction, and wraps whole textures as sprites.
 */
#include "platform/render/texture.h"

#include <algorithm>

namespace engine {

namespace {
// Adding 0.5 rounds to nearest: 0.999 gives 255, where truncation alone gives 254.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
} // namespace

Texture::~Texture() {
    if (glId && releaseHook) releaseHook(glId, glContext);
}

// Leaves version unchanged, so call Touch() after a batch of writes.
void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    if (pixels.size() < static_cast<size_t>(width) * height * 4) return;  // left unpainted
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    // Comes before the size check because another thread may still be painting pixels.
    WaitPainted();
    if (pixels.size() < static_cast<size_t>(width) * height * 4) return Color::Clear();  // never painted
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> t, std::string name) {
    auto s = std::make_shared<Sprite>();
    // Read the size before the move below empties t, which must not be null.
    s->w = static_cast<float>(t->width);
    s->h = static_cast<float>(t->height);
    s->texture = std::move(t);
    s->name = std::move(name);
    return s;
}

} // namespace engine
