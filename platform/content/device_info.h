#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Facts about the machine the game runs on.
class DeviceInfo {
public:
    // A stable identifier of this machine: 40 lowercase hex digits derived from the system's
    // machine id (hashed, so the raw id never leaves the machine), or, where there is none,
    // a random one kept in the data folder.
    static const std::string& DeviceUniqueIdentifier();
    // The same rule from explicit sources (the first readable, non-empty machine-id file wins).
    static std::string IdentifierFrom(const std::vector<std::filesystem::path>& machineIdFiles,
                                      const std::filesystem::path& dataDir);
    static std::string deviceModel();
    // Forgets the cached identifier (tests).
    static void Reset();
};

} // namespace engine
