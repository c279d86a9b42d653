#pragma once
// One JSON object per frame of the run (and one per notable event) for tests,
// benchmarks and bug reports.
#include <cstdio>
#include <string>
#include <vector>

namespace tavrin {

class RunTrace {
public:
    RunTrace() = default;
    ~RunTrace();
    RunTrace(const RunTrace&) = delete;
    RunTrace& operator=(const RunTrace&) = delete;

    // Writes to `path` ("-" for standard output); false when it cannot be opened.
    bool Open(const std::string& path);
    // Listens to run events and writes a frame line at the end of every frame.
    void Install();
    void Close();

    // The frame's line: frame, time, distance, score, coins, speed, state, lane, x, y, z,
    // roadDifficulty, roadSubject, pauseRun.
    static std::string FrameLine();
    static std::string EventLine(const char* name, float value, const char* kind = nullptr);
    // Writes one event object (a JSON text) to the installed trace, if any. The town and
    // the scene switch write theirs through here.
    static void Emit(const std::string& jsonObject);
    static bool installed() { return current_ != nullptr; }
    // A store's answer ("pay"; `transaction` 0 for a pack paid with daibi, no store asked;
    // `stale` for an answer to a request that is no longer the current one) and a grant.
    static void EmitPay(int payId, const std::string& result, int transaction = 0, bool stale = false);
    static void EmitGrant(const char* kind, int amount, int source);

private:
    void Write(const std::string& line);
    void CheckScene();
    std::FILE* out_ = nullptr;
    bool ownsFile_ = false;
    int hook_ = 0;
    std::string sceneName_;
    static inline RunTrace* current_ = nullptr;
};

} // namespace tavrin
