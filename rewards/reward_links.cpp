/*
 * Holds the one RewardLinks table, built on first use, and forwards trace events while a trace is
 * installed.
 */
#include "rewards/reward_links.h"

#include "runner/run_trace.h"

namespace tavrin {

RewardLinks& RewardLinks::Get() {
    static RewardLinks l;
    return l;
}

bool RewardTracing() { return RunTrace::installed(); }

void RewardTrace(const std::string& json) {
    if (RunTrace::installed()) RunTrace::Emit(json);
}

} // namespace tavrin
