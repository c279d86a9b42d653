#pragma once
// Lays out the canvases, fills the renderer's 2D quad list and feeds the
// pointer to the event system. Installed by the first canvas.
#include <vector>

#include "platform/render/draw2d.h"

namespace engine::ui {

class Graphic;
class Canvas;

class UiSystem {
public:
    // Adds the frame hooks once: pointer in FramePhase::Input (order 100, after
    // the input module), drawing in FramePhase::Render (order 100).
    static void Install();

    // Lays out every live canvas for the current Screen size and appends their
    // quads in drawing order (later siblings on top, canvases by sortingOrder).
    static void Build(std::vector<Quad2D>& out);
    // Lays out without drawing (hit tests use the result).
    static void Layout();
    // Every graphic of the canvas, hidden ones too, emitted once where a frame would lay it
    // out, so the first showing of a panel rasterises nothing (in a window; headless nothing).
    static void PrepareCanvas(Canvas& c);
    // The frame's one walk: lays out, draws and keeps the hit targets for the
    // next frame's pointer, so input does not walk the interface again.
    static void DrawFrame(std::vector<Quad2D>& out);
    // A graphic went away: the kept targets may point at it.
    static void ForgetHits();
    // Walks of the interface so far (drawing or layout only), for tests and benchmarks.
    static long layoutCount();

    struct HitTarget {
        Graphic* graphic;
        bool interactable;  // no canvas group above switched interaction off
    };
    // Raycast-target graphics of the last layout, in drawing order (last is top-most).
    static const std::vector<HitTarget>& hitTargets();
    // Hit targets for the pointer now: those of the frame just drawn, else a fresh layout.
    static const std::vector<HitTarget>& CurrentHitTargets();

    // Window pixels per canvas unit of the canvas being laid out (texts render at it).
    static float currentScale();

    // Number of quads the last Build produced.
    static size_t lastQuadCount();
};

} // namespace engine::ui
