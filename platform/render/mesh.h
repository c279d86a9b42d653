#pragma once
// Meshes made in code, as a plain triangle list. Boxes keep a normal per face;
// round shapes (cylinder, sphere, capsule, cone, rounded box) have smooth normals.
// Each triangle is wound so that cross(b - a, c - a) points out of the shape:
// opaque meshes are drawn one-sided, so they must be closed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

class Mesh {
public:
    Mesh() = default;
    Mesh(const Mesh& o) : vertices(o.vertices), name(o.name) {}
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    std::vector<Vertex> vertices;  // triangle list
    std::string name;
    void Touch() { ++version; }    // after changing vertices
    int triangleCount() const { return static_cast<int>(vertices.size() / 3); }
    void Bounds(Vec3& min, Vec3& max) const;
    // a sphere around every vertex (kept until the vertices change)
    void BoundingSphere(Vec3& center, float& radius) const;

    // Shared meshes (one instance per set of arguments, so renderers batch them).
    // Sizes follow the usual unit primitives, centred on the origin:
    // Box 1x1x1 (segmentsZ slices along z so long boxes bend with the world curve;
    // without its bottom for boxes lying on the ground, whose underside nobody sees),
    // Cylinder radius 0.5 height 2, Sphere radius 0.5, Capsule radius 0.5 height 2,
    // Cone base radius 0.5 at y -0.5 with its tip at y +0.5,
    // Plane 10x10 in x/z facing +y (segments per side), RoundedBox 1x1x1 with bevelled edges.
    static std::shared_ptr<Mesh> Box(int segmentsZ = 1, bool bottom = true);
    static std::shared_ptr<Mesh> Cylinder(int segments = 12);
    static std::shared_ptr<Mesh> Sphere(int segments = 12, int rings = 8);
    static std::shared_ptr<Mesh> Capsule(int segments = 12, int rings = 8);
    static std::shared_ptr<Mesh> Cone(int segments = 12);
    static std::shared_ptr<Mesh> Plane(int segments = 10);
    static std::shared_ptr<Mesh> RoundedBox(float bevel = 0.15f);
    // A flat grid facing +y with lines at the given x and z (each ascending, two or more):
    // fine cells where it is seen close, wide ones where it is not. A mesh of its own.
    static std::shared_ptr<Mesh> Grid(const std::vector<float>& xs, const std::vector<float>& zs);
    // The round primitives' lighter twin (half the segments, down to six around,
    // then four), drawn instead where the shape is only a few pixels across, itself
    // with a lighter twin; null for the others and the lightest.
    std::shared_ptr<Mesh> coarse;
    // round primitives: the widest angle in radians between neighbouring corners of
    // the profile or around it (0: not round); how far the outline departs from a circle
    float roundStep = 0.f;
    // 1 - cos(roundStep / 2): the outline's departure from its circle, as a share of the radius
    float roundDeparture = 0.f;
    // Averages the normals of faces meeting at a corner whose angle is within
    // `creaseDegrees`; sharper edges keep their faces' normals.
    static void SmoothNormals(Mesh& m, float creaseDegrees);

    // renderer-side state
    uint32_t version = 1;
    uint32_t uploadedVersion = 0;
    uint32_t glVbo = 0;
    uint32_t glVao = 0;
    uint32_t glEbo = 0;       // the GPU copy is indexed: corners shared by faces are shaded once
    int glIndexCount = 0;
    uint32_t glContext = 0;
    static inline void (*releaseHook)(uint32_t vbo, uint32_t ebo, uint32_t vao, uint32_t glContext) = nullptr;

private:
    static std::shared_ptr<Mesh> SphereMesh(int segments, int rings);
    mutable uint32_t boundsVersion_ = 0;
    mutable Vec3 boundCenter_{0};
    mutable float boundRadius_ = 0;
};

} // namespace engine
