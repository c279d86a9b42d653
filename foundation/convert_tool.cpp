/*
 * Holds the non-template part of the text codecs: reading a vector from bracketed text and writing
 * a number as text.
 */
#include "foundation/convert_tool.h"

#include <charconv>

namespace tavrin {

engine::Vec3 ConvertTool::StringToVector3(std::string_view str, char split) {
    if (str.size() < 2) throw IndexError("vector text too short: \"" + std::string(str) + "\"");
    // The two outer characters are dropped without checking which they are; pieces after the third
    // are ignored.
    std::string_view inner = str.substr(1, str.size() - 2);
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t at = inner.find(split, start);
        parts.push_back(inner.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    if (parts.size() < 3) throw IndexError("vector text has fewer than three parts: \"" + std::string(str) + "\"");
    return {ParseFloat(parts[0]), ParseFloat(parts[1]), ParseFloat(parts[2])};
}

std::string ConvertTool::FloatText(double v) {
    // The shortest form of a double needs at most 24 characters, and to_chars adds no terminator,
    // so the string is built from the end pointer.
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    return std::string(buf, p);
}

} // namespace tavrin
