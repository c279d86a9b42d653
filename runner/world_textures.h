#pragma once
// Tiling ground pictures of the run world, made once in code. They are nearly
// white, so a material's colour tints them; materials lay them over world x/z
// (Material::worldTiling) so neighbouring pieces match.
#include <memory>

#include "platform/render/texture.h"

namespace tavrin::WorldTextures {

std::shared_ptr<engine::Texture> SandRipples();  // desert ground: wind ripples and grain
std::shared_ptr<engine::Texture> ForestFloor();  // rainforest ground: grass tufts and fallen leaves
std::shared_ptr<engine::Texture> RoadWear();     // packed road: worn patches, cracks and specks
std::shared_ptr<engine::Texture> Planks();       // wood grain in bands (crates, fences, carts)

} // namespace tavrin::WorldTextures
