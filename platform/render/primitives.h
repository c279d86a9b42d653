#pragma once
#include <memory>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace engine {

enum class PrimitiveType { Cube, Cylinder, Sphere, Capsule, Cone, Plane, RoundedBox };

// The shared mesh of a primitive type.
std::shared_ptr<Mesh> PrimitiveMesh(PrimitiveType type);

// A new object (child of `parent` when given) with a MeshRenderer drawing the
// primitive in `color` with its own lit, curved material. No collider.
GameObject& CreatePrimitive(PrimitiveType type, const std::string& name, Transform* parent = nullptr,
                            Color color = Color::White());

} // namespace engine
