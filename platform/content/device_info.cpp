/*
 * Produces a 40-digit hex identifier meant to stay the same between runs. IdentifierFrom hashes
 * the first usable machine id, else returns the one stored in the data folder, else makes a random
 * one and stores it there. DeviceUniqueIdentifier does this once and keeps the answer in Cached,
 * so the files are read again only after Reset.
 */
#include "platform/content/device_info.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <random>

#include "platform/content/atomic_file.h"
#include "platform/content/paths.h"
#include "platform/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
std::optional<std::string>& Cached() {
    static std::optional<std::string> id;
    return id;
}

// Identifiers are built from this result, so changing a constant or the steps gives the same
// machine a different one.
uint64_t Fnv1a(std::string_view text, uint64_t seed) {
    uint64_t h = 1469598103934665603ull ^ seed;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // final avalanche so nearby inputs spread over all digits
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

std::string Hex40(std::string_view source) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint64_t round = 0; out.size() < 40; ++round) {
        // Each round yields 16 digits, highest four bits first, so 40 digits take 16 + 16 + 8 over
        // three rounds; the round number alters the seed so that the rounds differ.
        uint64_t h = Fnv1a(source, round * 0x9E3779B97F4A7C15ull);
        for (int i = 0; i < 16 && out.size() < 40; ++i) out += digits[(h >> (60 - 4 * i)) & 15];
    }
    return out;
}

bool IsHex40(const std::string& s) {
    if (s.size() != 40) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

std::string ReadFirstLine(const fs::path& p) {
    std::ifstream in(p);
    std::string line;
    if (in) std::getline(in, line);
    return Trimmed(line);
}
} // namespace

std::string DeviceInfo::IdentifierFrom(const std::vector<fs::path>& machineIdFiles, const fs::path& dataDir) {
    for (auto& f : machineIdFiles) {
        // A file that is missing or unreadable gives an empty line and is passed over like an
        // unusable id.
        std::string id = ReadFirstLine(f);
        // an all-zero or "uninitialized" id is no identity at all
        if (id.empty() || id == "uninitialized" || id.find_first_not_of('0') == std::string::npos) continue;
        return Hex40("tavrin-device:" + id);
    }
    fs::path kept = dataDir / "device_id";
    std::string stored = ReadFirstLine(kept);
    // Anything but exactly 40 lowercase hex digits, such as a line cut to 39, is discarded and
    // replaced by a new identifier.
    if (IsHex40(stored)) return stored;
    std::random_device rd;
    std::string seed;
    for (int i = 0; i < 8; ++i) seed += std::to_string(rd()) + ":";
    std::string id = Hex40("tavrin-random:" + seed);
    std::string error;
    // If the write fails the identifier still serves this run, but the next one finds nothing
    // stored and makes another.
    if (!AtomicFile::Write(kept, id + "\n", &error))
        LogLine(LogLevel::Warning) << "device identifier not kept: " << error;
    return id;
}

const std::string& DeviceInfo::DeviceUniqueIdentifier() {
    auto& c = Cached();
    if (!c) c = IdentifierFrom({"/etc/machine-id", "/var/lib/dbus/machine-id"}, Paths::PersistentData());
    return *c;
}

std::string DeviceInfo::deviceModel() { return "Desktop Linux"; }

// DeviceUniqueIdentifier returns a reference into this cache, so a reference obtained earlier must
// not be used after the reset.
void DeviceInfo::Reset() { Cached().reset(); }

} // namespace engine
