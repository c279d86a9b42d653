#pragma once
// Number parsing as the tables and the profile need it: decimal, an optional
// sign, white space around the number allowed, nothing else.
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrin {

int ParseInt(std::string_view text);         // 32-bit; FormatError otherwise
int64_t ParseInt64(std::string_view text);
float ParseFloat(std::string_view text);     // point as decimal separator
bool TryParseInt(std::string_view text, int& out);

std::string_view TrimView(std::string_view text);
std::string IntText(int64_t v);

} // namespace tavrin
