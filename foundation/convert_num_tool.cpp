/*
 * Converts digit text between bases by going through a long: x2h reads the text into a number and
 * h2x writes that number in the target base. X2X chains the two, so "ff" from 16 to 2 becomes 255
 * and then "11111111". Bad bases, foreign digits and overflow throw.
 */
#include "foundation/convert_num_tool.h"

#include <algorithm>
#include <cctype>

#include "foundation/errors.h"
#include "foundation/text_parse.h"

namespace tavrin {

// A character's position is its digit value, so the order matters.
const std::string ConvertNumTool::rDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

namespace {
void CheckBase(int base, const char* which) {
    if (base < 2 || base > 36)
        throw ArgumentError(std::string("The ") + which + " radix \"" + std::to_string(base) + "\" is not in the range 2..36.");
}
} // namespace

std::string ConvertNumTool::X2X(const std::string& value, int fromBase, int toBase) {
    // Empty text returns before the bases are checked; text of blanks only goes on and converts as
    // 0.
    if (value.empty()) return "";
    CheckBase(fromBase, "fromBase");
    CheckBase(toBase, "toBase");
    return h2x(x2h(value, fromBase), toBase);
}

long ConvertNumTool::x2h(const std::string& value, int fromBase) {
    CheckBase(fromBase, "fromBase");
    std::string v(TrimView(value));
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Only the first fromBase digits are legal; a minus sign is not among them and throws.
    std::vector<char> digits(rDigits.begin(), rDigits.begin() + fromBase);
    long result = 0;
    for (char c : v) {
        if (std::find(digits.begin(), digits.end(), c) == digits.end())
            throw ArgumentError("The argument \"" + std::string(1, c) + "\" is not in " + std::to_string(fromBase) + " system.");
        long next = 0;
        if (__builtin_mul_overflow(result, static_cast<long>(fromBase), &next) ||
            __builtin_add_overflow(next, static_cast<long>(getcharindex(digits, c)), &next))
            throw OverflowError("运算溢出.");
        result = next;
    }
    return result;
}

std::string ConvertNumTool::h2x(long value, int toBase) {
    CheckBase(toBase, "toBase");
    // Takes the magnitude in unsigned arithmetic, because negating the smallest long would
    // overflow.
    unsigned long u = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    std::string out;
    // Runs at least once so that 0 gives "0"; digits come out lowest first, hence the reverse.
    do {
        out += rDigits[u % static_cast<unsigned long>(toBase)];
        u /= static_cast<unsigned long>(toBase);
    } while (u);
    std::reverse(out.begin(), out.end());
    return out;
}

int ConvertNumTool::getcharindex(const std::vector<char>& arr, char value) {
    auto it = std::find(arr.begin(), arr.end(), value);
    // Absent characters also give 0, so x2h tests membership first.
    return it == arr.end() ? 0 : static_cast<int>(it - arr.begin());
}

} // namespace tavrin
