#pragma once
#include <string_view>

#include "platform/content/pool.h"

namespace engine {

// The registry of named pools: Pools::Get("RoadPool").Spawn("Road_1", parent).
class Pools {
public:
    // The pool of that name, created on first use; the reference stays valid until Clear.
    static Pool& Get(std::string_view name);
    static bool Has(std::string_view name);
    // Drops every pool (their instances stay in the scene as plain objects).
    static void Clear();
};

} // namespace engine
