#pragma once
// The opening and closing animation of a window: on the object that a window's
// Show/Hide activates. Opening pops the window in (scale with a small overshoot
// and a fade); closing shows the window's last picture shrinking and fading out.
// Both are only pictures: the window is active, laid out and hit-tested exactly
// as without the animation from the frame it opens, and gone (not drawn, not
// hit) from the frame it closes, so the window's logic never waits.
#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/render/draw2d.h"

namespace engine::ui {

class Canvas;

class WindowAnimation : public Behaviour {
public:
    WindowAnimation();
    ~WindowAnimation() override;

    float openSeconds = 0.24f;
    float closeSeconds = 0.16f;
    float fromScale = 0.82f;  // size the pop starts from
    float toScale = 0.9f;     // size the closing picture shrinks to

    void OnEnable() override;
    void OnDisable() override;

    bool opening() const;
    bool closing() const;
    // the picture's scale and opacity now (1, 1 when still)
    float scaleNow() const;
    float alphaNow() const;

    // the interface walk: before and after this object's branch is emitted
    void BeginBranch(std::vector<Quad2D>* out, Vec2 centre, Canvas* canvas);
    void EndBranch(std::vector<Quad2D>* out);
    // the animations' clock: unscaled time, at most 1/20 s a frame (the interface's frame hook)
    static void AdvanceClock(float dt);
    // the closing pictures of `canvas`'s windows, on top of its quads
    static void EmitClosing(const Canvas* canvas, std::vector<Quad2D>& out);

private:
    double Now() const;
    void DropGhost();
    double openedAt_ = -1, closedAt_ = -1;
    bool hiddenByParent_ = false;
    size_t branchStart_ = 0;
    Vec2 centre_{0, 0};
    const Canvas* canvas_ = nullptr;
    std::vector<Quad2D> last_;  // the branch as drawn last frame
    std::vector<std::shared_ptr<Texture>> keep_;  // its texts' pictures, alive while the ghost shows
};

} // namespace engine::ui
