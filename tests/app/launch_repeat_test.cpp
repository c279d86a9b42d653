// A launch from a fresh data folder, as a new player starts the game, repeats frame
// for frame: once on a quiet core and once sharing its core with a busy thread.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <pthread.h>
#include <sched.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int RunCommand(const std::string& cmd) {
    int status = std::system((cmd + " > /dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// the first CPU this process may run on
int SomeCpu() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) return c;
    return 0;
}

// Spins on one CPU until it goes, so whatever else runs there gets a share of it.
class BusyThread {
public:
    explicit BusyThread(int cpu) {
        thread_ = std::thread([this] {
            volatile unsigned long n = 0;
            while (!stop_) n = n + 1;
        });
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        pinned_ = pthread_setaffinity_np(thread_.native_handle(), sizeof set, &set) == 0;
    }
    ~BusyThread() {
        stop_ = true;
        thread_.join();
    }
    bool pinned() const { return pinned_; }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
    bool pinned_ = false;
};

struct Launch {
    std::string trace, save;
    int firstRunFrame = -1;
};

int FirstFrame(const std::string& trace) {
    auto at = trace.find("{\"frame\":");
    return at == std::string::npos ? -1 : std::atoi(trace.c_str() + at + 9);
}

TEST(LaunchRepeatTest, FreshLaunchGivesTheSameTraceAndSaveOnAQuietAndABusyCore) {
    tavrin::testing::TempDir dir;
    const fs::path input = dir.path() / "input.txt";
    // the tutorial's tap, then a few swipes once its steps come
    std::ofstream(input) << "420 press 200 400\n422 release 200 400\n700 swipe right\n760 swipe left\n"
                            "820 swipe up\n880 swipe down\n";
    const int cpu = SomeCpu();
    auto launch = [&](const std::string& name) {
        Launch l;
        fs::path data = dir.path() / name, trace = dir.path() / (name + ".jsonl");
        std::string cmd = "taskset -c " + std::to_string(cpu) + " '" + std::string(TAVRIN_EXE) +
                          "' --headless --seed 3 --frames 1200 --data-dir '" + data.string() + "' --input '" +
                          input.string() + "' --trace '" + trace.string() + "'";
        EXPECT_EQ(RunCommand(cmd), 0) << cmd;
        l.trace = ReadFile(trace);
        l.save = ReadFile(data / "NewPlayerData");
        l.firstRunFrame = FirstFrame(l.trace);
        return l;
    };
    Launch quiet = launch("quiet");
    Launch busy;
    {
        BusyThread spinner(cpu);
        ASSERT_TRUE(spinner.pinned());
        busy = launch("busy");
    }
    // the intro, the splash fade and the loading bar, not the loader's own pace
    ASSERT_GT(quiet.firstRunFrame, 100);
    EXPECT_LT(quiet.firstRunFrame, 600);
    EXPECT_EQ(quiet.firstRunFrame, busy.firstRunFrame);
    ASSERT_FALSE(quiet.save.empty());
    EXPECT_EQ(quiet.save, busy.save);
    EXPECT_EQ(quiet.trace, busy.trace);
    EXPECT_NE(quiet.trace.find("\"frame\":1200,"), std::string::npos) << "the trace runs to the last frame";
}

} // namespace
