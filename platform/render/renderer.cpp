/*
 * Runs the frame's drawing from three hooks in the Render phase. Render3D() advances the
 * particles, then builds a sorted list for each camera and hands it to the current backend;
 * Render2D() draws the queued quads on top and closes the frame's statistics. It has to follow
 * Render3D(), which replaces the stats that Render2D() completes and adds to the totals. All of it
 * works on one State object, whose lists and scratch buffers are reused, so these calls must not
 * overlap.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/draw2d.h"
#include "platform/render/gl_backend.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_effect.h"
#include "platform/render/screenshot.h"
#include "platform/render/sprite_renderer.h"
#include "platform/time/time.h"

namespace engine {

namespace {

// Stands in whenever GL is not attached, so callers need no null check on the backend. It leaves
// the statistics as they are, and ReadPixels() empties its outputs so that no stale picture
// remains in them.
class NullBackend final : public RenderBackend {
public:
    void DrawCamera(Camera&, const CameraDrawList&, RenderStats&) override {}
    void Draw2D(const std::vector<Quad2D>&, RenderStats&) override {}
    bool ReadPixels(int& w, int& h, std::vector<uint8_t>& rgba) override {
        w = h = 0;
        rgba.clear();
        return false;
    }
};

struct State {
    std::unique_ptr<RenderBackend> backend = std::make_unique<NullBackend>();
    RenderStats stats;
    RenderStats totals;
    std::vector<Camera*> cameras;
    CameraDrawList list;  // reused every frame
    struct DepthKey {
        float depth;
        uint32_t order;
        MeshRenderer* renderer;
    };
    std::vector<DepthKey> depthKeys;  // transparent sort scratch
    // Ids returned by AddHook(); 0 means not registered yet.
    int hook3D = 0, hook2D = 0, hookShot = 0;
    // room for a crowded stretch of track, so a view with more in it than before grows nothing
    State() {
        list.opaque.reserve(2048);
        list.transparent.reserve(512);
        list.sprites.reserve(256);
        list.particles.reserve(128);
        depthKeys.reserve(512);
        cameras.reserve(8);
    }
};

State& S() {
    static State s;
    return s;
}

// Tests one bit per layer: a mask of 5 (binary 101) lets layers 0 and 2 through and rejects 1. A
// layer outside 0..31 has no bit, and shifting by it would be undefined, so such objects pass for
// every camera.
bool InMask(const Camera& cam, const GameObject& go) {
    int layer = go.layer;
    if (layer < 0 || layer > 31) return true;
    return (cam.cullingMask >> layer) & 1u;
}

} // namespace

// Can be called again at any time: each hook is looked up by its id and added only if the
// application does not have it, so none runs twice in a frame.
void Renderer::EnsureInstalled() {
    auto& s = S();
    auto& app = Application::Get();
    if (!s.hook3D || !app.HasHook(s.hook3D)) s.hook3D = app.AddHook(FramePhase::Render, [] { Render3D(); }, 0);
    if (!s.hook2D || !app.HasHook(s.hook2D)) s.hook2D = app.AddHook(FramePhase::Render, [] { Render2D(); }, 1000);
    if (!s.hookShot || !app.HasHook(s.hookShot))
        s.hookShot = app.AddHook(FramePhase::Render, [] { Screenshot::RunScheduled(); }, 2000);
    Draw2D::hooked = true;
}

void Draw2D::InstallRenderer() { Renderer::EnsureInstalled(); }

void Renderer::AttachGL() {
    EnsureInstalled();
    // The new backend is made first; the assignment then destroys the previous one.
    S().backend = MakeGlBackend();
}

void Renderer::DetachGL() { S().backend = std::make_unique<NullBackend>(); }

bool Renderer::hasGL() { return S().backend->isGL(); }
bool Renderer::isSoftware() { return S().backend->isSoftware(); }

const RenderStats& Renderer::stats() { return S().stats; }
const RenderStats& Renderer::totals() { return S().totals; }

const std::vector<Camera*>& Renderer::lastCameras() { return S().cameras; }

// Clearing keeps the vectors' capacity, so a reused list settles at its largest size and stops
// allocating. The pointers in it are borrowed from the renderers' own lists and hold only while
// those objects live.
void Renderer::BuildDrawList(Camera& cam, CameraDrawList& out) {
    out.opaque.clear();
    out.transparent.clear();
    out.sprites.clear();
    out.particles.clear();
    out.postEffect = nullptr;
    Mat4 view = cam.worldToCameraMatrix();
    auto depthOf = [&view](const Transform& t) { return (view * Vec4(t.position(), 1.f)).z; };

    for (MeshRenderer* r : MeshRenderer::enabledList()) {
        if (!r->isVisible() || !InMask(cam, r->gameObject())) continue;
        (r->material->transparent || r->material->color.a < 1.f ? out.transparent : out.opaque).push_back(r);
    }
    // Comparing addresses only brings equal meshes and textures next to each other; the order of
    // the groups means nothing and can differ between runs. The render queue comes first because
    // it is the one order the material asks for.
    std::sort(out.opaque.begin(), out.opaque.end(), [](MeshRenderer* a, MeshRenderer* b) {
        if (a->material->renderQueue != b->material->renderQueue) return a->material->renderQueue < b->material->renderQueue;
        if (a->mesh.get() != b->mesh.get()) return a->mesh.get() < b->mesh.get();
        return a->material->texture.get() < b->material->texture.get();
    });
    // far to near, equal depths in list order; keys computed once per renderer and sorted
    // without std::stable_sort, which allocates a buffer on every call
    auto& keys = S().depthKeys;
    keys.clear();
    for (MeshRenderer* r : out.transparent)
        keys.push_back({depthOf(r->transform()), static_cast<uint32_t>(keys.size()), r});
    // The order field makes every key distinct, so the result is repeatable: depths 5, 9, 5 come
    // out as 9, then the first 5, then the second.
    std::sort(keys.begin(), keys.end(), [](const State::DepthKey& a, const State::DepthKey& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
    for (size_t i = 0; i < keys.size(); ++i) out.transparent[i] = keys[i].renderer;

    for (SpriteRenderer* r : SpriteRenderer::all())
        if (r->isVisible() && InMask(cam, r->gameObject())) out.sprites.push_back(r);
    std::sort(out.sprites.begin(), out.sprites.end(), [&](SpriteRenderer* a, SpriteRenderer* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        float da = depthOf(a->transform()), db = depthOf(b->transform());
        if (da != db) return da > db;
        // std::sort may swap equal elements, so without this last key overlapping sprites at one
        // depth could change places between frames.
        return a->sequence() < b->sequence();
    });

    for (ParticleSystem* p : ParticleSystem::all())
        if (p->isActiveAndEnabled() && p->particleCount() > 0 && InMask(cam, p->gameObject())) out.particles.push_back(p);

    for (auto& c : cam.gameObject().components())
        if (auto* e = dynamic_cast<PostEffect*>(c.get()); e && !c->destroyed() && e->isActiveAndEnabled()) {
            // The first enabled effect among the components wins; further ones on the same camera
            // are ignored.
            out.postEffect = e;
            break;
        }
}

void Renderer::Render3D() {
    auto& s = S();
    // Counted in a local copy and stored at the end, so stats() still returns the previous frame's
    // figures while the cameras draw.
    RenderStats st;
    st.frames = s.stats.frames + 1;
    st.quads2D = s.stats.quads2D;
    // Done before the camera loop and once a frame; inside it, two cameras would advance every
    // effect twice.
    for (ParticleSystem* p : ParticleSystem::all())
        if (p->isActiveAndEnabled()) p->Simulate(Time::deltaTime);
    Camera::RenderOrder(s.cameras);
    // only a frame with a perspective view has edges to smooth (a flat map's pictures are smooth already)
    bool smooth = false;
    // The pass is a substitute for multisampling, so antiAliasing above 1 switches it off. One
    // perspective camera is enough to ask for it.
    if (RenderSettings::edgeSmoothing && RenderSettings::antiAliasing <= 1)
        for (Camera* cam : s.cameras) smooth = smooth || !cam->orthographic;
    s.backend->BeginFrame(smooth);
    // nothing is drawn without GL: a headless game builds no draw list
    const bool draw = s.backend->isGL() || drawListsWithoutGL;
    for (Camera* cam : s.cameras) {
        ++st.cameras;
        if (!draw) continue;
        BuildDrawList(*cam, s.list);
        st.meshes += static_cast<int>(s.list.opaque.size() + s.list.transparent.size());
        st.sprites += static_cast<int>(s.list.sprites.size());
        for (auto* p : s.list.particles) st.particles += p->particleCount();
        if (s.list.postEffect) {
            ++st.postEffects;
            // Has to come before DrawCamera(), so the uniforms it refreshes are used in this same
            // frame.
            s.list.postEffect->OnRenderImage(*cam);
        }
        s.backend->DrawCamera(*cam, s.list, st);
    }
    s.backend->EndCameras(st);
    s.stats = st;
}

void Renderer::Render2D() {
    auto& s = S();
    auto& quads = Draw2D::list();
    s.stats.quads2D = static_cast<int>(quads.size());
    s.backend->Draw2D(quads, s.stats);
    // Quads are queued anew for each frame; left in place they would be drawn again and pile up.
    Draw2D::Clear();
    // the frame is complete once its 2D layer is drawn
    const RenderStats& f = s.stats;
    RenderStats& t = s.totals;
    // Copied, not added, because frames is already a running count: adding 1, 2 and 3 would report
    // 6 frames after three.
    t.frames = f.frames;
    t.cameras += f.cameras;
    t.meshes += f.meshes;
    t.sprites += f.sprites;
    t.particles += f.particles;
    t.quads2D += f.quads2D;
    t.drawCalls += f.drawCalls;
    t.culled += f.culled;
    t.postEffects += f.postEffects;
    t.triangles += f.triangles;
    t.vertices += f.vertices;
    t.textureUploads += f.textureUploads;
    t.meshUploads += f.meshUploads;
    t.uploadBytes += f.uploadBytes;
}

// Walks the full lists instead of the enabled ones, so objects switched on later are covered too.
// Without GL it returns before any OnPrepare() call.
void Renderer::Prepare() {
    auto& s = S();
    if (!s.backend->isGL()) return;
    PrepareList p;
    // Skips null and repeated pictures, so one shared by many renderers is listed once.
    auto addTex = [](std::vector<Texture*>& v, Texture* t) {
        if (t && std::find(v.begin(), v.end(), t) == v.end()) v.push_back(t);
    };
    for (MeshRenderer* r : MeshRenderer::all()) {
        if (r->destroyed() || !r->mesh || !r->material) continue;
        if (std::find(p.meshes.begin(), p.meshes.end(), r->mesh.get()) == p.meshes.end()) p.meshes.push_back(r->mesh.get());
        addTex(p.meshTextures, r->material->texture.get());
    }
    for (SpriteRenderer* r : SpriteRenderer::all())
        if (!r->destroyed() && r->sprite) {
            addTex(p.quadTextures, r->sprite->texture.get());
            ++p.worldQuads;
            ++p.quadSources;
        }
    for (ParticleSystem* ps : ParticleSystem::all())
        if (!ps->destroyed()) {
            addTex(p.quadTextures, ps->texture.get());
            // The clamp matters because a negative maxParticles would turn into a huge size_t.
            // Twenty sprites and two systems of 1000 give 2020 quads from 22 sources.
            p.worldQuads += static_cast<size_t>(std::max(0, ps->maxParticles));
            ++p.quadSources;
        }
    for (Camera* cam : Camera::allCameras()) {
        if (cam->destroyed()) continue;
        p.cameras.push_back(cam);
        for (auto& c : cam->gameObject().components())
            if (auto* e = dynamic_cast<PostEffect*>(c.get()); e && !c->destroyed()) {
                // Called before the backend sees the effect, so the source and textures it sets
                // are there to be built. Disabled effects are included.
                e->OnPrepare();
                p.effects.push_back(e);
            }
    }
    // Separate statistics keep this work out of stats() and totals(); only the log line reads
    // them.
    RenderStats st;
    s.backend->Prepare(p, st);
    LogLine(LogLevel::Debug) << "renderer prepared " << p.meshes.size() << " meshes, " << p.meshTextures.size() + p.quadTextures.size()
                             << " pictures, " << p.effects.size() << " image effects, " << st.newStates << " pipeline states";
}

bool Renderer::ReadPixels(int& w, int& h, std::vector<uint8_t>& rgba) { return S().backend->ReadPixels(w, h, rgba); }

} // namespace engine
