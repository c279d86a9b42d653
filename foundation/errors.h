#pragma once
// The failures tables, codecs and the profile raise. Nothing in the foundation
// catches them: they end the handler that asked (the engine logs it).
#include <stdexcept>
#include <string>

namespace tavrin {

// A text that should hold a number (or a list of them) does not.
struct FormatError : std::runtime_error {
    explicit FormatError(const std::string& what) : std::runtime_error(what) {}
};

// A row shorter than its header, a fixed list read outside its range, too few vector parts.
struct IndexError : std::out_of_range {
    explicit IndexError(const std::string& what) : std::out_of_range(what) {}
};

// A table with a repeated row id or column name.
struct DuplicateKeyError : std::runtime_error {
    explicit DuplicateKeyError(const std::string& what) : std::runtime_error(what) {}
};

// A profile key that neither the save nor the template holds.
struct KeyNotFoundError : std::runtime_error {
    explicit KeyNotFoundError(const std::string& what) : std::runtime_error(what) {}
};

struct ArgumentError : std::invalid_argument {
    explicit ArgumentError(const std::string& what) : std::invalid_argument(what) {}
};

struct OverflowError : std::overflow_error {
    explicit OverflowError(const std::string& what) : std::overflow_error(what) {}
};

// File reads and writes that the caller must hear about.
struct IOError : std::runtime_error {
    explicit IOError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace tavrin
