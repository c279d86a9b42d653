#pragma once
// A camera of the scene. It looks along its transform's +z with +y up, like
// the rest of the game (+x right). Screen points are pixels of engine::Screen
// with the origin at the bottom left and y up; their z is the distance in
// world units in front of the camera.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/ray.h"

namespace engine {

enum class CameraClearFlags {
    Skybox,      // vertical gradient from backgroundColor (horizon) to skyColor (top)
    SolidColor,  // backgroundColor
    Depth,       // keep the colour of cameras drawn before, clear depth only
    Nothing,
};

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.f;          // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    float orthographicSize = 5.f;      // half of the visible height in world units
    float depth = 0.f;                 // lower depths draw first
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    Color skyColor{0.45f, 0.70f, 0.95f, 1.f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Skybox with a ground (alpha > 0): the sky follows the view direction, this
    // colour fills everything below the horizon and hills of `hillHeight` (the
    // sine of their angle above it) stand along it in `hillColor`.
    Color groundColor{0, 0, 0, 0};
    Color hillColor{0, 0, 0, 0};
    float hillHeight = 0.f;
    // Distance fog of lit and unlit meshes towards backgroundColor (the horizon
    // haze), from fogStart to fogEnd world units; fogEnd 0: no fog.
    float fogStart = 0.f, fogEnd = 0.f;
    // Hemisphere ambient light of lit meshes: from above and from below; alpha 0
    // uses RenderSettings::ambientLight from every side.
    Color ambientSky{0, 0, 0, 0};
    Color ambientGround{0, 0, 0, 0};
    Vec4 rect{0, 0, 1, 1};             // viewport: x, y, width, height as fractions of the screen (y from the bottom)
    uint32_t cullingMask = 0xffffffffu;  // bit n draws objects of layer n
    bool enabled = true;

    // First enabled, active camera tagged "MainCamera", else the first enabled, active one.
    static Camera* main();
    // Every camera that exists, in creation order.
    static const std::vector<Camera*>& allCameras();
    // Enabled, active cameras by ascending depth (creation order among equals).
    static std::vector<Camera*> RenderOrder();
    // The same into `out`, reusing its memory (the renderer calls it every frame).
    static void RenderOrder(std::vector<Camera*>& out);

    bool isActiveAndEnabled() const;
    // viewport size in pixels
    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const;

    // world -> camera space (x right, y up, z forward = depth)
    Mat4 worldToCameraMatrix() const;
    Mat4 cameraToWorldMatrix() const;
    // camera space -> GL clip space (z in -1..1 between the clip planes)
    Mat4 projectionMatrix() const;

    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // viewport points: 0..1 across the camera's rect, z as for screen points
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Ray ScreenPointToRay(Vec2 screen) const;

private:
    int order_ = 0;
};

} // namespace engine
