#pragma once
#include <stdexcept>
#include <string>

namespace engine {

struct ResourceNotFound : std::runtime_error {
    explicit ResourceNotFound(const std::string& what) : std::runtime_error(what) {}
};

// Resources by path below the content folder, without extension ("NewData/TaskData").
class Resources {
public:
    // The whole text; tries the path as written, then .csv, .txt and .json. Throws ResourceNotFound.
    static std::string Text(const std::string& path);
    static bool HasText(const std::string& path);
};

} // namespace engine
