#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/app/application.h"
#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/input/gestures.h"
#include "platform/input/scripted_input.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/window_animation.h"
#include "platform/time/time.h"

namespace engine::ui {

namespace {

struct State {
    std::vector<UiSystem::HitTarget> hits;
    std::vector<Canvas*> order;
    size_t lastQuads = 0;
    float scale = 1.f;
    Canvas* canvas = nullptr;  // the canvas being walked
    bool installed = false;
    // the frame whose drawing walk made `hits`; -1: none, or a graphic went since
    long long hitsFrame = -1;
    long layouts = 0;
};

// never freed: canvases and widgets may go after static destructors at exit
State& S() {
    static State* s = [] {
        auto* st = new State;
        st->hits.reserve(512);  // a busy screen's targets: a window opening mid-run grows nothing
        return st;
    }();
    return *s;
}

// Children without a RectTransform fill their parent.
Rect ChildRect(GameObject& go, RectTransform* rt, const Rect& parentRect, Vec2& pivotPos) {
    if (rt) return rt->ComputeRect(parentRect, &pivotPos);
    const Vec3& p = go.transform().localPosition();
    pivotPos = parentRect.center() + Vec2(p.x, p.y);
    return {-parentRect.width * 0.5f, -parentRect.height * 0.5f, parentRect.width, parentRect.height};
}

RectTransform g_scratch;  // layout record for objects without a RectTransform

RectTransform* RectOf(const GameObject& go) { return Component::WithRole<RectTransform>(go, kRoleRectTransform); }

// The matrix of a child's frame inside its parent's.
Mat4 ChildMatrix(const Mat4& m, const Transform& ct, Vec2 pivotPos) {
    return m * glm::translate(Mat4(1.f), Vec3(pivotPos, 0)) * glm::mat4_cast(ct.localRotation()) * glm::scale(Mat4(1.f), ct.localScale());
}

void Walk(GameObject& go, const Rect& rect, const Mat4& m, float alpha, bool blocks, bool interactable,
          std::vector<Quad2D>* out) {
    RectTransform* rt = RectOf(go);
    RectTransform& rec = rt ? *rt : g_scratch;
    rec.toWindow = m;
    rec.laidOutRect = rect;
    rec.laidOut = true;

    // roles were recorded when the components were made: no casts per frame
    uint8_t roles = 0;
    for (auto& c : go.components())
        if (!c->destroyed()) roles |= c->roles();
    if (roles & kRoleCanvasGroup)
        for (auto& c : go.components())
            if ((c->roles() & kRoleCanvasGroup) && !c->destroyed()) {
                auto* group = static_cast<CanvasGroup*>(c.get());
                alpha *= group->alpha;
                blocks = blocks && group->blocksRaycasts;
                interactable = interactable && group->interactable;
            }
    // a window's opening and closing animation works on the quads of its branch
    WindowAnimation* anim = (roles & kRoleWindowAnimation) ? Component::WithRole<WindowAnimation>(go, kRoleWindowAnimation) : nullptr;
    if (anim) {
        Vec4 c = m * Vec4(rect.center(), 0, 1);
        anim->BeginBranch(out, Vec2(c.x, c.y), S().canvas);
    }
    if (roles & kRoleSelectable)
        for (auto& c : go.components())
            if ((c->roles() & kRoleSelectable) && !c->destroyed()) static_cast<Selectable*>(c.get())->RefreshTint(interactable);
    if (roles & kRoleGraphic)
        for (auto& c : go.components()) {
            if (!(c->roles() & kRoleGraphic) || c->destroyed()) continue;
            auto* g = static_cast<Graphic*>(c.get());
            if (!g->enabled()) continue;
            if (out) g->Emit(rec, alpha, *out);
            if (g->raycastTarget && blocks) S().hits.push_back({g, interactable});
        }
    for (Transform* child : go.transform().children()) {
        GameObject& cg = child->gameObject();
        if (!cg.activeSelf() || cg.destroyed()) continue;
        RectTransform* crt = RectOf(cg);
        Vec2 pivotPos;
        Rect cr = ChildRect(cg, crt, rect, pivotPos);
        Mat4 cm = ChildMatrix(m, cg.transform(), pivotPos);
        // scaled to nothing (a pop-up tweened to 0): neither drawn nor hit
        if (glm::abs(cm[0][0] * cm[1][1] - cm[1][0] * cm[0][1]) < 1e-12f) continue;
        Walk(cg, cr, cm, alpha, blocks, interactable, out);
    }
    if (anim) anim->EndBranch(out);
}

// The whole tree laid out as a frame would lay it out, hidden branches too, each graphic
// emitted into `scratch`: what a first showing would rasterise is made now. Layout records
// are left as they were.
void PrepareWalk(GameObject& go, const Rect& rect, const Mat4& m, std::vector<Quad2D>& scratch) {
    RectTransform* rt = RectOf(go);
    RectTransform& rec = rt ? *rt : g_scratch;
    const Mat4 keptMatrix = rec.toWindow;
    const Rect keptRect = rec.laidOutRect;
    const bool keptLaidOut = rec.laidOut;
    rec.toWindow = m;
    rec.laidOutRect = rect;
    rec.laidOut = true;
    for (auto& c : go.components())
        if ((c->roles() & kRoleGraphic) && !c->destroyed())
            if (auto* g = static_cast<Graphic*>(c.get()); g->enabled()) {
                scratch.clear();
                g->Emit(rec, 1.f, scratch);
            }
    rec.toWindow = keptMatrix;
    rec.laidOutRect = keptRect;
    rec.laidOut = keptLaidOut;
    for (Transform* child : go.transform().children()) {
        GameObject& cg = child->gameObject();
        if (cg.destroyed()) continue;
        Vec2 pivotPos;
        Rect cr = ChildRect(cg, RectOf(cg), rect, pivotPos);
        PrepareWalk(cg, cr, ChildMatrix(m, cg.transform(), pivotPos), scratch);
    }
}

// The canvas's frame in window pixels, as a frame's walk starts it.
Mat4 CanvasMatrix(const Canvas& c) {
    const float k = c.scaleFactor();
    const Vec2 size = c.size(), origin = c.originInWindow();
    Mat4 m(1.f);
    m[0][0] = k;
    m[1][1] = -k;
    m[3][0] = origin.x + size.x * 0.5f * k;
    m[3][1] = origin.y + size.y * 0.5f * k;
    const Transform& t = c.gameObject().transform();
    return m * glm::mat4_cast(t.localRotation()) * glm::scale(Mat4(1.f), t.localScale());
}

void Run(std::vector<Quad2D>* out) {
    auto& s = S();
    ++s.layouts;
    s.hits.clear();
    s.hitsFrame = -1;
    s.order.assign(Canvas::all().begin(), Canvas::all().end());
    // stable insertion sort: a handful of canvases, and std::stable_sort would allocate every frame
    for (size_t i = 1; i < s.order.size(); ++i)
        for (size_t j = i; j > 0 && s.order[j - 1]->sortingOrder > s.order[j]->sortingOrder; --j)
            std::swap(s.order[j - 1], s.order[j]);
    size_t before = out ? out->size() : 0;
    for (Canvas* c : s.order) {
        GameObject& go = c->gameObject();
        if (!go.activeInHierarchy() || !c->enabled()) continue;
        s.scale = c->scaleFactor();
        Vec2 size = c->size();
        // canvas units (origin at the canvas centre, y up) -> window pixels (y down)
        if (auto* rt = RectOf(go)) {
            rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
            rt->sizeDelta = size;
        }
        const Mat4 m = CanvasMatrix(*c);
        s.canvas = c;
        Walk(go, {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}, m, 1.f, true, true, out);
        if (out) WindowAnimation::EmitClosing(c, *out);
    }
    s.lastQuads = out ? out->size() - before : 0;
}

} // namespace

void UiSystem::Build(std::vector<Quad2D>& out) { Run(&out); }

void UiSystem::Layout() { Run(nullptr); }

void UiSystem::PrepareCanvas(Canvas& c) {
    // only a window rasterises words; headless nothing is drawn
    if (!Renderer::hasGL()) return;
    auto& s = S();
    const float keptScale = s.scale;
    s.scale = c.scaleFactor();
    if (s.scale > 0) {
        std::vector<Quad2D> scratch;
        const Vec2 size = c.size();
        PrepareWalk(c.gameObject(), {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}, CanvasMatrix(c), scratch);
    }
    s.scale = keptScale;
}

void UiSystem::DrawFrame(std::vector<Quad2D>& out) {
    // without GL and without anyone asking for the quads, lay out only (hit tests need it)
    Run(Renderer::hasGL() || Renderer::drawListsWithoutGL ? &out : nullptr);
    S().hitsFrame = Time::frameCount;
}

const std::vector<UiSystem::HitTarget>& UiSystem::CurrentHitTargets() {
    auto& s = S();
    // the targets of the frame just drawn are what the player saw and touched
    if (s.hitsFrame < 0 || s.hitsFrame + 1 != Time::frameCount) Layout();
    return s.hits;
}

void UiSystem::ForgetHits() {
    auto& s = S();
    s.hits.clear();
    s.hitsFrame = -1;
}

long UiSystem::layoutCount() { return S().layouts; }

const std::vector<UiSystem::HitTarget>& UiSystem::hitTargets() { return S().hits; }

float UiSystem::currentScale() { return S().scale; }

size_t UiSystem::lastQuadCount() { return S().lastQuads; }

namespace {

// The widget a graphic belongs to: the nearest one on it or above it that takes the pointer.
Selectable* OwnerOf(Graphic* g) {
    for (Transform* t = &g->transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components()) {
            if (c->destroyed()) continue;
            if (dynamic_cast<PointerHandler*>(c.get())) return dynamic_cast<Selectable*>(c.get());
        }
    return nullptr;
}

// Scripted taps on widgets by object name: laid out, interactable, on the screen and
// not covered at their centre, so a finger there would press them.
void FindWidgets(std::string_view name, std::vector<Vec2>& out) {
    UiSystem::Layout();
    std::vector<Selectable*> seen;
    for (auto& h : UiSystem::hitTargets()) {
        if (!h.interactable) continue;
        Selectable* sel = OwnerOf(h.graphic);
        if (!sel || sel->gameObject().name() != name || !sel->IsInteractable()) continue;
        if (std::find(seen.begin(), seen.end(), sel) != seen.end()) continue;
        seen.push_back(sel);
        auto* rt = sel->gameObject().GetComponent<RectTransform>();
        if (!rt || !rt->laidOut) continue;
        Vec2 c[4];
        rt->GetWorldCorners(c);
        Vec2 centre = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
        float w = static_cast<float>(Screen::width), hgt = static_cast<float>(Screen::height);
        if (centre.x < 0 || centre.y < 0 || centre.x >= w || centre.y >= hgt) continue;
        Graphic* top = EventSystem::current().Raycast(Vec2{centre.x, hgt - centre.y});
        if (!top || OwnerOf(top) != sel) continue;
        out.push_back(centre);
    }
}

} // namespace

void UiSystem::Install() {
    auto& s = S();
    // touches that start on a widget are not town gestures; asked again with every new
    // canvas, as a gesture reset (a new session) drops the question
    if (!Gestures::overInterface)
        Gestures::overInterface = [](Vec2 p) { return EventSystem::current().IsPointerOverGameObject(p); };
    if (s.installed) return;
    s.installed = true;
    ScriptedInput::AddTapTargetFinder(FindWidgets);
    auto& app = Application::Get();
    Renderer::EnsureInstalled();  // someone draws and clears the quads, headless too
    app.AddHook(FramePhase::Input, [] {
        // Quads nobody drew last frame (headless runs have no renderer) must not pile up.
        Draw2D::Clear();
        WindowAnimation::AdvanceClock(Time::unscaledDeltaTime);
        EventSystem::current().Update();
    }, 100);
    app.AddHook(FramePhase::Render, [] { DrawFrame(Draw2D::list()); }, 100);
}

} // namespace engine::ui
