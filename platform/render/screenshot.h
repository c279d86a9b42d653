#pragma once
// PNG pictures of the rendered frame (needs the GL backend; headless has no pixels).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
public:
    // Writes the frame drawn so far. Call it after the Render phase and before
    // the host presents (a behaviour should use Schedule instead). False, with
    // a log line, when there are no pixels or the file cannot be written.
    static bool Save(const std::string& path);
    // The frame drawn so far, RGBA rows top to bottom.
    static bool Capture(int& width, int& height, std::vector<uint8_t>& rgba);
    // Saves at the end of the Render phase of frame `frame` (Time::frameCount),
    // interface included; a frame already past is taken at the next frame.
    // `done` learns whether the file was written.
    static void Schedule(const std::string& path, int frame, std::function<void(bool ok)> done = {});
    static bool pending();
    static void Cancel();

    // run by the renderer's hook
    static void RunScheduled();
};

} // namespace engine
