#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace engine {

// Draws a mesh at its object's transform with a material.
class MeshRenderer : public Component {
public:
    MeshRenderer();
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat);
    ~MeshRenderer() override;

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    // reads and assigns like a bool; an assignment moves the renderer in or out of enabledList()
    class EnabledFlag {
    public:
        explicit EnabledFlag(MeshRenderer* owner) : owner_(owner) {}
        EnabledFlag(const EnabledFlag&) = delete;
        EnabledFlag& operator=(const EnabledFlag& o) { return *this = static_cast<bool>(o); }
        EnabledFlag& operator=(bool on);
        operator bool() const { return on_; }

    private:
        MeshRenderer* owner_;
        bool on_ = true;
    };
    EnabledFlag enabled{this};

    // drawn this frame: enabled, active, with a mesh and a material
    bool isVisible() const;
    static const std::vector<MeshRenderer*>& all();
    // The renderers that are enabled on active objects (the ones culling looks at),
    // kept up to date as they are switched, so a frame never scans the rest.
    static const std::vector<MeshRenderer*>& enabledList();

protected:
    void OnHierarchyActiveChanged(bool active) override;
    void OnComponentRemoved() override;

private:
    void Register();
    void Relist();
    void Unlist();
    int listed_ = -1;  // index in enabledList(), -1 when not there
};

} // namespace engine
