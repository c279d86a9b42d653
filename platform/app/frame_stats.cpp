#include "platform/app/frame_stats.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <sys/resource.h>
#include <unistd.h>
#include <time.h>

#include "platform/core/heap_count.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct State {
    bool on = false;
    std::vector<float> workUs;
    std::vector<float> startMs;  // per frame: its start, milliseconds after the first frame's
    std::vector<int> allocs;  // per frame; -1 for frames that are not steady
    std::vector<unsigned char> saved;  // per frame: 1 when it reached a save point
    bool savedNow = false;
    std::vector<float> savePointUs;  // per frame: the save points' own time in it
    float savePointNow = 0;
    Clock::time_point begin, first, last;
    long allocsAtBegin = 0;
    int sinceSwitch = 0;
    long allocsAtQuit = -1;  // the frame's count when the program began to quit inside it
    double cpuFirst = 0, cpuLast = 0;
    double processCpuFirst = 0;  // every thread's, at the first frame's start
    Clock::time_point launch{};
    bool launchKnown = false;  // main-thread CPU seconds at the first and the last frame
};

State& S() {
    static State s;
    return s;
}

// TAVRIN_ALLOC_TRACE=1: each allocation in a steady frame prints its frame, size and
// call stack to stderr (resolve the addresses with addr2line -f -C -e build/tavrin).
bool traceAllocs = false;
long frameIndex = 0;

// Builds its text on the stack and writes straight to descriptor 2, so that reporting an
// allocation needs none of its own.
void TrapAllocation(std::size_t bytes) {
    char head[96];
    int n = std::snprintf(head, sizeof head, "steady-frame allocation: frame %ld, %zu bytes\n", frameIndex, bytes);
    // Two 20-character numbers would make 80 characters in all, so n stays below the 96 bytes of
    // the buffer.
    if (n > 0) (void)!write(2, head, static_cast<size_t>(n));
    void* stack[40];
    int depth = backtrace(stack, 40);
    backtrace_symbols_fd(stack, depth, 2);
}

} // namespace

void FrameStats::Enable(int reserveFrames) {
    auto& s = S();
    s.on = true;
    s.workUs.reserve(static_cast<size_t>(std::max(reserveFrames, 0)));
    s.startMs.reserve(static_cast<size_t>(std::max(reserveFrames, 0)));
    s.allocs.reserve(static_cast<size_t>(std::max(reserveFrames, 0)));
    s.saved.reserve(static_cast<size_t>(std::max(reserveFrames, 0)));
    s.savePointUs.reserve(static_cast<size_t>(std::max(reserveFrames, 0)));
    const char* trace = std::getenv("TAVRIN_ALLOC_TRACE");
    traceAllocs = trace && *trace && *trace != '0';
    if (traceAllocs) {
        void* warm[2];
        backtrace(warm, 2);  // loads the unwinder now, not inside a trapped frame
    }
}

bool FrameStats::enabled() { return S().on; }

void FrameStats::BeginFrame() {
    auto& s = S();
    if (!s.on) return;
    // the thread clock is a real system call (no vDSO), a few microseconds after a sleep:
    // read before the frame's start so the figures hold the game's work, not their own
    s.cpuLast = ThreadCpuSeconds();
    s.begin = Clock::now();
    if (s.workUs.empty()) {
        s.first = s.begin;
        s.cpuFirst = s.cpuLast;
        s.processCpuFirst = ProcessCpuSeconds();
    }
    s.allocsAtBegin = HeapCount::ThisThread();
    ++frameIndex;
    if (traceAllocs && s.sinceSwitch >= warmupFrames) HeapCount::threadTrap = &TrapAllocation;
}

void FrameStats::EndFrame() {
    auto& s = S();
    if (!s.on) return;
    // read both before recording: the record itself must not count
    long allocs = (s.allocsAtQuit >= 0 ? s.allocsAtQuit : HeapCount::ThisThread()) - s.allocsAtBegin;
    s.allocsAtQuit = -1;
    HeapCount::threadTrap = nullptr;
    auto end = Clock::now();
    s.last = s.begin;
    bool steady = s.sinceSwitch >= warmupFrames;
    ++s.sinceSwitch;
    s.workUs.push_back(std::chrono::duration<float, std::micro>(end - s.begin).count());
    s.startMs.push_back(std::chrono::duration<float, std::milli>(s.begin - s.first).count());
    s.allocs.push_back(steady ? static_cast<int>(allocs) : -1);
    s.saved.push_back(s.savedNow ? 1 : 0);
    s.savePointUs.push_back(s.savePointNow);
    s.savedNow = false;
    s.savePointNow = 0;
}

void FrameStats::MarkLaunch() {
    S().launch = Clock::now();
    S().launchKnown = true;
}

