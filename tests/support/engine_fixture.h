#pragma once
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/app/application.h"
#include "platform/core/scene.h"

namespace tavrin::testing {

// A fresh headless engine per test: empty active scene, clock at zero,
// and a private persistent data folder.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    engine::Application& app() { return engine::Application::Get(); }
    engine::Scene& scene() { return *app().activeScene(); }
    void Frames(int n, float dt = 1.f / 60.f) { app().RunFrames(n, dt); }
    const std::string& dataDir() const { return dataDir_; }

private:
    std::string dataDir_;
};

// A temporary folder removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
private:
    std::filesystem::path path_;
};

// Variables for a child run that opens the GL driver under Xvfb. In a sanitizer build its
// leak check is off: the driver unloads itself before the check, so its leaks cannot be told
// from the game's (every other test, headless, checks the game's own code for leaks).
inline std::string GlChildEnvironment() {
#if defined(__SANITIZE_ADDRESS__)
    return "ASAN_OPTIONS=detect_leaks=0 ";
#else
    return "";
#endif
}

} // namespace tavrin::testing
