#pragma once
// Reading the pieces of a separated cell in place, so placing a piece or an item
// does not build lists of strings on every lay.
#include <string>
#include <string_view>

#include "foundation/errors.h"
#include "foundation/text_parse.h"
#include "platform/core/math.h"

namespace tavrin::pieces {

// Number of pieces of `s` split at `sep`; an empty text has none.
inline int Count(std::string_view s, char sep) {
    if (s.empty()) return 0;
    int n = 1;
    for (char c : s) n += c == sep;
    return n;
}

// Piece k (0-based) of `s` split at `sep`; empty when there is no such piece.
inline std::string_view At(std::string_view s, char sep, int k) {
    size_t start = 0;
    for (int i = 0; i < k; ++i) {
        size_t at = s.find(sep, start);
        if (at == std::string_view::npos) return {};
        start = at + 1;
    }
    size_t end = s.find(sep, start);
    return s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// "(x;y;z)": the outer characters dropped, three numbers (as the vector codec reads it).
inline engine::Vec3 Vector3(std::string_view s, char sep) {
    if (s.size() < 2) throw IndexError("vector text too short: \"" + std::string(s) + "\"");
    std::string_view inner = s.substr(1, s.size() - 2);
    if (Count(inner, sep) < 3) throw IndexError("vector text has fewer than three parts: \"" + std::string(s) + "\"");
    return {ParseFloat(At(inner, sep, 0)), ParseFloat(At(inner, sep, 1)), ParseFloat(At(inner, sep, 2))};
}

} // namespace tavrin::pieces
