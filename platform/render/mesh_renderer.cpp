#include "platform/render/mesh_renderer.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/renderer.h"

namespace engine {

namespace {
std::vector<MeshRenderer*>& Registry() {
    static std::vector<MeshRenderer*> v;
    return v;
}
} // namespace

MeshRenderer::MeshRenderer() { Register(); }

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
    : mesh(std::move(m)), material(std::move(mat)) {
    Register();
}

void MeshRenderer::Register() {
    Registry().push_back(this);
    Renderer::EnsureInstalled();
}

MeshRenderer::~MeshRenderer() {
    auto& r = Registry();
    auto it = std::find(r.begin(), r.end(), this);
    if (it != r.end()) {
        *it = r.back();
        r.pop_back();
    }
}

const std::vector<MeshRenderer*>& MeshRenderer::all() { return Registry(); }

bool MeshRenderer::isVisible() const {
    return enabled && mesh && material && !destroyed() && gameObject().activeInHierarchy();
}

} // namespace engine
