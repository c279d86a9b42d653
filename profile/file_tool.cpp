/*
 * Reads, replaces, backs up and moves files in the persistent data folder. Reading turns marked
 * UTF-16 into UTF-8, and writing goes through AtomicFile, which puts a new file in place by
 * renaming. KeepCopy relies on that: its backup can be a second link to the current file, because
 * a later save replaces the name and leaves the linked content alone.
 */
#include "profile/file_tool.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/errors.h"
#include "platform/content/atomic_file.h"
#include "platform/content/paths.h"
#include "platform/core/log.h"
#include "profile/save_settings.h"

namespace tavrin {

namespace {

// Call it right after the failing call, before another one can change errno.
std::string Errno() { return std::strerror(errno); }

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf16ToUtf8(const std::string& bytes, size_t start, bool bigEndian) {
    std::string out;
    auto unit = [&](size_t i) -> uint32_t {
        auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    // Steps over whole 16-bit units; an odd last byte is dropped.
    for (size_t i = start; i + 1 < bytes.size(); i += 2) {
        uint32_t u = unit(i);
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            uint32_t lo = unit(i + 2);
            if (lo >= 0xDC00 && lo < 0xE000) {
                // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
                // extra step after it skips the low half.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A surrogate without its partner has no valid UTF-8 form, so it becomes the replacement
        // character.
        AppendUtf8(out, (u >= 0xD800 && u < 0xE000) ? 0xFFFD : u);
    }
    return out;
}

// Flushes the folder's own entries, so that a rename survives a power loss. This is best effort: a
// failure is not reported.
void SyncFolder(const std::string& folder) {
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ::fsync(dfd);
    ::close(dfd);
}

} // namespace

static_assert(save_settings::kTempSuffix == engine::AtomicFile::kTempSuffix, "one name for a save being written");

std::string FileTool::RootPath() { return engine::Paths::PersistentData(); }

bool FileTool::IsFileExists(const std::string& fileName) {
    struct stat st{};
    // A folder of that name does not count as a file.
    return ::stat(FullPath(fileName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> FileTool::ReadFile(const std::string& fileName) {
    const std::string path = FullPath(fileName);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        engine::LogLine(engine::LogLevel::Warning) << "cannot open " << path << ": " << Errno();
        return std::nullopt;
    }
    std::string bytes;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the read before any data arrived; try again.
            if (errno == EINTR) continue;
            engine::LogLine(engine::LogLevel::Warning) << "cannot read " << path << ": " << Errno();
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') return Utf16ToUtf8(bytes, 2, false);
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') return Utf16ToUtf8(bytes, 2, true);
    // Without a mark the bytes are returned unchanged, with no check that they are UTF-8.
    return bytes;
}

void FileTool::createORwriteFile(const std::string& fileName, const std::string& info) {
    std::string error;
    if (!engine::AtomicFile::Write(FullPath(fileName), info, &error, save_settings::kSyncToDisk)) throw IOError(error);
}

bool FileTool::KeepCopy(const std::string& fileName, const std::string& backupName) {
    const std::string root = RootPath();
    const std::string path = root + fileName;
    const std::string backup = root + backupName;
    // A staging name left by an interrupted run is removed first, as link refuses an existing
    // target.
    const std::string staging = backup + std::string(save_settings::kTempSuffix);
    ::unlink(staging.c_str());
    if (::link(path.c_str(), staging.c_str()) != 0) {
        if (errno == ENOENT) return false;
        // No hard links here (some file systems): copy the text instead.
        auto text = ReadFile(fileName);
        if (!text) return false;
        createORwriteFile(backupName, *text);
        return true;
    }
    // Linking to a staging name and renaming it keeps the previous backup in place until the new
    // one takes over.
    if (::rename(staging.c_str(), backup.c_str()) != 0) {
        // Saved before unlink, which may overwrite errno.
        std::string why = Errno();
        ::unlink(staging.c_str());
        throw IOError("cannot keep " + backup + ": " + why);
    }
    // After a failed save the backup already is this file: rename then does nothing and
    // leaves the staging name behind.
    ::unlink(staging.c_str());
    return true;
}

bool FileTool::MoveFile(const std::string& fileName, const std::string& newName) {
    const std::string root = RootPath();
    // An existing file called newName is replaced.
    if (::rename((root + fileName).c_str(), (root + newName).c_str()) != 0) return false;
    SyncFolder(root);
    return true;
}

} // namespace tavrin
