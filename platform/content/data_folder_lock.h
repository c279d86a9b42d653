#pragma once
// One process owns a data folder at a time: two games writing one save would each
// overwrite the other's progress.
#include <string>

namespace engine {

class DataFolderLock {
public:
    enum class Result { Held, Busy, Unlockable };
    // Name of the lock file in the data folder.
    static constexpr const char* kFileName = "tavrin.lock";

    // Takes an exclusive lock on `folder` (ending with "/") for the rest of the process.
    // Busy: another process holds it. Unlockable: the lock file cannot be opened (for
    // example a read-only folder that has none yet); `why` says why. Taking it again
    // in the same process is Held.
    static Result Acquire(const std::string& folder, std::string* why = nullptr);
    // Lets it go (tests; the process end releases it anyway).
    static void Release();
    static bool held();
};

} // namespace engine
