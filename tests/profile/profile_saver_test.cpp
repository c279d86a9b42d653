// Saves written on the saver thread: latest snapshot wins, writes never overlap,
// a flush waits for the disk, failures come back to the main thread.
#include <atomic>
#include <chrono>
#include <csignal>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "profile/profile_saver.h"
#include "tests/profile/profile_fixture.h"

namespace tavrin {
namespace {

using testing::ProfileTest;
using Json = nlohmann::json;

// Holds the first write open while five more snapshots arrive, which makes the number of replaced
// snapshots exact instead of a matter of timing.
TEST(ProfileSaverTest, LatestSnapshotWinsAndWritesNeverOverlap) {
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    std::vector<std::string> seen;
    std::atomic<int> inside{0}, most{0};
    ProfileSaver saver([&](const std::string& s) {
        int now = ++inside;
        // Keeps the highest number of writers seen inside the callback at once; a second writer
        // entering during the first would raise it to 2.
        most = std::max(most.load(), now);
        {
            std::unique_lock lock(m);
            seen.push_back(s);
            // Waiting gives up the mutex, so the test thread can look at seen while this write is
            // still counted as inside. Once release is set, later writes pass straight through.
            cv.wait(lock, [&] { return release; });  // the first write is slow
        }
        --inside;
    });
    // The saver must have taken this snapshot before the others come, or it would be replaced as
    // well and both counts would change.
    saver.Submit("first");
    // wait until the first write has begun, then pile up more save points behind it
    for (int i = 0; i < 2000; ++i) {
        {
            std::lock_guard lock(m);
            if (!seen.empty()) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // "save 2" waits behind the running write, then 3 replaces 2, 4 replaces 3 and so on up to 6:
    // four replaced, two written.
    for (int k = 2; k <= 6; ++k) saver.Submit("save " + std::to_string(k));
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    // After the flush no write is running, so seen can be read below without the lock.
    saver.Flush();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "save 6"}));
    EXPECT_EQ(saver.replaced(), 4);
    EXPECT_EQ(saver.written(), 2);
    EXPECT_EQ(most.load(), 1) << "two writes at once";
    auto o = saver.TakeOutcome();
    EXPECT_TRUE(o.finished);
    EXPECT_EQ(o.error, "");
    EXPECT_FALSE(saver.TakeOutcome().finished) << "told once";
}

TEST(ProfileSaverTest, FailuresComeBackAndTheNextWriteTriesAgain) {
    // Read on the saver thread without a lock, so it changes only after a Flush and before the
    // next Submit, when no write is pending.
    bool fail = true;
    ProfileSaver saver([&](const std::string&) {
        if (fail) throw std::runtime_error("disk full");
    });
    saver.Submit("a");
    saver.Flush();
    EXPECT_EQ(saver.TakeOutcome().error, "disk full");
    fail = false;
    saver.Submit("b");
    saver.Flush();
    auto o = saver.TakeOutcome();
    EXPECT_TRUE(o.finished);
    EXPECT_EQ(o.error, "");
}

TEST_F(ProfileTest, BackgroundSavesReachTheDiskByTheFlushAndReportFailuresOnce) {
    NewPlayerData p;
    p.SetBackgroundSaving(true);
    int told = 0;
    // The callback is static and captures a local by reference, so it has to be cleared before the
    // test returns.
    NewPlayerData::saveFailed = [&](const std::string&) { ++told; };
    for (int k = 1; k <= 20; ++k) {
        p.SetCoinNum(k);
        p.SaveData();
    }
    p.FlushSaves();
    // Snapshots in between may be skipped, but the newest one has to be on disk when the flush
    // returns.
    EXPECT_EQ(SavedJson()["Coin"], 20);
    EXPECT_FALSE(p.saveFailing());

    // something in the way of the file: the write fails on the saver thread, the main one hears it
    std::filesystem::create_directories(Path("NewPlayerData.tmp"));
    // Coins 21 and 22 both fail within the same run of failures, so the callback fires for the
    // first alone.
    p.SetCoinNum(21);
    p.SaveData();
    p.FlushSaves();
    EXPECT_TRUE(p.saveFailing());
    p.SetCoinNum(22);
    p.SaveData();
    p.FlushSaves();
    EXPECT_EQ(told, 1) << "told once";
    EXPECT_EQ(SavedJson()["Coin"], 20) << "the file keeps the last save that worked";
    std::filesystem::remove(Path("NewPlayerData.tmp"));
    // No setter is called first: the 22 that failed to reach the disk is still in memory and goes
    // out with this save.
    p.SaveData();
    p.FlushSaves();
    EXPECT_FALSE(p.saveFailing());
    EXPECT_EQ(SavedJson()["Coin"], 22);
    NewPlayerData::saveFailed = nullptr;
}

TEST_F(ProfileTest, ALastBackgroundSaveIsWrittenBeforeTheProfileGoes) {
    {
        NewPlayerData p;
        p.SetBackgroundSaving(true);
        p.SetCoinNum(777);
        // There is no flush here on purpose: leaving the block destroys the profile, and that must
        // wait for the pending write.
        p.SaveData();
    }
    EXPECT_EQ(SavedJson()["Coin"], 777);
}

// Killed at random while saving in the background: a save whose flush returned is
// on disk, and the file is always the last flushed save or one after it.
TEST_F(ProfileTest, KilledWhileSavingInTheBackgroundKeepsEveryFlushedSave) {
    {
        NewPlayerData p;
        p.SetCoinNum(0);
        p.SaveData();
    }
    // The fixed seed repeats the same waits and spins in each run, though the exact moment of the
    // kill still depends on the scheduler.
    std::mt19937 rng(20261224);
    int onDisk = 0;
    for (int round = 0; round < 60; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            try {
                NewPlayerData p;
                p.SetBackgroundSaving(true);
                for (int k = p.GetCoinNum() + 1;; ++k) {
                    p.SetCoinNum(k);
                    // Length and letter change with k (1919 times 'b' for k = 1, 3838 times 'c'
                    // for k = 2), so successive saves differ in size and content.
                    p.SetShopObjectList(std::string(static_cast<size_t>(k * 7919 % 6000), 'a' + k % 26));
                    p.SaveData();
                    p.FlushSaves();
                    // The number is sent after the flush has returned, so each k in the pipe
                    // stands for a save that must survive the kill.
                    if (write(fds[1], &k, sizeof k) != sizeof k) _exit(3);
                }
            } catch (...) {
                _exit(2);
            }
        }
        // The parent has to drop its copy of the write end, or the draining read after the kill
        // would never see the end of the pipe.
        close(fds[1]);
        int acked = onDisk, k = 0;
        const int wait = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < wait && read(fds[0], &k, sizeof k) == sizeof k; ++i) acked = k;
        volatile unsigned spin = 0;
        for (unsigned i = 0, n = rng() % 200000; i < n; ++i) spin = spin + i;
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself, status " << status;
        while (read(fds[0], &k, sizeof k) == sizeof k) acked = k;
        close(fds[0]);
        Json j = Json::parse(ReadSave(), nullptr, false);
        ASSERT_TRUE(j.is_object()) << "round " << round;
        const int coin = j["Coin"].get<int>();
        // The kill can land after save k reached the disk but before k was sent. The child starts
        // k + 1 only after sending k, so with 7 acknowledged the file holds 7 or 8.
        ASSERT_TRUE(coin == acked || coin == acked + 1) << "round " << round << ": coin " << coin << ", acked " << acked;
        onDisk = coin;
    }
}

} // namespace
} // namespace tavrin
