#include "rewards/reward_links.h"

#include <set>
#include <string>

#include "platform/core/log.h"

namespace tavrin {

RewardLinks& RewardLinks::Get() {
    static RewardLinks l;
    return l;
}

void RewardLinks::Reset() { Get() = RewardLinks{}; }

void RewardLinks::Missing(const char* what) {
    static std::set<std::string> told;
    if (told.insert(what).second)
        engine::LogLine(engine::LogLevel::Info) << "rewards: no " << what << " link installed; skipped";
}

void RewardTrace(const std::string& json) {
    if (auto& t = RewardLinks::Get().traceEvent) t(json);
}

} // namespace tavrin
