#pragma once
// Today's daily mission, its counters fed by the run, and the sign-in streak ("Lianji").
// One per process (it outlives scene loads); the daily refresh runs once per launch.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/daily_mission_type.h"
#include "foundation/date_time.h"

namespace tavrin {

class DailyMissionManager {
public:
    static inline DailyMissionManager* Instance = nullptr;
    // The process's manager, created and initialised on the first call.
    static DailyMissionManager& Create();
    // Drops it (tests; the next Create initialises again, as a new launch would).
    static void Destroy();

    static constexpr int kRewardCoins = 1000;
    static constexpr int kStreakThresholds[5] = {2, 5, 8, 12, 30};
    static constexpr int kFirstStreakRewardId = 10001;

    std::vector<int> DmnList;
    std::vector<int> Start1List, Start2List, Start3List;

    void Init();
    void AutoReflushMission1();
    void AddDailyNums(DailyMissionType dmType, int num);
    // The run's counters by their enum names ("Mission_JumpNums"); unknown names count nothing.
    void AddDailyNums(std::string_view mission, int num);
    int GetDailyNumsByType(int type) const;
    bool MissionCompleted(int dmId) const;
    void ClearAllDailyNums();
    void ClearDailyNums(int dmType);
    void SaveDailyNumsData();
    void AddReward();
    int GetDailyMissionId(bool manual);
    // Streak reward roll: every row of `rewardId` under one roll of 0..99, "prop;amount" joined by "#".
    static std::string GetRewardPropsStr(int rewardId);
    // The streak reward's entries as credited.
    struct Granted { int prop = 0; int amount = 0; };
    std::vector<Granted> GetLianjiReward(int rewardId);
    // Until the next local midnight.
    static TimeSpan GetRemainingTimeSpan();

    // Today's mission id, or 0 when none is open.
    int CurrentMissionId() const;
    // Streak threshold of the next streak reward.
    static int CurrentThreshold();

private:
    DailyMissionManager() { cachedInfo_.reserve(64); }  // a new mission's text fits without a new buffer
    // The streak after a completion on `today`.
    void StepStreak(const DateTime& today);
    // today's mission id as last read, with the text it came from (a pickup reads it again
    // only when the text changed)
    mutable std::string cachedInfo_ = "\x01";
    mutable int cachedId_ = 0;
    // counters changed since they were last written into the profile
    bool dirty_ = false;
    std::string numsText_ = std::string(64, ' ');  // the counters' text, its room kept
};

// DailyMissionType of an enum name, Mission_None for an unknown one.
DailyMissionType DailyMissionTypeOf(std::string_view name);

} // namespace tavrin
