#pragma once
// Text codecs for the lists and vectors that tables and the profile store as text.
// "No list" (std::nullopt) and "an empty list" are different results on purpose.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/errors.h"
#include "foundation/text_parse.h"
#include "platform/core/math.h"

namespace tavrin {

class ConvertTool {
public:
    // Converts one piece of text to T (int, int64, float, double or string).
    template <class T> static T ConvertType(std::string_view text) {
        if constexpr (std::is_same_v<T, std::string>) return std::string(text);
        else if constexpr (std::is_same_v<T, int>) return ParseInt(text);
        else if constexpr (std::is_same_v<T, int64_t>) return ParseInt64(text);
        else if constexpr (std::is_floating_point_v<T>) return static_cast<T>(ParseFloat(text));
        else static_assert(sizeof(T) == 0, "no text conversion for this type");
    }

    // No list for an empty text; otherwise every piece converted, empty pieces included
    // (so "1;;2" fails for int).
    template <class T>
    static std::optional<std::vector<T>> StringToAnyTypeList(std::string_view str, char split) {
        if (str.empty()) return std::nullopt;
        std::vector<T> out;
        size_t start = 0;
        for (;;) {
            size_t at = str.find(split, start);
            out.push_back(ConvertType<T>(str.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
            if (at == std::string_view::npos) break;
            start = at + 1;
        }
        return out;
    }
    template <class T>
    static std::optional<std::vector<T>> StringToAnyTypeList(const std::string& str, char split) {
        return StringToAnyTypeList<T>(std::string_view(str), split);
    }
    template <class T>
    static std::optional<std::vector<T>> StringToAnyTypeList(const char* str, char split) {
        if (!str) return std::nullopt;
        return StringToAnyTypeList<T>(std::string_view(str), split);
    }
    // The same for ints into `out` (its room reused: no allocation once it has held as many);
    // false, `out` emptied, for an empty text.
    static bool StringToIntListInto(std::string_view str, char split, std::vector<int>& out) {
        out.clear();
        if (str.empty()) return false;
        for (size_t start = 0;;) {
            size_t at = str.find(split, start);
            out.push_back(ParseInt(str.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
            if (at == std::string_view::npos) return true;
            start = at + 1;
        }
    }
    // The first N numbers of an int list text, kept on the stack; `count` is how many the text
    // holds (all of them read, so "1;x;2" fails as above).
    template <size_t N> struct FirstInts {
        int kept[N] = {};
        size_t count = 0;
        bool empty() const { return count == 0; }
        size_t size() const { return count; }
        int operator[](size_t i) const { return i < N ? kept[i] : 0; }
    };
    template <size_t N> static FirstInts<N> StringToFirstInts(std::string_view str, char split) {
        FirstInts<N> out;
        if (str.empty()) return out;
        for (size_t start = 0;;) {
            size_t at = str.find(split, start);
            const int v = ParseInt(str.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
            if (out.count < N) out.kept[out.count] = v;
            ++out.count;
            if (at == std::string_view::npos) return out;
            start = at + 1;
        }
    }

    // The same, as an array (a vector here too).
    template <class T>
    static std::optional<std::vector<T>> StringToAnyTypeArray(std::string_view str, char split) {
        return StringToAnyTypeList<T>(str, split);
    }

    // Elements joined by `split`, no trailing separator; the empty text for an empty list.
    template <class T>
    static std::string AnyTypeListToString(const std::vector<T>& tList, std::string_view split) {
        std::string out;
        for (size_t i = 0; i < tList.size(); ++i) {
            if (i) out += split;
            out += ToText(tList[i]);
        }
        return out;
    }
    // No text for an absent list.
    template <class T>
    static std::optional<std::string> AnyTypeListToString(const std::optional<std::vector<T>>& tList, std::string_view split) {
        if (!tList) return std::nullopt;
        return AnyTypeListToString(*tList, split);
    }
    template <class T>
    static std::string AnyTypeArrayToString(const std::vector<T>& tArray, std::string_view split) {
        return AnyTypeListToString(tArray, split);
    }

    // "(1.5,0,-2)" with ',' -> (1.5, 0, -2): the outer characters are dropped, the
    // first three pieces read as floats.
    static engine::Vec3 StringToVector3(std::string_view str, char split);

    template <class T> static std::string ToText(const T& v) {
        if constexpr (std::is_same_v<T, std::string>) return v;
        else if constexpr (std::is_integral_v<T>) return IntText(static_cast<int64_t>(v));
        else if constexpr (std::is_floating_point_v<T>) return FloatText(static_cast<double>(v));
        else static_assert(sizeof(T) == 0, "no text form for this type");
    }
    // Shortest text that reads back as the same value ("2.5", "3").
    static std::string FloatText(double v);
};

} // namespace tavrin
