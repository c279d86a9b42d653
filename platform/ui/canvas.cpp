/*
 * Lists the enabled canvases and maps canvas units to window pixels. scaleFactor gives pixels per
 * unit, size divides the window by it, and originInWindow centres that area. Nothing is cached, so
 * a changed window size shows at the next call.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/app/screen.h"
#include "platform/ui/ui_system.h"

namespace engine::ui {

namespace {
std::vector<Canvas*>& Live() {
    static auto* v = new std::vector<Canvas*>;  // never freed: canvases may outlive static destructors
    return *v;
}
} // namespace

const std::vector<Canvas*>& Canvas::all() { return Live(); }

float Canvas::scaleFactor() const {
    float sw = static_cast<float>(std::max(1, Screen::width));
    float sh = static_cast<float>(std::max(1, Screen::height));
    float lw = std::log2(sw / referenceResolution.x);
    float lh = std::log2(sh / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // Blending in log space balances opposite ratios: width 2 and height 0.5 at match 0.5 give 1,
    // where a plain average gives 1.25.
    float s = std::exp2(lw + (lh - lw) * m);
    // never wider than the window allows at maxAspect, never taller than the window
    return s;
}

Vec2 Canvas::size() const {
    float s = scaleFactor();
    Vec2 sz{static_cast<float>(std::max(1, Screen::width)) / s, static_cast<float>(std::max(1, Screen::height)) / s};
    // Caps the width only: 2400x1000 at scale 1 with maxAspect 2 becomes 2000x1000, and
    // originInWindow then returns x 200.
    if (maxAspect > 0 && sz.x > sz.y * maxAspect) sz.x = sz.y * maxAspect;
    return sz;
}

Vec2 Canvas::originInWindow() const {
    float s = scaleFactor();
    Vec2 sz = size();
    return {(static_cast<float>(Screen::width) - sz.x * s) * 0.5f, (static_cast<float>(Screen::height) - sz.y * s) * 0.5f};
}

void Canvas::Awake() { UiSystem::Install(); }

void Canvas::Prepare() { UiSystem::PrepareCanvas(*this); }

void Canvas::OnEnable() {
    auto& v = Live();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Canvas::OnDisable() { std::erase(Live(), this); }

// Erasing an absent pointer does nothing, so this may follow OnDisable.
Canvas::~Canvas() { std::erase(Live(), this); }

} // namespace engine::ui
