/*
 * Converts text to numbers and back, independent of the locale. Surrounding whitespace and a
 * leading plus are accepted, but the remaining text must be used up to its last character, so
 * "12a" fails. TryParseInt reports failure by its result, while the Parse functions throw
 * FormatError quoting the text.
 */
#include "foundation/text_parse.h"

#include <charconv>
#include <cmath>

#include "foundation/errors.h"

namespace tavrin {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

template <class T> bool ParseIntegral(std::string_view text, T& out) {
    text = TrimView(text);
    // from_chars does not accept a plus, so it is removed here. A second sign is refused, or "+-5"
    // would read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return false;
    }
    if (text.empty()) return false;
    // May write out even when the result is false, as for "12a", so use it only on success.
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

std::string Quote(std::string_view t) { return "\"" + std::string(t) + "\""; }
} // namespace

std::string_view TrimView(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool TryParseInt(std::string_view text, int& out) { return ParseIntegral(text, out); }

int ParseInt(std::string_view text) {
    int v = 0;
    if (!ParseIntegral(text, v)) throw FormatError("not a 32-bit integer: " + Quote(text));
    return v;
}

int64_t ParseInt64(std::string_view text) {
    int64_t v = 0;
    if (!ParseIntegral(text, v)) throw FormatError("not a 64-bit integer: " + Quote(text));
    return v;
}

float ParseFloat(std::string_view text) {
    std::string_view t = TrimView(text);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    float v = 0;
    if (t.empty() || t.front() == '+') throw FormatError("not a number: " + Quote(text));
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which the finite check turns away.
    if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v))
        throw FormatError("not a number: " + Quote(text));
    return v;
}

std::string IntText(int64_t v) {
    // The longest 64-bit value takes 20 characters.
    char buf[24];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    return std::string(buf, p);
}

} // namespace tavrin
