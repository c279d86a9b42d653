/*
 * Turns the quads the interface walk emits for a window into its opening pop and its closing
 * ghost. BeginBranch notes where the window's quads start; EndBranch copies them while still and
 * then, during an opening, scales and fades the emitted ones in place. When the window is switched
 * off by itself, OnDisable puts it on a shared list, and EmitClosing replays the copied quads
 * until the closing time has run out. One clock, moved by AdvanceClock, times every window, so
 * opening and closing are just start times compared with it.
 */
#include "platform/ui/window_animation.h"

#include <algorithm>
#include <cmath>

#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace engine::ui {

namespace {
std::vector<WindowAnimation*>& Closing() {
    // Holds raw pointers, so a window must leave the list before it dies; the destructor does that
    // through DropGhost. The vector is never freed, so windows destroyed late at exit can still
    // reach it.
    static auto* v = new std::vector<WindowAnimation*>;
    return *v;
}
// Runs from 0 at t = 0 to 1 at t = 1, passing 1 on the way: the peak is about 1.1 near t = 0.58.
// With fromScale 0.82 the window therefore swells to about 1.018 before it settles.
float OutBack(float t) {
    const float c1 = 1.70158f, c3 = c1 + 1.f, u = t - 1.f;
    return 1.f + c3 * u * u * u + c1 * u * u;
}
float OutQuad(float t) { return 1.f - (1.f - t) * (1.f - t); }

// Shares ownership of the branch's text and sprite textures, so they outlive any change the hidden
// widgets go through while the copied quads are replayed. Inactive children are skipped, as the
// walk did not draw them either.
void KeepTextures(const GameObject& go, std::vector<std::shared_ptr<Texture>>& keep) {
    for (auto& c : go.components()) {
        if (c->destroyed()) continue;
        if (auto* t = dynamic_cast<Text*>(c.get()); t && t->texture()) keep.push_back(t->texture());
        if (auto* i = dynamic_cast<Image*>(c.get()); i && i->sprite && i->sprite->texture) keep.push_back(i->sprite->texture);
    }
    for (Transform* child : go.transform().children())
        if (child->gameObject().activeSelf()) KeepTextures(child->gameObject(), keep);
}
} // namespace

WindowAnimation::WindowAnimation() { AddRole(kRoleWindowAnimation); }

WindowAnimation::~WindowAnimation() { DropGhost(); }

namespace {
double g_clock = 0;
} // namespace

// A long frame (a window's first drawing) moves the animations by a short step only,
// so the pop is still seen after it.
void WindowAnimation::AdvanceClock(float dt) { g_clock += std::clamp(dt, 0.f, 0.05f); }

double WindowAnimation::Now() const { return g_clock; }

// Reopening during a closing drops the ghost first, or the old picture would be drawn along with
// the live window.
void WindowAnimation::OnEnable() {
    DropGhost();
    // shown again with its parent (back from the run): it is already open
    openedAt_ = hiddenByParent_ ? -1 : Now();
    hiddenByParent_ = false;
}

void WindowAnimation::OnDisable() {
    openedAt_ = -1;
    // The object's own flag is still on when something above it was switched off; OnEnable reads
    // this to skip the pop.
    hiddenByParent_ = gameObject().activeSelf();
    // a window closed by itself leaves its picture closing; with its parent it just goes
    if (hiddenByParent_ || last_.empty() || closeSeconds <= 0 || destroyed()) return;
    closedAt_ = Now();
    keep_.clear();
    KeepTextures(gameObject(), keep_);
    auto& list = Closing();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void WindowAnimation::DropGhost() {
    closedAt_ = -1;
    keep_.clear();
    std::erase(Closing(), this);
}

// The start time is -1 when unset, as 0 is a valid clock reading. A duration of 0 makes this
// false, which also keeps scaleNow and alphaNow from dividing by zero.
bool WindowAnimation::opening() const { return openedAt_ >= 0 && Now() - openedAt_ < openSeconds; }

bool WindowAnimation::closing() const { return closedAt_ >= 0 && Now() - closedAt_ < closeSeconds; }

float WindowAnimation::scaleNow() const {
    if (opening()) {
        const float t = static_cast<float>((Now() - openedAt_) / openSeconds);
        return fromScale + (1.f - fromScale) * OutBack(std::clamp(t, 0.f, 1.f));
    }
    if (closing()) {
        const float t = static_cast<float>((Now() - closedAt_) / closeSeconds);
        // Halfway through, OutQuad(0.5) = 0.75, so with toScale 0.9 the picture is at 1 - 0.1 *
        // 0.75 = 0.925.
        return 1.f + (toScale - 1.f) * OutQuad(std::clamp(t, 0.f, 1.f));
    }
    return 1.f;
}

float WindowAnimation::alphaNow() const {
    // The fade-in ends at 60% of the opening, 0.144 s of the default 0.24, so the overshoot is
    // seen at full opacity.
    if (opening()) return std::clamp(static_cast<float>((Now() - openedAt_) / (openSeconds * 0.6f)), 0.f, 1.f);
    if (closing()) return 1.f - std::clamp(static_cast<float>((Now() - closedAt_) / closeSeconds), 0.f, 1.f);
    return 1.f;
}

void WindowAnimation::BeginBranch(std::vector<Quad2D>* out, Vec2 centre, Canvas* canvas) {
    // An index, not a pointer: the vector may reallocate while the children add their quads.
    branchStart_ = out ? out->size() : 0;
    centre_ = centre;
    canvas_ = canvas;
}

namespace {
// A dim over the whole window fades but does not shrink (its edges would show).
bool CoversWindow(const Quad2D& q) {
    float x0 = q.pos[0].x, x1 = x0, y0 = q.pos[0].y, y1 = y0;
    for (const Vec2& p : q.pos) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return x0 <= 0.5f && y0 <= 0.5f && x1 >= static_cast<float>(Screen::width) - 0.5f &&
           y1 >= static_cast<float>(Screen::height) - 0.5f;
}

void Transform2D(Quad2D* q, size_t n, Vec2 c, float s, float a) {
    for (size_t i = 0; i < n; ++i) {
        if (!CoversWindow(q[i]))
            for (Vec2& p : q[i].pos) p = c + (p - c) * s;
        q[i].color.a *= a;
    }
}
} // namespace

void WindowAnimation::EndBranch(std::vector<Quad2D>* out) {
    // A layout-only walk passes null and leaves the last drawn picture as it was.
    if (!out || branchStart_ > out->size()) return;
    // the branch as it looks when still, for a closing picture
    last_.assign(out->begin() + static_cast<std::ptrdiff_t>(branchStart_), out->end());
    if (opening()) Transform2D(out->data() + branchStart_, out->size() - branchStart_, centre_, scaleNow(), alphaNow());
}

void WindowAnimation::EmitClosing(const Canvas* canvas, std::vector<Quad2D>& out) {
    auto& list = Closing();
    for (size_t i = 0; i < list.size();) {
        WindowAnimation* w = list[i];
        const Transform* parent = w->transform().parent();
        const bool parentShown = !parent || parent->gameObject().activeInHierarchy();
        // Expired ghosts are swept whatever canvas is being drawn. One whose parent gets hidden
        // midway ends at once.
        if (!w->closing() || !parentShown) {
            w->closedAt_ = -1;
            w->keep_.clear();
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (w->canvas_ == canvas) {
            const size_t start = out.size();
            out.insert(out.end(), w->last_.begin(), w->last_.end());
            Transform2D(out.data() + start, w->last_.size(), w->centre_, w->scaleNow(), w->alphaNow());
        }
        ++i;
    }
}

} // namespace engine::ui
