/*
 * Keeps two lists of mesh renderers: all that exist, and those enabled on an active object. A
 * change of the enabled flag or of the hierarchy ends in Relist, which adds or removes the
 * renderer, while removal of the component and destruction take it out directly. listed_ holds its
 * slot in the enabled list, or a negative number when it has none, so both moves take constant
 * time.
 */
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
std::vector<MeshRenderer*>& Enabled() {
    static std::vector<MeshRenderer*> v;
    return v;
}
} // namespace

MeshRenderer::EnabledFlag& MeshRenderer::EnabledFlag::operator=(bool on) {
    if (on_ != on) {
        on_ = on;
        owner_->Relist();
    }
    return *this;
}

void MeshRenderer::Relist() {
    // attached() is tested before gameObject() is asked for.
    const bool want = enabled && attached() && !destroyed() && gameObject().activeInHierarchy();
    if (!want) {
        Unlist();
        return;
    }
    if (listed_ >= 0) return;
    auto& list = Enabled();
    listed_ = static_cast<int>(list.size());
    list.push_back(this);
}

void MeshRenderer::Unlist() {
    if (listed_ < 0) return;
    auto& list = Enabled();
    // The last entry fills the gap, so order is not kept: removing A from A, B, C leaves C, B. If
    // this is the last entry it replaces itself, which is why listed_ is cleared only at the end.
    MeshRenderer* last = list.back();
    list[static_cast<size_t>(listed_)] = last;
    last->listed_ = listed_;
    list.pop_back();
    listed_ = -1;
}

void MeshRenderer::OnHierarchyActiveChanged(bool) { Relist(); }

void MeshRenderer::OnComponentRemoved() { Unlist(); }

const std::vector<MeshRenderer*>& MeshRenderer::enabledList() { return Enabled(); }

MeshRenderer::MeshRenderer() { Register(); }

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
    : mesh(std::move(m)), material(std::move(mat)) {
    Register();
}

void MeshRenderer::Register() {
    auto& all = Registry();
    all.push_back(this);
    // the enabled ones are some of these: with as much room, showing one never allocates
    if (auto& on = Enabled(); on.capacity() < all.size()) on.reserve(all.capacity());
    Renderer::EnsureInstalled();
}

MeshRenderer::~MeshRenderer() {
    // Must leave both lists, or they would keep a dangling pointer.
    Unlist();
    auto& r = Registry();
    auto it = std::find(r.begin(), r.end(), this);
    if (it != r.end()) {
        *it = r.back();
        r.pop_back();
    }
}

const std::vector<MeshRenderer*>& MeshRenderer::all() { return Registry(); }

// Stricter than membership of the enabled list, which ignores a missing mesh or material.
bool MeshRenderer::isVisible() const {
    return enabled && mesh && material && !destroyed() && gameObject().activeInHierarchy();
}

} // namespace engine
