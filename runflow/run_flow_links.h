#pragma once
// The run flow's calls into parts built elsewhere (daily missions, town windows,
// shop, characters, settings). Each hook is empty until its owner installs it;
// an empty hook means that part does not exist and the call is skipped.
#include <functional>
#include <optional>
#include <string>

#include "foundation/date_time.h"

namespace tavrin {

struct RunFlowLinks {
    // DailyMissionManager: exists, the time left of today's mission, the count for a mission kind
    std::function<bool()> dailyMissionExists;
    std::function<TimeSpan()> dailyMissionRemaining;
    std::function<int(int dailyMissionType)> dailyNumsByType;
    // TaskController: the current construction group (when absent it is worked out from the
    // building levels) and its hint XianShi
    std::function<int()> getUnlockSubject;
    std::function<void(bool show)> setTaskHint;
    // ShopController.m_lasUI
    std::function<void(const std::string&)> setShopLastUI;
    // PersistentData: exists, and its openBox / openBuild flags
    std::function<bool()> persistentDataExists;
    std::function<void()> setOpenBox;
    std::function<void()> setOpenBuild;
    // SettingWindow.CheckShowYuLu
    std::function<void()> checkShowYuLu;
    // the best-score panel's character hint: nothing when no owned character is shown,
    // else whether a power-up of the character screen's character can be upgraded
    std::function<std::optional<bool>()> scoreUpgradeHint;

    static RunFlowLinks& Get();
    static void Reset();
};

} // namespace tavrin
