#pragma once
// The reward rolls' own stream, seeded from the game's seed: drawing today's mission
// or a box's contents does not shift the road a seed and a script give.
#include <cstdint>

namespace tavrin {

class RewardRandom {
public:
    // [min, maxExclusive), as engine::Random::Range
    static int Range(int min, int maxExclusive);
};

} // namespace tavrin
