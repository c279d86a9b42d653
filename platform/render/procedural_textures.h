#pragma once
// Small pictures made in code for effects and surfaces: each is made once and
// shared, so every renderer using one batches with the others.
#include <memory>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace engine {

namespace ProceduralTextures {
// White disc fading to clear at its edge (puffs, blob shadows, glows).
std::shared_ptr<Texture> SoftDot();
// White ring with soft edges on clear (pulses, halos).
std::shared_ptr<Texture> SoftRing();
// White four-pointed star with a glowing core (sparkles).
std::shared_ptr<Texture> Sparkle();
} // namespace ProceduralTextures

// Smooth value noise in 0..1 that repeats every `period` units of x and y.
float TiledNoise(float x, float y, int period, uint32_t seed);

} // namespace engine
