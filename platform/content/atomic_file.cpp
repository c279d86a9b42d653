/*
 * Replaces a file by writing the whole content to a temporary file beside it and renaming that
 * over the target; sharing a directory keeps the rename within one filesystem, where POSIX makes
 * it a single step. With flushToDisk the data is synced before the rename and the directory after
 * it. A failed write, flush or rename removes the temporary file.
 */
#include "platform/content/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view content, std::string* error,
                       bool flushToDisk) {
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + " " + path.string() + ": " + std::strerror(errno);
        return false;
    };
    std::string tmp = path.string() + std::string(kTempSuffix);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create temporary file for");
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            // close and unlink may change errno, which fail turns into the message, so the error
            // of the write itself is put back.
            errno = e;
            return fail("cannot write");
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if ((flushToDisk && ::fsync(fd) != 0) || ::close(fd) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        errno = e;
        return fail("cannot flush");
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        errno = e;
        return fail("cannot replace");
    }
    if (!flushToDisk) return true;
    // make the rename itself durable
    std::string dir = path.has_parent_path() ? path.parent_path().string() : std::string(".");
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new content is already in place here, so a directory that cannot be opened or synced
    // does not count as a failure.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace engine
