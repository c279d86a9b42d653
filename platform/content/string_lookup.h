#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// Hash that lets maps keyed by std::string be searched with a string_view or a literal
// without building a std::string (no allocation on lookups).
struct StringLookupHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <class V> using StringMap = std::unordered_map<std::string, V, StringLookupHash, std::equal_to<>>;

} // namespace engine
