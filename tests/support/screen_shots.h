#pragma once
// Pictures of a real window for screenshot tests, and the re-run of a test
// program's screen cases under xvfb-run when there is no display.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SdlHost;
}

namespace tavrin::testing {

struct Rgb {
    int r, g, b;
};

// RGBA pixels of a window, top row first.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    Rgb at(int x, int y) const;
    // pixels of a rectangle brighter than `level` in every channel
    int Bright(int x0, int y0, int x1, int y1, int level) const;
    // pixels of a rectangle (clipped to the picture) for which `pred` holds
    int Count(int x0, int y0, int x1, int y1, bool (*pred)(Rgb)) const;
    Rgb Mean(int x0, int y0, int x1, int y1) const;
};

// $TAVRIN_SHOT_DIR, else the temp folder's `fallback`; created.
std::filesystem::path ShotDir(const std::string& fallback);

// Runs this test program again under xvfb-run with `filter` and checks that its
// cases passed and none skipped; skips when a display is present (the cases run
// directly then), when xvfb-run is missing or when it gives no usable display.
// The child writes $TAVRIN_SHOT_MARKER once its window opens.
void RunScreenCasesUnderXvfb(const std::string& filter);

// A real window for a screen case (no vsync), pumped once with its events dropped,
// and the parent run told that it opened; nullptr with `why` set without a display.
std::unique_ptr<engine::SdlHost> OpenShotWindow(std::string& why, int width = 405, int height = 720);

} // namespace tavrin::testing
