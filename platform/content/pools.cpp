/*
 * Keeps one Pool per name in a process-wide map, created by the first Get. The map holds
 * unique_ptrs because a Pool can be neither copied nor moved, and its scene listener captures its
 * address.
 */
#include "platform/content/pools.h"

#include <memory>

namespace engine {

namespace {
StringMap<std::unique_ptr<Pool>>& Registry() {
    static StringMap<std::unique_ptr<Pool>> r;
    return r;
}
} // namespace

Pool& Pools::Get(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    if (it != r.end()) return *it->second;
    auto [at, ok] = r.emplace(std::string(name), std::make_unique<Pool>(std::string(name)));
    return *at->second;
}

bool Pools::Has(std::string_view name) { return Registry().find(name) != Registry().end(); }

void Pools::Clear() { Registry().clear(); }

} // namespace engine
