#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Where the game reads its content and keeps the player's files.
class Paths {
public:
    // The content folder: $TAVRIN_CONTENT, else content/ beside the executable,
    // else the source tree's content/. Throws ContentNotFound naming every place tried.
    static const std::filesystem::path& Content();
    // The persistent data folder, ending in a separator and created on demand:
    // --data-dir, else $TAVRIN_DATA, else $XDG_DATA_HOME/tavrin/, else ~/.local/share/tavrin/.
    static std::string PersistentData();
    static void SetPersistentDataOverride(const std::string& dir);
    static void SetContentOverride(const std::filesystem::path& dir);
    static std::filesystem::path ExecutableDir();
    // Cleared so the next call resolves again (tests move folders around).
    static void Reset();
};

struct ContentNotFound : std::runtime_error {
    explicit ContentNotFound(const std::string& what) : std::runtime_error(what) {}
};

} // namespace engine
