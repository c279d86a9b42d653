#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes files so that readers see either the old or the new content, never a torn one.
class AtomicFile {
public:
    // Name of the file being written beside `path`.
    static constexpr std::string_view kTempSuffix = ".tmp";
    // Writes `path` + ".tmp", flushes it to disk (unless `flushToDisk` is false: then only a
    // crash of the process is covered, not a power cut), then renames it over `path`.
    // On failure returns false with a reason in `error`, and `path` is untouched.
    static bool Write(const std::filesystem::path& path, std::string_view content, std::string* error = nullptr,
                      bool flushToDisk = true);
};

} // namespace engine
