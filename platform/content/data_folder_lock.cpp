/*
 * Guards a data folder with an flock on a file inside it, held through one descriptor kept in
 * g_fd. Acquire tries the lock without waiting and stores the descriptor and folder only on
 * success; Release closes the descriptor, which drops the lock and leaves the file in place.
 */
#include "platform/content/data_folder_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace {
int g_fd = -1;
std::string g_folder;
} // namespace

DataFolderLock::Result DataFolderLock::Acquire(const std::string& folder, std::string* why) {
    // Returning early avoids dropping and retaking the lock, a gap in which another process could
    // get it. A different folder gives up the old lock first, even if the new one then fails.
    if (g_fd >= 0 && g_folder == folder) return Result::Held;
    Release();
    const std::string path = folder + kFileName;
    // A read-only folder may still hold a lock file; flock works on a read-only descriptor.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (why) *why = "cannot open " + path + ": " + std::strerror(errno);
        return Result::Unlockable;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) {
            if (why) *why = "another game is using the data folder " + folder;
            return Result::Busy;
        }
        if (why) *why = "cannot lock " + path + ": " + std::strerror(e);
        return Result::Unlockable;
    }
    g_fd = fd;
    g_folder = folder;
    return Result::Held;
}

void DataFolderLock::Release() {
    if (g_fd < 0) return;
    ::close(g_fd);
    g_fd = -1;
    g_folder.clear();
}

bool DataFolderLock::held() { return g_fd >= 0; }

} // namespace engine
