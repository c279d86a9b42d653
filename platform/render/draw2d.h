#pragma once
// Screen-space quads for the interface layer, drawn after the 3D scene in
// submission order. The interface fills it during the Render phase (order 100);
// the renderer draws and clears it at the end of that phase.
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace engine {

struct Quad2D {
    Vec2 pos[4];      // window pixels, y down: top-left, top-right, bottom-right, bottom-left
    Vec2 uv[4];       // texture coordinates 0..1, v down
    Color color;      // multiplies the texture
    Texture* texture = nullptr;  // nullptr: plain colour
};

class Draw2D {
public:
    static void Push(const Quad2D& q) {
        if (!hooked) InstallRenderer();  // someone must draw and clear the list, headless too
        list().push_back(q);
    }
    static std::vector<Quad2D>& list() {
        // as many as the window's vertex buffer starts with room for: a panel opening on top
        // of the hud does not grow the list mid-game
        static std::vector<Quad2D> v = [] {
            std::vector<Quad2D> r;
            r.reserve(kRoom);
            return r;
        }();
        return v;
    }
    static constexpr size_t kRoom = 2048;
    static void Clear() { list().clear(); }
    static inline bool hooked = false;  // the renderer's frame hooks are in place

private:
    static void InstallRenderer();  // platform/render/renderer.cpp
};

} // namespace engine
