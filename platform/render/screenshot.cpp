/*
 * Reads the rendered frame back through the current backend and writes it as a PNG, either at once
 * or when a scheduled frame is reached. A single pending job is kept, so scheduling again replaces
 * the earlier one without calling its callback. The renderer's hook polls that job through
 * RunScheduled.
 */
#include "platform/render/screenshot.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/time/time.h"

namespace engine {

namespace {
struct Pending {
    bool active = false;
    std::string path;
    int frame = 0;
    std::function<void(bool)> done;
};
Pending& P() {
    static Pending p;
    return p;
}
} // namespace

bool Screenshot::Capture(int& w, int& h, std::vector<uint8_t>& rgba) { return Renderer::ReadPixels(w, h, rgba); }

bool Screenshot::Save(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    if (!Capture(w, h, px) || w <= 0 || h <= 0) {
        LogLine(LogLevel::Error) << "screenshot " << path << " not written: no rendered frame (headless?)";
        return false;
    }
    // Four bytes per pixel and no padding between rows: a frame 405 pixels wide has a stride of
    // 1620 bytes.
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        LogLine(LogLevel::Error) << "screenshot " << path << " could not be written";
        return false;
    }
    LogLine(LogLevel::Info) << "screenshot " << path << " (" << w << "x" << h << ")";
    return true;
}

void Screenshot::Schedule(const std::string& path, int frame, std::function<void(bool)> done) {
    Renderer::EnsureInstalled();
    auto& p = P();
    p.active = true;
    p.path = path;
    p.frame = frame;
    p.done = std::move(done);
}

bool Screenshot::pending() { return P().active; }

void Screenshot::Cancel() { P() = Pending{}; }

void Screenshot::RunScheduled() {
    auto& p = P();
    if (!p.active || Time::frameCount < p.frame) return;
    // The job is moved out and the slot reset before anything runs, so the callback can schedule
    // another screenshot without having it wiped afterwards.
    Pending job = std::move(p);
    p = Pending{};
    bool ok = Save(job.path);
    if (job.done) job.done(ok);
}

} // namespace engine
