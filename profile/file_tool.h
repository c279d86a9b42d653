#pragma once
// Files of the data folder. Names are relative to RootPath().
#include <optional>
#include <string>

namespace tavrin {

class FileTool {
public:
    // The persistent data folder, ending with "/".
    static std::string RootPath();
    static bool IsFileExists(const std::string& fileName);
    // The whole file as UTF-8 (a UTF-8 or UTF-16 byte-order mark is recognised and dropped);
    // nothing when it cannot be opened or read (logged, not raised).
    static std::optional<std::string> ReadFile(const std::string& fileName);
    // Replaces the file with `info` (UTF-8, no byte-order mark) so that at every moment the
    // file holds either its old or its new text: written beside it, flushed to disk, then
    // renamed over it. IOError on failure (the old file stays).
    static void createORwriteFile(const std::string& fileName, const std::string& info);
    // Keeps the current file's text as `backupName` (a hard link when possible). False when
    // there is no current file. IOError on failure.
    static bool KeepCopy(const std::string& fileName, const std::string& backupName);
    // Moves the file to `newName`; false when it is not there.
    static bool MoveFile(const std::string& fileName, const std::string& newName);
    static std::string FullPath(const std::string& fileName) { return RootPath() + fileName; }
};

} // namespace tavrin
