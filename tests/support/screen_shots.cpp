/*
 * Measures pixels of window pictures and runs a program's screen cases in a child process when no
 * display is present. The parent starts its own executable under xvfb-run with a test filter, and
 * OpenShotWindow in the child writes a marker file once a window exists. The parent uses the
 * marker to tell a display that never worked, which is a skip, from cases that ran and failed. It
 * then judges the run by the exit status and the log.
 */
#include "tests/support/screen_shots.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/app/input_events.h"
#include "platform/render/sdl_host.h"
#include "tests/support/engine_fixture.h"

namespace tavrin::testing {

namespace fs = std::filesystem;

// Four bytes a pixel, row after row, with alpha left out: in a picture 405 wide, (2, 1) starts at
// byte (405 + 2) * 4 = 1628. There is no range check, so callers clip first.
Rgb Picture::at(int x, int y) const {
    const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
}

// The right and bottom edges are exclusive. A channel equal to level doesn't count as brighter.
int Picture::Bright(int x0, int y0, int x1, int y1, int level) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
            Rgb c = at(x, y);
            if (c.r > level && c.g > level && c.b > level) ++n;
        }
    return n;
}

int Picture::Count(int x0, int y0, int x1, int y1, bool (*pred)(Rgb)) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) n += pred(at(x, y)) ? 1 : 0;
    return n;
}

Rgb Picture::Mean(int x0, int y0, int x1, int y1) const {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
            Rgb c = at(x, y);
            r += c.r, g += c.g, b += c.b, ++n;
        }
    // A rectangle wholly outside the picture has no pixels; black is returned instead of dividing
    // by zero.
    if (!n) return {0, 0, 0};
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

fs::path ShotDir(const std::string& fallback) {
    const char* d = std::getenv("TAVRIN_SHOT_DIR");
    // An empty variable counts as unset.
    fs::path p = d && *d ? fs::path(d) : fs::temp_directory_path() / fallback;
    fs::create_directories(p);
    return p;
}

namespace {
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
} // namespace

void RunScreenCasesUnderXvfb(const std::string& filter) {
    // The child has the marker variable set; this stops it from starting a child of its own.
    if (std::getenv("TAVRIN_SHOT_MARKER")) GTEST_SKIP() << "already the child run";
    const char* display = std::getenv("DISPLAY");
    if (display && *display) GTEST_SKIP() << "a display is present: the screen cases run directly";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    fs::path marker = dir.path() / "opened", log = dir.path() / "log";
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    // A display number range of our own, so programs starting at the same moment look for
    // free displays elsewhere; -noreset keeps the server up between one case's window and
    // the next (a reset in between can refuse the next window).
    std::string first = std::to_string(200 + getpid() % 700);
    std::string cmd = GlChildEnvironment() + "TAVRIN_SHOT_MARKER='" + marker.string() + "' xvfb-run -a -n " + first +
                      " -s '-screen 0 1400x1600x24 -noreset' '" + exe + "' --gtest_filter='" + filter + "' > '" +
                      log.string() + "' 2>&1";
    int rc = 0;
    // Tries again only while no window has opened. Once the marker exists the result stands, so
    // failing cases aren't run again until they pass.
    for (int attempt = 0; attempt < 3 && !fs::exists(marker); ++attempt) {
        if (attempt) std::system("sleep 1");
        rc = std::system(cmd.c_str());
    }
    std::string out = ReadAll(log);
    // the child's own summary must not read as this test's result
    for (size_t at; (at = out.find("[  SKIPPED ]")) != std::string::npos;) out.replace(at, 12, "[ (skipped) ]");
    if (!fs::exists(marker)) GTEST_SKIP() << "xvfb-run gave no usable display:\n" << out;
    // The exit status has a meaning only if the child ended normally, so this is checked first.
    ASSERT_TRUE(WIFEXITED(rc)) << out;
    EXPECT_EQ(WEXITSTATUS(rc), 0) << out;
    EXPECT_NE(out.find("[  PASSED  ]"), std::string::npos) << out;
    // Looks for the reworded text, since the original was replaced above. A skipped case in the
    // child is a failure here, as it would have checked nothing.
    EXPECT_EQ(out.find("[ (skipped) ]"), std::string::npos) << out;
}

std::unique_ptr<engine::SdlHost> OpenShotWindow(std::string& why, int width, int height) {
    std::unique_ptr<engine::SdlHost> host;
    try {
        engine::SdlHostOptions o;
        o.vsync = false;
        o.width = width;
        o.height = height;
        host = std::make_unique<engine::SdlHost>(o);
    } catch (const engine::DisplayUnavailable& e) {
        why = e.what();
        return nullptr;
    }
    // Reached only after the host was built without throwing, so the file proves that a window
    // opened.
    if (const char* marker = std::getenv("TAVRIN_SHOT_MARKER")) std::ofstream(marker) << "window opened\n";
    // Pumping first collects the events of the window's opening, and clearing then drops them
    // before the case begins.
    host->PumpEvents();
    engine::InputEvents::Clear();
    return host;
}

} // namespace tavrin::testing
