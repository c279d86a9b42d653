/*
 * Gives the reward rolls their own random stream, restarted when the game's seed changes; Range
 * redraws until it has a value free of bias.
 */
#include "rewards/reward_random.h"

#include "platform/core/random.h"

namespace tavrin {

namespace {
struct Stream {
    uint64_t seededWith = 0;
    bool seeded = false;
    uint64_t s = 0;
    uint64_t Next() {  // splitmix64
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};
Stream& Get() {
    static Stream st;
    // a new game seed starts the stream again
    if (!st.seeded || st.seededWith != engine::Random::seed()) {
        st.seededWith = engine::Random::seed();
        st.s = st.seededWith ^ 0x7265776172647321ull;
        st.seeded = true;
    }
    return st;
}
} // namespace

int RewardRandom::Range(int min, int maxExclusive) {
    // An empty range gives min and uses up no draw.
    if (maxExclusive <= min) return min;
    // Widened to 64 bits first, as the distance between two ints can exceed an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // rejection keeps every value equally likely
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v;
    do v = Get().Next();
    while (v >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(v % span));
}

} // namespace tavrin
