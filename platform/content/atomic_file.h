#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes files so that readers see either the old or the new content, never a torn one.
class AtomicFile {
public:
    // Writes `path` + ".tmp", flushes it to disk, then renames it over `path`.
    // On failure returns false with a reason in `error`, and `path` is untouched.
    static bool Write(const std::filesystem::path& path, std::string_view content, std::string* error = nullptr);
};

} // namespace engine
