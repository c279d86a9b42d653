/*
 * Keeps a list of the existing cameras and converts points between screen, viewport and world.
 * Construction adds a camera and destruction removes it, so main and RenderOrder pick from live
 * ones. Screen conversions pass through viewport coordinates, which run from 0 to 1 across the
 * camera's rect. In both directions z is the depth along the view axis.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"

namespace engine {

namespace {
// A static inside the function, so the list exists even for a camera built during static
// initialisation.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> v;
    return v;
}
int g_nextOrder = 0;
} // namespace

Camera::Camera() : order_(g_nextOrder++) {
    Registry().push_back(this);
    Renderer::EnsureInstalled();
}

Camera::~Camera() { std::erase(Registry(), this); }

const std::vector<Camera*>& Camera::allCameras() { return Registry(); }

bool Camera::isActiveAndEnabled() const {
    return enabled && !destroyed() && gameObject().activeInHierarchy();
}

// The first active camera with the tag wins, otherwise the first active one in creation order;
// null when there is none.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Registry()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::RenderOrder() {
    std::vector<Camera*> out;
    RenderOrder(out);
    return out;
}

// Only a strictly greater depth swaps, so cameras of equal depth stay in creation order.
void Camera::RenderOrder(std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : Registry())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // stable insertion sort by depth: a few cameras, and std::stable_sort allocates on every call
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j - 1]->depth > out[j]->depth; --j) std::swap(out[j - 1], out[j]);
}

// At least one pixel, so aspect and the screen conversions never divide by zero.
float Camera::pixelWidth() const { return std::max(1.f, rect.z * static_cast<float>(Screen::width)); }
float Camera::pixelHeight() const { return std::max(1.f, rect.w * static_cast<float>(Screen::height)); }
float Camera::aspect() const { return pixelWidth() / pixelHeight(); }

Mat4 Camera::cameraToWorldMatrix() const {
    // scale of the object does not stretch the view
    const Transform& t = transform();
    return glm::translate(Mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
}

Mat4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

Mat4 Camera::projectionMatrix() const {
    // Keeps far beyond near, as an empty depth range would divide by zero in the projection.
    float n = nearClipPlane, f = std::max(farClipPlane, nearClipPlane + 1e-3f);
    // camera space looks down +z, so the left-handed projections map it straight to GL clip space
    if (orthographic) {
        // The size is half the view's height: 5 with an aspect of 2 shows 20 by 10 units.
        float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(fieldOfView * mathf::Deg2Rad, aspect(), n, f);
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
    // In perspective the view widens with depth: at 90 degrees and depth 10 the half height is 10,
    // so vp.y 0.75 lands 5 units up.
    float halfH = orthographic ? orthographicSize : vp.z * std::tan(fieldOfView * 0.5f * mathf::Deg2Rad);
    float halfW = halfH * aspect();
    Vec3 local((vp.x * 2.f - 1.f) * halfW, (vp.y * 2.f - 1.f) * halfH, vp.z);
    return Vec3(cameraToWorldMatrix() * Vec4(local, 1.f));
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 local = Vec3(worldToCameraMatrix() * Vec4(world, 1.f));
    Vec4 clip = projectionMatrix() * Vec4(local, 1.f);
    // In perspective clip.w equals the depth, which is zero for a point in the camera's own plane.
    float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    return {(clip.x / w + 1.f) * 0.5f, (clip.y / w + 1.f) * 0.5f, local.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    float x0 = rect.x * static_cast<float>(Screen::width), y0 = rect.y * static_cast<float>(Screen::height);
    return ViewportToWorldPoint({(s.x - x0) / pixelWidth(), (s.y - y0) / pixelHeight(), s.z});
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 vp = WorldToViewportPoint(world);
    float x0 = rect.x * static_cast<float>(Screen::width), y0 = rect.y * static_cast<float>(Screen::height);
    return {x0 + vp.x * pixelWidth(), y0 + vp.y * pixelHeight(), vp.z};
}

Ray Camera::ScreenPointToRay(Vec2 s) const {
    Ray r;
    r.origin = ScreenToWorldPoint({s.x, s.y, nearClipPlane});
    if (orthographic) {
        r.direction = transform().forward();
    } else {
        // Perspective rays fan out from the camera position through the near plane point;
        // orthographic ones are parallel.
        r.direction = glm::normalize(r.origin - transform().position());
    }
    return r;
}

} // namespace engine
