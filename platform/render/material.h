#pragma once
#include <memory>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace engine {

// How a mesh looks. Shared by every renderer that holds the same pointer.
struct Material {
    Color color = Color::White();
    std::shared_ptr<Texture> texture;  // multiplied by colour; none: plain colour
    bool lit = true;                   // directional lights + ambient, else the colour as is
    bool transparent = false;          // alpha blended, drawn after opaque objects, far to near
    bool curved = true;                // bends with the world curve (_NearCurve, _FarCurve, _Dist)
    float worldTiling = 0.f;           // > 0: the texture repeats over world x/z, this many times a unit
    float rim = 0.f;                   // > 0: fresnel rim of this strength (bubbles, glass)
    // Opaque meshes draw by ascending queue: a large backdrop (the ground) goes
    // after the things standing on it, so the pixels they cover are never shaded twice.
    int renderQueue = 2000;

    static std::shared_ptr<Material> Create(Color c, bool lit = true) {
        auto m = std::make_shared<Material>();
        m->color = c;
        m->lit = lit;
        return m;
    }
};

} // namespace engine
