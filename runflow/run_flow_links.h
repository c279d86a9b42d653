#pragma once
// The run flow's upward needs (the pattern: runner/run_links.h): daily missions,
// the town, the shop, characters and settings, none of which is built yet. The
// scene's wiring file installs them; an empty link is skipped.
#include <optional>
#include <string>

#include "foundation/date_time.h"
#include "platform/core/link.h"

namespace tavrin {

using engine::CallLink;
using engine::Link;

struct RunFlowLinks : engine::LinkTable {
    RunFlowLinks() : LinkTable("RunFlowLinks") {}

    // daily missions: DailyMissionManager exists, the time left of today's mission,
    // the count for a mission kind
    Link<bool()> dailyMissionExists{this, "dailyMissionExists"};
    Link<TimeSpan()> dailyMissionRemaining{this, "dailyMissionRemaining"};
    Link<int(int dailyMissionType)> dailyNumsByType{this, "dailyNumsByType"};
    // town: TaskController, the current construction group (when absent it is worked
    // out from the building levels) and its hint XianShi
    Link<int()> getUnlockSubject{this, "getUnlockSubject"};
    Link<void(bool show)> setTaskHint{this, "setTaskHint"};
    // shop: ShopController.m_lasUI
    Link<void(const std::string&)> setShopLastUI{this, "setShopLastUI"};
    // town: PersistentData exists, and its openBox / openBuild flags
    Link<bool()> persistentDataExists{this, "persistentDataExists"};
    Link<void()> setOpenBox{this, "setOpenBox"};
    Link<void()> setOpenBuild{this, "setOpenBuild"};
    // settings: SettingWindow.CheckShowYuLu
    Link<void()> checkShowYuLu{this, "checkShowYuLu"};
    // characters: the best-score panel's character hint; nothing when no owned
    // character is shown, else whether a power-up of the character screen's
    // character can be upgraded
    Link<std::optional<bool>()> scoreUpgradeHint{this, "scoreUpgradeHint"};

    static RunFlowLinks& Get();
    static void Reset();
};

} // namespace tavrin
