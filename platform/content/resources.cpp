/*
 * Maps a resource path to a file below the content folder and reads it whole. Text and HasText
 * share Locate, so they agree on which file a path means.
 */
#include "platform/content/resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/content/paths.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
bool SafeRelative(const std::string& path) {
    fs::path p(path);
    if (p.is_absolute()) return false;
    // Compares whole components: "a/../b" is refused, "a..b" is not.
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

fs::path Locate(const std::string& path) {
    if (!SafeRelative(path)) return {};
    const fs::path& root = Paths::Content();
    // Extensions are appended, never replaced, and the first regular file wins: "NewData/TaskData"
    // is tried bare, then as "NewData/TaskData.csv".
    for (const char* ext : {"", ".csv", ".txt", ".json"}) {
        fs::path p = root / (path + ext);
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return {};
}
} // namespace

std::string Resources::Text(const std::string& path) {
    fs::path p = Locate(path);
    if (p.empty()) throw ResourceNotFound("text resource not found: " + path);
    std::ifstream in(p, std::ios::binary);
    if (!in) throw ResourceNotFound("text resource unreadable: " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Resources::HasText(const std::string& path) { return !Locate(path).empty(); }

} // namespace engine
