#pragma once
// What `tavrin --headless --start-run [--dev] [--input FILE] [--trace FILE]` sets up:
// the tutorial state a town player has, the run world, scripted input and the trace.
#include <string>

#include "runner/run_trace.h"
#include "runner/run_world.h"

namespace tavrin {

struct RunSessionOptions {
    bool developerKeys = false;
    std::string inputPath;  // scripted input lines; empty: none
    std::string tracePath;  // JSON Lines trace; "-" standard output; empty: none
};

class RunSession {
public:
    // Builds into `scene`; false with `error` set when the input or the trace file fails.
    bool Start(engine::Scene& scene, const RunSessionOptions& options, std::string& error);
    void Stop() { trace.Close(); }

    RunWorld world;
    RunTrace trace;
};

} // namespace tavrin
