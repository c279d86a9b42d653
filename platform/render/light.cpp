/*
 * The constructor puts a light's pointer in one shared list, and the destructor takes it out.
 */
#include "platform/render/light.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/renderer.h"

namespace engine {

namespace {
std::vector<Light*>& Registry() {
    static std::vector<Light*> v;
    return v;
}
} // namespace

Light::Light() {
    Registry().push_back(this);
    Renderer::EnsureInstalled();
}
// Erasing keeps the remaining lights in creation order.
Light::~Light() { std::erase(Registry(), this); }

const std::vector<Light*>& Light::all() { return Registry(); }

// The destroyed test short-circuits, so gameObject() is not called on a destroyed light.
bool Light::isActiveAndEnabled() const { return enabled && !destroyed() && gameObject().activeInHierarchy(); }

Vec3 Light::direction() const { return glm::normalize(transform().forward()); }

} // namespace engine
