#pragma once
// Radix conversion between bases 2 and 36.
#include <string>
#include <vector>

namespace tavrin {

class ConvertNumTool {
public:
    static const std::string rDigits;  // "0".."9" then "A".."Z"

    static std::string X2X(const std::string& value, int fromBase, int toBase);
    static long x2h(const std::string& value, int fromBase);
    static std::string h2x(long value, int toBase);
    static int getcharindex(const std::vector<char>& arr, char value);
};

} // namespace tavrin