void FrameStats::MarkSave(double microseconds) {
    auto& s = S();
    s.savedNow = true;
    // Several saves in one frame add up; EndFrame stores the sum and clears it.
    s.savePointNow += static_cast<float>(microseconds);
}

void FrameStats::QuitInFrame() {
    auto& s = S();
    if (!s.on || s.allocsAtQuit >= 0) return;
    // the teardown and the quit save that follow are the program ending, not play
    s.allocsAtQuit = HeapCount::ThisThread();
    HeapCount::threadTrap = nullptr;
}

void FrameStats::SceneSwitched() {
    S().sinceSwitch = 0;
    HeapCount::threadTrap = nullptr;  // the rest of this frame is not a steady one: nothing to trace
}

FrameStats::Summary FrameStats::Summarise() {
    auto& s = S();
    Summary r;
    r.frames = static_cast<long>(s.workUs.size());
    rusage ru{};
    if (getrusage(RUSAGE_SELF, &ru) == 0) r.peakRssKb = ru.ru_maxrss;  // kilobytes on Linux
    if (s.workUs.empty()) return r;
    std::vector<float> sorted = s.workUs;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (float v : sorted) sum += v;
    auto at = [&](double q) {
        size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size()))) - 1;
        return static_cast<double>(sorted[std::min(i, sorted.size() - 1)]);
    };
    r.workMean = sum / static_cast<double>(sorted.size());
    r.workP50 = at(0.50);
    r.workP99 = at(0.99);
    r.workMax = sorted.back();
    long allocSum = 0;
    for (int a : s.allocs) {
        if (a < 0) continue;
        ++r.steadyFrames;
        allocSum += a;
        r.allocsMax = std::max<long>(r.allocsMax, a);
    }
    for (size_t i = 0; i < s.saved.size() && i < s.workUs.size(); ++i) {
        const bool save = s.saved[i] != 0;
        if (s.allocs[i] < 0) continue;  // the steady frames only: a scene's build saves too
        if (save) {
            ++r.saveFrames;
            r.saveWorkMax = std::max<double>(r.saveWorkMax, s.workUs[i]);
            if (i < s.savePointUs.size()) r.savePointMax = std::max<double>(r.savePointMax, s.savePointUs[i]);
        }
        long& worst = save ? r.saveAllocsMax : r.otherAllocsMax;
        worst = std::max<long>(worst, s.allocs[i]);
    }
    if (r.steadyFrames > 0) r.allocsMean = static_cast<double>(allocSum) / static_cast<double>(r.steadyFrames);
    double span = std::chrono::duration<double>(s.last - s.first).count();
    if (r.frames > 1 && span > 0) r.fps = static_cast<double>(r.frames - 1) / span;
    if (s.launchKnown) r.launchToFirstFrameMs = std::chrono::duration<double, std::milli>(s.first - s.launch).count();
    if (r.frames > 1) r.mainCpuUsPerFrame = (s.cpuLast - s.cpuFirst) * 1e6 / static_cast<double>(r.frames - 1);
    // read once here rather than each frame: a frame pays for one clock system call only
    r.processCpuUsPerFrame = (ProcessCpuSeconds() - s.processCpuFirst) * 1e6 / static_cast<double>(r.frames);
    return r;
}

std::string FrameStats::Json() {
    Summary r = Summarise();
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\"frames\":%ld,\"work_us_mean\":%.2f,\"work_us_p50\":%.2f,\"work_us_p99\":%.2f,"
                  "\"work_us_max\":%.2f,\"allocs_per_frame_mean\":%.4f,\"allocs_per_frame_max\":%ld,"
                  "\"peak_rss_kb\":%ld,\"fps\":%.2f}",
                  r.frames, r.workMean, r.workP50, r.workP99, r.workMax, r.allocsMean, r.allocsMax, r.peakRssKb, r.fps);
    return buf;
}

bool FrameStats::WriteFrames(const char* path) {
    auto& s = S();
    FILE* f = std::fopen(path, "w");
    if (!f) return false;
    for (size_t i = 0; i < s.workUs.size(); ++i)
        std::fprintf(f, "%zu %.1f %d %.2f\n", i, s.workUs[i], i < s.allocs.size() ? s.allocs[i] : -1, i < s.startMs.size() ? s.startMs[i] : 0.f);
    return std::fclose(f) == 0;
}

void FrameStats::Reset() {
    auto& s = S();
    s.on = false;
    s.workUs.clear();
    s.startMs.clear();
    s.allocs.clear();
    s.saved.clear();
    s.savePointUs.clear();
    s.savedNow = false;
    s.sinceSwitch = 0;
}

} // namespace engine
