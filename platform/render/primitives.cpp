/*
 * Maps a primitive type to its shared mesh, built with default arguments, and creates objects that
 * draw it.
 */
#include "platform/render/primitives.h"

#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace engine {

std::shared_ptr<Mesh> PrimitiveMesh(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Cube: return Mesh::Box();
    case PrimitiveType::Cylinder: return Mesh::Cylinder();
    case PrimitiveType::Sphere: return Mesh::Sphere();
    case PrimitiveType::Capsule: return Mesh::Capsule();
    case PrimitiveType::Cone: return Mesh::Cone();
    case PrimitiveType::Plane: return Mesh::Plane();
    case PrimitiveType::RoundedBox: return Mesh::RoundedBox();
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return Mesh::Box();
}

GameObject& CreatePrimitive(PrimitiveType type, const std::string& name, Transform* parent, Color color) {
    GameObject& go = GameObject::Create(name, parent);
    // Objects of one type share the mesh, so editing its vertices alters them all.
    go.AddComponent<MeshRenderer>(PrimitiveMesh(type), Material::Create(color));
    return go;
}

} // namespace engine
