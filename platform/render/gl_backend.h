#pragma once
// The OpenGL 3.3 core backend of the renderer (internal to platform/render).
#include <memory>

#include "platform/render/renderer.h"

namespace engine {

// A GL 3.3 core context must be current.
std::unique_ptr<RenderBackend> MakeGlBackend();

} // namespace engine
