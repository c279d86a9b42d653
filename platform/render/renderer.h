#pragma once
// Draws the scene once a frame. Two backends: the null one (headless: no GL
// calls, but cameras, culling, sorting and statistics all run) and OpenGL 3.3
// core, attached by the window host once its context exists.
//
// Frame hooks (registered once by the first camera, renderer, light, sprite,
// particle system or post effect, or by EnsureInstalled):
//   FramePhase::Render order 0     particles advance; every enabled camera draws by depth
//   FramePhase::Render order 1000  the Draw2D quad list is drawn on top, then cleared
//   FramePhase::Render order 2000  a scheduled screenshot is taken
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/camera.h"

namespace engine {

class MeshRenderer;
class SpriteRenderer;
class ParticleSystem;
class PostEffect;
class Mesh;
class Texture;
struct Quad2D;

struct RenderStats {
    int frames = 0;        // frames rendered since start
    int cameras = 0;       // cameras drawn last frame
    int meshes = 0;        // mesh renderers drawn last frame (summed over cameras)
    int sprites = 0;
    int particles = 0;
    int quads2D = 0;
    int drawCalls = 0;     // GL draw calls last frame (0 on the null backend)
    long triangles = 0;    // triangles sent to GL last frame, 2D layer included
    long vertices = 0;     // vertices (indices) sent to GL last frame
    int textureUploads = 0;  // pictures copied to GL last frame (new or changed)
    int meshUploads = 0;     // meshes copied to GL last frame (new or changed)
    long uploadBytes = 0;    // bytes of pictures, meshes and streamed vertices copied last frame
    int culled = 0;        // mesh renderers outside their camera's view, not sent to GL
    int postEffects = 0;
    bool edgesSmoothed = false;  // the edge smoothing pass ran last frame
    // Work a prepared scene never does in a frame (0 on the null backend):
    int firstUploads = 0;  // programs built, meshes and 3D pictures sent to GL for the first time
    int newStates = 0;     // draws in a pipeline state (program, target, blending, picture sampling) not drawn before
};

// Everything the scene can draw, enabled or not, for RenderBackend::Prepare.
struct PrepareList {
    std::vector<Mesh*> meshes;
    std::vector<Texture*> meshTextures;  // of the mesh renderers' materials
    std::vector<Texture*> quadTextures;  // of sprites and particle systems
    std::vector<PostEffect*> effects;
    std::vector<Camera*> cameras;
    size_t worldQuads = 0;   // sprites and every particle system full: the most quads a frame can draw
    size_t quadSources = 0;  // sprites and particle systems: the most batches they can make
};

// What one camera draws, after culling (visible, in the camera's layers) and sorting.
struct CameraDrawList {
    std::vector<MeshRenderer*> opaque;       // by render queue, then grouped by mesh and texture
    std::vector<MeshRenderer*> transparent;  // far to near
    std::vector<SpriteRenderer*> sprites;    // sortingOrder, then far to near, then creation
    std::vector<ParticleSystem*> particles;
    PostEffect* postEffect = nullptr;        // enabled effect on the camera's object
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // smoothEdges: this frame's 3D image gets the edge smoothing pass
    virtual void BeginFrame(bool /*smoothEdges*/) {}
    virtual void DrawCamera(Camera& cam, const CameraDrawList& list, RenderStats& stats) = 0;
    // after the last camera, before the 2D layer
    virtual void EndCameras(RenderStats&) {}
    // a renderer without a GPU (drawing on the processor): costly effects stay off
    virtual bool isSoftware() const { return false; }
    virtual void Draw2D(const std::vector<Quad2D>& quads, RenderStats& stats) = 0;
    // The frame drawn so far, RGBA rows top to bottom; false without pixels.
    virtual bool ReadPixels(int& w, int& h, std::vector<uint8_t>& rgba) = 0;
    virtual bool isGL() const { return false; }
    // Uploads and builds what the list holds and draws once in every pipeline state a
    // frame can use, so no frame of play is the first to use one.
    virtual void Prepare(const PrepareList&, RenderStats&) {}
};

class Renderer {
public:
    // Registers the frame hooks once (they survive Application::Shutdown).
    static void EnsureInstalled();
    // Switches to OpenGL; a 3.3 core context must be current (the window host calls it).
    static void AttachGL();
    // Back to the null backend, releasing GL objects while the context is still current.
    static void DetachGL();
    static bool hasGL();
    static bool isSoftware();

    static const RenderStats& stats();
    // the per-frame figures summed over every frame drawn since start (frames: how many)
    static const RenderStats& totals();
    // the cameras drawn in the last frame, in drawing order
    static const std::vector<Camera*>& lastCameras();
    // Culls and sorts what `cam` would draw now.
    static void BuildDrawList(Camera& cam, CameraDrawList& out);

    // What the hooks run (also callable directly, e.g. by a benchmark).
    static void Render3D();
    static void Render2D();
    static bool ReadPixels(int& w, int& h, std::vector<uint8_t>& rgba);
    // Before a scene's first frame: every mesh, picture and image effect of the scene
    // (active or not) is sent to GL and every pipeline state is built, so a software
    // renderer compiles nothing in play. Does nothing without GL.
    static void Prepare();

    // On the null backend, still cull and sort what each camera would draw (tests
    // and benchmarks look at it); the headless game switches it off.
    static inline bool drawListsWithoutGL = true;
};

} // namespace engine
