/*
 * Gives each test a newly reset headless engine and a data folder of its own. SetUp shuts down
 * whatever an earlier test left, resets the process state, points the engine at the new folder and
 * opens an empty scene; TearDown undoes this in the order its services need. Folder names join the
 * process id and a counter, so parallel programs and successive tests don't share one.
 */
#include "tests/support/engine_fixture.h"

#include <atomic>
#include <random>
#include <unistd.h>

#include "platform/content/paths.h"
#include "platform/core/random.h"
#include "platform/time/time.h"
#include "tests/support/process_state.h"

namespace tavrin::testing {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("tavrin-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // A process id can come round again, so a folder left by an earlier run is cleared first.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void EngineTest::SetUp() {
    app().Shutdown();
    ResetProcessState();
    static std::atomic<int> counter{0};
    dataDir_ = (std::filesystem::temp_directory_path() /
                ("tavrin-data-" + std::to_string(getpid()) + "-" + std::to_string(counter++))).string() + "/";
    std::filesystem::remove_all(dataDir_);
    engine::Paths::SetPersistentDataOverride(dataDir_);
    engine::Random::Seed(12345);
    app().headless = true;
    app().ResetScene("Test");
}

void EngineTest::TearDown() {
    app().Shutdown();
    // after the scene is gone: its behaviours may still talk to the services while they go
    ResetProcessState();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
    engine::Paths::SetPersistentDataOverride("");
}

} // namespace tavrin::testing
