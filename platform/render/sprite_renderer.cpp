/*
 * Tracks the live sprite renderers in one process-wide list and works out where each sprite's quad
 * lies in the world. Both constructors go through Register, which numbers and lists the object,
 * and the destructor takes it off the list again. WorldCorners builds on localSize, then applies
 * pivot and transform.
 */
#include "platform/render/sprite_renderer.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/renderer.h"

namespace engine {

namespace {
std::vector<SpriteRenderer*>& Registry() {
    static std::vector<SpriteRenderer*> v;
    return v;
}
uint64_t g_sequence = 0;
} // namespace

SpriteRenderer::SpriteRenderer() { Register(); }
SpriteRenderer::SpriteRenderer(std::shared_ptr<Sprite> s) : sprite(std::move(s)) { Register(); }

void SpriteRenderer::Register() {
    sequence_ = ++g_sequence;
    Registry().push_back(this);
    Renderer::EnsureInstalled();
}

SpriteRenderer::~SpriteRenderer() {
    auto& r = Registry();
    auto it = std::find(r.begin(), r.end(), this);
    // The last entry fills the gap, so nothing shifts but the list loses creation order; sequence_
    // still records it.
    if (it != r.end()) {
        *it = r.back();
        r.pop_back();
    }
}

const std::vector<SpriteRenderer*>& SpriteRenderer::all() { return Registry(); }

bool SpriteRenderer::isVisible() const {
    return enabled && sprite && !destroyed() && gameObject().activeInHierarchy();
}

Vec2 SpriteRenderer::localSize() const {
    if (!sprite) return {0, 0};
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.f;
    return {sprite->w / ppu, sprite->h / ppu};
}

void SpriteRenderer::WorldCorners(Vec3 out[4]) const {
    Vec2 size = localSize();
    Vec2 piv = sprite ? sprite->pivot : Vec2(0.5f);
    // A 200x100 sprite at 100 pixels per unit with a centred pivot spans x -1..1, y -0.5..0.5.
    float x0 = -piv.x * size.x, y0 = -piv.y * size.y, x1 = x0 + size.x, y1 = y0 + size.y;
    const Mat4& m = transform().localToWorldMatrix();
    out[0] = Vec3(m * Vec4(x0, y0, 0, 1));
    out[1] = Vec3(m * Vec4(x1, y0, 0, 1));
    out[2] = Vec3(m * Vec4(x1, y1, 0, 1));
    out[3] = Vec3(m * Vec4(x0, y1, 0, 1));
}

} // namespace engine
