#pragma once
#include <cstdint>

namespace engine {

// The one random source of the game; seed it for a repeatable run.
// xoshiro128** with our own float mapping, so sequences match across compilers.
class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t seed() { return seed_; }
    // [min, max) for ints, as the engine's own Range does
    static int Range(int min, int maxExclusive);
    // [min, max] for floats
    static float Range(float min, float max);
    // [0, 1]
    static float value();
    static uint32_t NextU32();

private:
    static inline uint64_t seed_ = 0x5EED;
    static inline uint32_t s_[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x6A09E667u};
};

} // namespace engine
