#pragma once
// Pictures in memory. Made in code (sprite factory, text) and uploaded to the
// GPU by the renderer when first drawn; headless runs never upload.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class Texture {
public:
    Texture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    // a copy has its own GPU image
    Texture(const Texture& o)
        : width(o.width), height(o.height), pixels((o.WaitPainted(), o.pixels)), linearFilter(o.linearFilter), repeat(o.repeat) {}
    Texture& operator=(const Texture&) = delete;
    ~Texture();
    int width, height;
    std::vector<uint8_t> pixels;  // RGBA8, rows top to bottom
    bool linearFilter = true;
    bool repeat = false;    // wraps around (tiling ground textures), else clamps at the edges
    // False in a game that never shows or reads its pictures (headless): the painters make
    // new pictures of the right size without pixels (reads give clear, writes are dropped)
    // instead of spending the launch on them.
    static inline bool paintPixels = true;
    // renderer-side state
    uint32_t glId = 0;
    uint32_t uploadedVersion = 0;
    uint32_t version = 1;  // bump after changing pixels
    uint32_t glContext = 0;  // which GL context glId belongs to
    // set by the GL backend so GPU images of freed textures are released on the main thread
    static inline void (*releaseHook)(uint32_t glId, uint32_t glContext) = nullptr;
    void Touch() { ++version; }
    // Set while another thread still paints the pixels (pictures painted off the launch
    // path); WaitPainted returns once they are final. Uploads and pixel reads call it.
    std::function<void()> painting;
    void WaitPainted() const {
        if (painting) painting();
    }
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
};

// A rectangle of a texture with a pivot, as the interface and the 2D town draw it.
struct Sprite {
    std::shared_ptr<Texture> texture;
    float x = 0, y = 0, w = 0, h = 0;          // pixel rect inside the texture (y from the top row)
    Vec2 pivot{0.5f, 0.5f};                   // 0..1 of the rect
    Vec4 border{0, 0, 0, 0};                  // 9-slice borders in pixels: left, bottom, right, top
    float pixelsPerUnit = 100.f;
    std::string name;
    bool placeholder = false;                 // stands in for a picture that was not found
    bool keepAspect = false;                  // words: shown smaller rather than stretched out of shape

    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> t, std::string name = {});
};

} // namespace engine
