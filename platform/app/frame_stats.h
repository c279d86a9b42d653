#pragma once
// The game's own frame figures for --stats: the time of each frame's work
// (without the limiter's sleep and the swap), heap allocations per frame,
// peak memory and the frame rate the loop kept.
#include <string>
#include <vector>

namespace engine {

class FrameStats {
public:
    // Recording starts when enabled; `reserveFrames` keeps the record from
    // growing (and allocating) inside the frames it measures.
    static void Enable(int reserveFrames = 100000);
    static bool enabled();
    // Frames this many frames after a scene switch count as steady.
    static inline int warmupFrames = 300;

    // The application calls these around each frame's work.
    static void BeginFrame();
    static void EndFrame();
    // A scene switch: the next warmupFrames frames are not steady.
    static void SceneSwitched();
    // The program begins to quit inside the current frame: that frame's allocations are
    // counted up to here (the scene's teardown and the quit save after it are left out).
    static void QuitInFrame();
    // The moment the program started, for the time to its first frame.
    static void MarkLaunch();
    // This frame reached a save point whose own work (capture and hand-over) took
    // `microseconds`; the summary gives those frames apart.
    static void MarkSave(double microseconds = 0);

    struct Summary {
        long frames = 0;
        double workMean = 0, workP50 = 0, workP99 = 0, workMax = 0;  // microseconds
        double allocsMean = 0;
        long allocsMax = 0;
        long steadyFrames = 0;
        long peakRssKb = 0;
        double fps = 0;  // frames per second of wall time the loop kept
        double mainCpuUsPerFrame = 0;  // CPU time of the main thread per frame, all of it (swap and GL included)
        // every thread's CPU time (the drivers' and the saver's too) from the first frame's
        // start to the summary, over the frames
        double processCpuUsPerFrame = 0;
        long saveFrames = 0;         // steady frames with a save point
        double saveWorkMax = 0;      // the longest of them, microseconds
        double savePointMax = 0;     // the longest save point itself in them, microseconds
        long saveAllocsMax = 0;      // the most allocations of them
        long otherAllocsMax = 0;     // the most allocations of the steady frames without a save
        double launchToFirstFrameMs = 0;  // from MarkLaunch to the first frame's start
    };
    static Summary Summarise();
    // One JSON object with the keys frames, work_us_mean, work_us_p50, work_us_p99,
    // work_us_max, allocs_per_frame_mean, allocs_per_frame_max, peak_rss_kb, fps.
    static std::string Json();
    // Each recorded frame as a line "index work_us allocations start_ms" (allocations
    // -1: not a steady frame; start_ms after the first frame's start) into `path`;
    // false when it cannot be written.
    static bool WriteFrames(const char* path);
    static void Reset();
};

} // namespace engine
