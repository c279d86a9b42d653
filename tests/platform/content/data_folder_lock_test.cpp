/*
 * Checks that a data folder can be held by one game at a time, and that the reason is reported
 * when it cannot be had. A second open of the lock file plays the other game, and the lock passes
 * from one to the other within the same test.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/content/data_folder_lock.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DataFolderLock;
using Result = DataFolderLock::Result;

// A flock belongs to the open file and not to the process, so a separate open here conflicts with
// the holder just as another process would. Closing the descriptor gives the lock up.
struct Other {
    int fd;
    explicit Other(const std::string& path) : fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {}
    ~Other() { if (fd >= 0) ::close(fd); }
    bool TryLock() const { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }
};

TEST(DataFolderLockTest, OneHolderPerFolder) {
    tavrin::testing::TempDir dir;
    const std::string folder = dir.path().string() + "/";
    const std::string file = folder + DataFolderLock::kFileName;
    std::string why;
    ASSERT_EQ(DataFolderLock::Acquire(folder, &why), Result::Held) << why;
    EXPECT_TRUE(DataFolderLock::held());
    EXPECT_EQ(DataFolderLock::Acquire(folder), Result::Held) << "asking again in the same process is fine";
    Other other(file);
    EXPECT_FALSE(other.TryLock()) << "another open of the lock file (another game) cannot take it";
    DataFolderLock::Release();
    EXPECT_FALSE(DataFolderLock::held());
    ASSERT_TRUE(other.TryLock());
    // now the other one holds it
    EXPECT_EQ(DataFolderLock::Acquire(folder, &why), Result::Busy);
    EXPECT_NE(why.find("another game is using the data folder " + folder), std::string::npos) << why;
    EXPECT_FALSE(DataFolderLock::held());
}

TEST(DataFolderLockTest, AFolderWithoutRoomForALockFileIsSaidSo) {
    tavrin::testing::TempDir dir;
    std::string why;
    // A missing parent folder makes the open itself fail, which must be told apart from Busy.
    EXPECT_EQ(DataFolderLock::Acquire(dir.path().string() + "/no/such/folder/", &why), Result::Unlockable);
    EXPECT_NE(why.find("cannot open"), std::string::npos) << why;
    EXPECT_FALSE(DataFolderLock::held());
}

} // namespace
