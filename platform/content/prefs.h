#pragma once
#include <string>

namespace engine {

// The key-value preference store (texts, integers and floats), kept in "prefs.json" in the
// persistent data folder. Read on first use; Save writes the whole store to a temporary file
// and renames it over the old one, so a crash mid-write leaves the previous file intact.
// A getter on a missing key, or on a key holding another type, gives the default.
// The application also saves on quit and when it goes to the background.
class Prefs {
public:
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the store when it changed since the last save. False when writing failed
    // (logged; the changes stay pending and the old file stays as it was).
    static bool Save();
    // Where the store lives (in the current data folder).
    static std::string FilePath();
    // Forgets what is in memory, unsaved changes included; the next use reads the file again.
    static void Reload();
};

} // namespace engine
