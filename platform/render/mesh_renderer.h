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
    bool enabled = true;

    // drawn this frame: enabled, active, with a mesh and a material
    bool isVisible() const;
    static const std::vector<MeshRenderer*>& all();

private:
    void Register();
};

} // namespace engine
