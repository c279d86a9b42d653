/*
 * Resolves the content folder and the data folder by trying sources in a fixed order. The content
 * folder is found once and then cached; the data folder is worked out anew on each call, so a new
 * override takes effect at once. The overrides and the cache are process-wide statics that the
 * static methods share.
 */
#include "platform/content/paths.h"

#include <cstdlib>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {
std::optional<fs::path>& ContentCache() { static std::optional<fs::path> p; return p; }
std::string& DataOverride() { static std::string s; return s; }
std::optional<fs::path>& ContentOverride() { static std::optional<fs::path> p; return p; }

// A candidate counts as content only if it holds a NewData folder. The error_code overload turns a
// failed check into false instead of an exception.
bool HasTables(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p / "NewData", ec);
}
} // namespace

fs::path Paths::ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

const fs::path& Paths::Content() {
    auto& cache = ContentCache();
    if (cache) return *cache;
    std::vector<fs::path> tried;
    auto tryDir = [&](const fs::path& p) {
        tried.push_back(p);
        if (HasTables(p)) { cache = p; return true; }
        return false;
    };
    // An override without NewData is not final: the search goes on with the next place.
    if (ContentOverride() && tryDir(*ContentOverride())) return *cache;
    if (const char* env = std::getenv("TAVRIN_CONTENT"); env && *env && tryDir(env)) return *cache;
    if (tryDir(ExecutableDir() / "content")) return *cache;
#ifdef TAVRIN_SOURCE_CONTENT
    if (tryDir(TAVRIN_SOURCE_CONTENT)) return *cache;
#endif
    std::string msg = "content folder not found; looked in:";
    for (auto& t : tried) msg += " " + t.string();
    throw ContentNotFound(msg);
}

std::string Paths::PersistentData() {
    fs::path dir;
    if (!DataOverride().empty()) {
        dir = DataOverride();
    } else if (const char* env = std::getenv("TAVRIN_DATA"); env && *env) {
        // Taken as it stands, whereas the XDG_DATA_HOME and HOME branches append a subfolder.
        dir = env;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = fs::path(xdg) / "tavrin";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / ".local" / "share" / "tavrin";
    } else {
        dir = fs::temp_directory_path() / "tavrin";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string s = dir.string();
    // Callers append file names directly, as Prefs::FilePath does: "/data" becomes "/data/", then
    // "/data/prefs.json".
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

void Paths::SetPersistentDataOverride(const std::string& dir) { DataOverride() = dir; }
void Paths::SetContentOverride(const fs::path& dir) {
    // The cache must go too, or Content would keep returning the folder found earlier.
    ContentOverride() = dir;
    ContentCache().reset();
}
void Paths::Reset() {
    ContentCache().reset();
    ContentOverride().reset();
    DataOverride().clear();
}

} // namespace engine
