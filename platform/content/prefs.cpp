/*
 * Keeps all preferences in one in-memory JSON object, loaded from the file on first access.
 * Getters and setters go through Loaded, which also notices a changed data folder. Setters only
 * change memory and mark the store dirty; Save writes it out.
 */
#include "platform/content/prefs.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/content/atomic_file.h"
#include "platform/content/paths.h"
#include "platform/core/log.h"

namespace engine {

namespace {
struct Store {
    std::string path;  // file the values came from; empty: not loaded
    nlohmann::json values = nlohmann::json::object();
    bool dirty = false;
};
Store& S() {
    static Store s;
    return s;
}

// Loads on first use, and again when the data folder has changed since.
Store& Loaded() {
    Store& s = S();
    std::string path = Prefs::FilePath();
    // On a path change the values held for the former folder are dropped, unsaved ones included.
    if (s.path == path) return s;
    // Set before reading, so a missing or unreadable file counts as loaded and is not tried again
    // on every access.
    s.path = path;
    s.values = nlohmann::json::object();
    s.dirty = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return s;  // first launch: nothing stored yet
    std::stringstream text;
    text << in.rdbuf();
    try {
        auto j = nlohmann::json::parse(text.str());
        if (j.is_object()) {
            s.values = std::move(j);
        } else {
            LogLine(LogLevel::Warning) << "preferences in " << path << " are not an object; starting empty";
        }
    } catch (const std::exception& e) {
        LogLine(LogLevel::Warning) << "preferences in " << path << " unreadable (" << e.what() << "); starting empty";
    }
    return s;
}

// The pointer aims into the store, so the getters copy the value out at once.
const nlohmann::json* Find(const std::string& key) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : &*it;
}

void Put(const std::string& key, nlohmann::json v) {
    Store& s = Loaded();
    s.values[key] = std::move(v);
    s.dirty = true;
}
} // namespace

std::string Prefs::FilePath() { return Paths::PersistentData() + "prefs.json"; }

std::string Prefs::GetString(const std::string& key, const std::string& def) {
    const auto* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : def;
}

int Prefs::GetInt(const std::string& key, int def) {
    const auto* v = Find(key);
    // Types are matched strictly: a stored 3.0 gives the default here, and a stored 3 gives it in
    // GetFloat.
    return v && v->is_number_integer() ? v->get<int>() : def;
}

float Prefs::GetFloat(const std::string& key, float def) {
    const auto* v = Find(key);
    return v && v->is_number_float() ? v->get<float>() : def;
}

void Prefs::SetString(const std::string& key, const std::string& value) { Put(key, value); }
void Prefs::SetInt(const std::string& key, int value) { Put(key, value); }
// Stored as a floating-point number even when whole, so 2 is written as 2.0 and GetFloat still
// accepts it after a reload.
void Prefs::SetFloat(const std::string& key, float value) { Put(key, static_cast<double>(value)); }

bool Prefs::HasKey(const std::string& key) { return Find(key) != nullptr; }

void Prefs::DeleteKey(const std::string& key) {
    Store& s = Loaded();
    // Deleting a missing key leaves the store unchanged, so it causes no write.
    if (s.values.erase(key) > 0) s.dirty = true;
}

void Prefs::DeleteAll() {
    Store& s = Loaded();
    if (!s.values.empty()) s.dirty = true;
    s.values = nlohmann::json::object();
}

bool Prefs::Save() {
    // Uses S rather than Loaded: saving must not trigger a load, and the values go back to the
    // file they were loaded for.
    Store& s = S();
    if (s.path.empty() || !s.dirty) return true;  // nothing loaded or nothing changed
    std::string error;
    if (!AtomicFile::Write(s.path, s.values.dump(), &error)) {
        LogLine(LogLevel::Error) << "preferences not saved: " << error;
        return false;
    }
    s.dirty = false;
    return true;
}

void Prefs::Reload() {
    Store& s = S();
    // The empty path never equals FilePath, which forces the next Loaded call to read again.
    s.path.clear();
    s.values = nlohmann::json::object();
    s.dirty = false;
}

} // namespace engine
