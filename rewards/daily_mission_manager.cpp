/*
 * Draws one mission a day, counts the player's actions towards it, pays its reward and keeps the
 * streak of days with a finished mission. Create loads the saved counters, sorts the mission table
 * by stars and runs the daily refresh, which keeps today's mission or draws a new one.
 * AddDailyNums then drives the rest: it counts in memory and, at the target, pays, closes the
 * mission, steps the streak and saves. The mission text in the profile is the shared state: while
 * it is empty nothing is counted.
 */
#include "rewards/daily_mission_manager.h"

#include <array>
#include <charconv>
#include <memory>

#include "foundation/convert_tool.h"
#include "foundation/daily_mission_data.h"
#include "foundation/reward_data.h"
#include "foundation/text_parse.h"
#include "platform/core/log.h"
#include "rewards/reward_random.h"
#include "profile/new_player_data.h"
#include "rewards/reward_links.h"
#include "runflow/game_main_ui.h"

namespace tavrin {

namespace {

// Built on first use and kept for the whole run; Create fills the pointer and Destroy empties it,
// so a later Create starts afresh.
std::unique_ptr<DailyMissionManager>& Owned() {
    static std::unique_ptr<DailyMissionManager> m;
    return m;
}

constexpr const char* kLoginDate = "LoginDate";
constexpr const char* kLastGetDate = "LastGetDate";

// "yyyy-MM-dd" of the day, written into `buf`
std::string_view DateText(const DateTime& d, char (&buf)[32]) { return d.Date().WriteText(buf).substr(0, 10); }

// A missing and an unreadable date both come back as nothing, which sends the callers to the older
// day-number fields. The time of day is cut off so that dates compare as whole days.
std::optional<DateTime> StoredDate(const char* key) {
    auto& p = NewPlayerData::Instance();
    const std::string_view t = p.GetTextView(key);  // an older save's long date form is read in place too
    if (t.empty()) return std::nullopt;
    auto d = DateTime::TryParse(t);
    if (!d) engine::LogLine(engine::LogLevel::Warning) << "daily missions: \"" << key << "\" is not a date: " << t;
    return d ? std::optional<DateTime>(d->Date()) : std::nullopt;
}

// The mission text "id;day;kind;amount" read in place: a completion allocates nothing.
using InfoNums = ConvertTool::FirstInts<8>;
InfoNums InfoEntries(std::string_view info) { return ConvertTool::StringToFirstInts<8>(info, ';'); }
InfoNums InfoEntries() { return InfoEntries(NewPlayerData::Instance().GetDailyMissionInfoView()); }

// The position in this array is cast straight to DailyMissionType, so the order must follow the
// enum's values.
const char* const kTypeNames[] = {"Mission_None",      "Mission_BroleNums",      "Mission_FlyNums",
                                  "Mission_MagnetNums", "Mission_DoubleCoinNums", "Mission_CoinNums",
                                  "Mission_RunTime",    "Mission_JumpNums",       "Mission_RollNums"};

const char* KindName(int prop) { return prop == 1 ? "coin" : prop == 2 ? "jewel" : prop == 3 ? "daibi" : "none"; }

} // namespace

DailyMissionType DailyMissionTypeOf(std::string_view name) {
    for (int i = 1; i <= 8; ++i)
        if (name == kTypeNames[i]) return static_cast<DailyMissionType>(i);
    return DailyMissionType::Mission_None;
}

DailyMissionManager& DailyMissionManager::Create() {
    if (!Owned()) {
        Owned().reset(new DailyMissionManager());
        // Set before Init, because Init may save the profile and the hook below reaches the
        // manager through Instance.
        Instance = Owned().get();
        // a pickup only counts in memory; every save of the profile takes the counters along
        NewPlayerData::beforeSave = [] {
            if (Instance && Instance->dirty_) Instance->SaveDailyNumsData();
        };
        Instance->Init();
    }
    return *Owned();
}

void DailyMissionManager::Destroy() {
    Owned().reset();
    Instance = nullptr;
    NewPlayerData::beforeSave = nullptr;
}

void DailyMissionManager::Init() {
    auto counters = ConvertTool::StringToAnyTypeList<int>(NewPlayerData::Instance().GetDailyNumsStr(), ';');
    // An unreadable text becomes an empty list and so takes the same repair as a short one:
    // "3;0;1" is dropped whole and replaced by eight zeros, not padded.
    DmnList = counters.value_or(std::vector<int>{});
    // a short list leaves types uncounted; give every type its counter instead
    if (DmnList.size() != 8) {
        engine::LogLine(engine::LogLevel::Warning) << "daily missions: \"DailyNums\" holds " << DmnList.size()
                                                   << " counters, not 8; starting them at 0";
        DmnList.assign(8, 0);
        SaveDailyNumsData();
    }
    Start1List.clear();
    Start2List.clear();
    Start3List.clear();
    auto& table = DailyMissionData::Instance();
    // Ids run from 1 up to and including the row count. A mission with any star value other than
    // 1, 2 or 3 lands in no list and so is never drawn.
    for (int id = 1; id <= table.GetDataRow(); ++id) {
        switch (table.GetMissionStar(id)) {
        case 1: Start1List.push_back(id); break;
        case 2: Start2List.push_back(id); break;
        case 3: Start3List.push_back(id); break;
        default: break;
        }
    }
    // Must come last: a new day draws from the three lists filled above and resets the counters.
    AutoReflushMission1();
}

void DailyMissionManager::AutoReflushMission1() {
    auto& p = NewPlayerData::Instance();
    const DateTime now = DateTime::Now();
    const DateTime today = now.Date();
    // The refresh keys on the whole date: a clock set back (or a year later on the same
    // day of the year) must not draw today's mission again.
    bool sameDay;
    char buf[32];
    if (auto last = StoredDate(kLoginDate)) {
        // A stored date in the future counts as today. With 2019-03-08 stored and the clock at
        // 2019-03-07, the mission stays until the clock reaches 2019-03-09.
        sameDay = *last >= today;
        if (*last > today)
            engine::LogLine(engine::LogLevel::Info) << "daily missions: the clock is before the last refresh ("
                                                    << DateText(*last, buf) << "); keeping today's state";
    } else {
        // Without a readable whole date only the day of the year can be compared.
        sameDay = p.GetLoginDay() == today.DayOfYear();
    }
    if (sameDay) {
        // Gives a save that had only the day number its whole date, so the next refresh compares
        // full dates.
        if (p.GetText(kLoginDate).empty()) p.SetText(kLoginDate, DateText(today, buf));
        if (p.GetTodayGet() == 1) {
            p.SetDailyMissionInfo("");
            ClearAllDailyNums();
            p.SaveData();
        }
        return;
    }
    p.SetLoginDay(today.DayOfYear());
    p.SetText(kLoginDate, DateText(today, buf));
    p.SetTodayGet(0);
    int id = GetDailyMissionId(false);
    // Laid out as id;day;kind;amount, the order AddReward reads by index; kind 1 pays coins.
    p.SetDailyMissionInfo(std::to_string(id) + ";" + std::to_string(today.DayOfYear()) + ";1;" +
                          std::to_string(kRewardCoins));
    // Counts left from the day before must not go towards the new mission.
    ClearAllDailyNums();
    p.SetVideoRewardNum(0);
    p.SaveData();
}

int DailyMissionManager::GetDailyMissionId(bool manual) {
    // The upper bound is exclusive, as the index drawn below relies on, so r is one of 101 values.
    // An automatic draw gives three stars for 0-9, two for 10-34 and one for 35-100; a manual one
    // uses 0-14, 15-39 and 40-100.
    int r = RewardRandom::Range(0, 101);
    const std::vector<int>* list = &Start1List;
    if (r < (manual ? 15 : 10)) list = &Start3List;
    else if (r < (manual ? 40 : 35)) list = &Start2List;
    // a table without missions of that difficulty falls back to any it has
    if (list->empty()) list = !Start1List.empty() ? &Start1List : !Start2List.empty() ? &Start2List : &Start3List;
    // Reached with an empty list only when all three are empty; there is then nothing to index.
    if (list->empty()) throw IndexError("the daily mission table has no missions");
    return (*list)[static_cast<size_t>(RewardRandom::Range(0, static_cast<int>(list->size())))];
}

int DailyMissionManager::CurrentMissionId() const {
    const std::string_view info = NewPlayerData::Instance().GetDailyMissionInfoView();
    // The text is parsed again only when it differs from the copy kept here, so a changed mission
    // is noticed whoever wrote it, and the frequent counting calls stay cheap.
    if (info != cachedInfo_) {
        auto e = InfoEntries(info);
        cachedId_ = e.empty() ? 0 : e[0];
        cachedInfo_.assign(info);
    }
    return cachedId_;
}

void DailyMissionManager::AddDailyNums(std::string_view mission, int num) {
    AddDailyNums(DailyMissionTypeOf(mission), num);
}

void DailyMissionManager::AddDailyNums(DailyMissionType dmType, int num) {
    auto& p = NewPlayerData::Instance();
    const int id = CurrentMissionId();
    if (id == 0) return;  // no open mission (done today, or none drawn)
    const int t = static_cast<int>(dmType);
    if (t < 1 || t > static_cast<int>(DmnList.size()) || num == 0) return;
    // Every type is counted while a mission is open, not just the one it asks for. Types start at
    // 1, the list at 0.
    DmnList[static_cast<size_t>(t - 1)] += num;
    dirty_ = true;
    auto& table = DailyMissionData::Instance();
    if (table.GetDailyMissionType(id) == t && RewardTracing()) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "{\"event\":\"mission\",\"id\":%d,\"count\":%d,\"target\":%d}", id,
                      DmnList[static_cast<size_t>(t - 1)], table.GetMissonNeedNum(id));
        RewardTrace(buf);
    }
    if (MissionCompleted(id)) {
        engine::Log::Info("Auto AddReward");
        // Must run before the mission text is emptied below, since it reads the kind and amount
        // from that text.
        AddReward();
        p.SetTodayGet(1);
        // From here CurrentMissionId gives 0, so further calls return early and the reward is paid
        // once.
        p.SetDailyMissionInfo("");
        ClearAllDailyNums();
        // the day the mission belongs to: a clock set back since its draw does not move it
        DateTime day = DateTime::Now().Date();
        // With the mission drawn on 2019-03-08 and the clock set back to 2019-03-07, the streak is
        // stepped for the 8th.
        if (auto drawn = StoredDate(kLoginDate); drawn && *drawn > day) day = *drawn;
        StepStreak(day);
        // One save takes the reward, the closed mission, the cleared counters and the streak
        // together.
        p.SaveData();
        if (RewardTracing()) {
            RewardTrace("{\"event\":\"mission_done\",\"id\":" + std::to_string(id) + "}");
            RewardTrace("{\"event\":\"streak\",\"days\":" + std::to_string(p.GetLianji()) + "}");
        }
    }
}

void DailyMissionManager::StepStreak(const DateTime& today) {
    auto& p = NewPlayerData::Instance();
    // Last counted 2019-03-31: finishing on 2019-04-01 is one day later and adds 1, while
    // 2019-04-03 is three days later and starts again at 1.
    if (auto last = StoredDate(kLastGetDate)) {
        // by whole dates, so a month boundary or a long gap counts as it should
        long long days = std::chrono::duration_cast<std::chrono::hours>(today - *last).count() / 24;
        if (days <= 0) return;  // already counted for this day (or the clock went back)
        p.SetLianji(days == 1 ? p.GetLianji() + 1 : 1);
    } else {
        // saves from before whole dates were kept: by the day of the month
        int d = today.Day();
        // From the 7th to the 8th the difference is 1 and the streak grows; from the 7th to the
        // 10th it is 3 and the streak restarts. The whole date stored below makes later calls take
        // the branch above.
        if (d - p.GetLastGetDay() > 1) p.SetLianji(1);
        else p.SetLianji(p.GetLianji() + 1);
    }
    p.SetLastGetDay(today.Day());
    char buf[32];
    p.SetText(kLastGetDate, DateText(today, buf));
}

int DailyMissionManager::GetDailyNumsByType(int type) const {
    if (type <= 0 || type > static_cast<int>(DmnList.size())) return 0;
    return DmnList[static_cast<size_t>(type - 1)];
}

bool DailyMissionManager::MissionCompleted(int dmId) const {
    auto& table = DailyMissionData::Instance();
    // Compares with at least, not equal, because one call may add several and step past the
    // target.
    return GetDailyNumsByType(table.GetDailyMissionType(dmId)) >= table.GetMissonNeedNum(dmId);
}

void DailyMissionManager::ClearAllDailyNums() {
    DmnList.assign(8, 0);
    SaveDailyNumsData();
}

void DailyMissionManager::ClearDailyNums(int dmType) {
    if (dmType >= 1 && dmType <= static_cast<int>(DmnList.size())) DmnList[static_cast<size_t>(dmType - 1)] = 0;
    SaveDailyNumsData();
}

void DailyMissionManager::SaveDailyNumsData() {
    // Clears the mark that makes the save hook call this again; the next counted action sets it.
    dirty_ = false;
    // "3;0;1;..." written into a kept buffer: a save point after a pickup allocates nothing
    numsText_.clear();
    for (size_t i = 0; i < DmnList.size(); ++i) {
        // An int of 32 bits needs at most 11 characters with its sign, so the conversion always
        // fits.
        char digits[16];
        auto end = std::to_chars(digits, digits + sizeof digits, DmnList[i]).ptr;
        if (i) numsText_ += ';';
        numsText_.append(digits, end);
    }
    NewPlayerData::Instance().SetDailyNumsStr(numsText_);
}

void DailyMissionManager::AddReward() {
    auto e = InfoEntries();
    // A text with fewer than four numbers has no kind or amount to pay.
    if (e.size() < 4) return;
    auto& p = NewPlayerData::Instance();
    const int kind = e[2], amount = e[3];
    if (kind == 3) p.AddDaiBi(amount);
    else if (kind == 2) p.AddJewel(amount);
    else if (kind == 1) p.AddCoin(amount);
    if (RewardTracing())  // the line is made only for a trace: the completion frame allocates less
        RewardTrace("{\"event\":\"reward\",\"id\":" + std::to_string(e[0]) + ",\"kind\":\"" + KindName(kind) +
                    "\",\"amount\":" + std::to_string(amount) + ",\"from\":\"mission\"}");
    if (GameMainUI::Instance) GameMainUI::Instance->ShowMissionReward(amount);
}

std::string DailyMissionManager::GetRewardPropsStr(int rewardId) {
    auto& t = RewardData::Instance();
    // One roll serves all rows, so they are not independent: with odds 100 and 30, a roll of 20
    // grants both and a roll of 50 only the first.
    const int r = RewardRandom::Range(0, 100);
    std::string out;
    for (int id = 1; id <= t.GetDataRow(); ++id) {
        if (t.GetRewardId(id) != rewardId || r >= t.GetOdds(id)) continue;
        int spread = t.GetNumFloat(id);
        // The upper bound is exclusive here too: 50 with a spread of 10 gives 40 to 59. Without a
        // spread the amount is fixed and no number is drawn.
        int amount = t.GetNum(id) + (spread > 0 ? RewardRandom::Range(-spread, spread) : 0);
        out += std::to_string(t.GetProp(id)) + ";" + std::to_string(amount) + "#";
    }
    // Drops the last '#', leaving text such as "1;50#2;3" for GetLianjiReward to split.
    if (!out.empty()) out.pop_back();
    return out;
}

// Rolls the rewards as text, reads them back and credits each. The result lists just what was
// credited: malformed entries and unknown kinds are skipped.
std::vector<DailyMissionManager::Granted> DailyMissionManager::GetLianjiReward(int rewardId) {
    std::vector<Granted> out;
    auto& p = NewPlayerData::Instance();
    auto entries = ConvertTool::StringToAnyTypeList<std::string>(GetRewardPropsStr(rewardId), '#');
    if (!entries) return out;
    for (auto& e : *entries) {
        auto pair = ConvertTool::StringToAnyTypeList<int>(e, ';');
        if (!pair || pair->size() < 2) continue;
        Granted g{(*pair)[0], (*pair)[1]};
        if (g.prop == 3) p.AddDaiBi(g.amount);
        else if (g.prop == 2) p.AddJewel(g.amount);
        else if (g.prop == 1) p.AddCoin(g.amount);
        else continue;
        out.push_back(g);
        RewardTrace("{\"event\":\"reward\",\"id\":" + std::to_string(rewardId) + ",\"kind\":\"" + KindName(g.prop) +
                    "\",\"amount\":" + std::to_string(g.amount) + ",\"from\":\"streak\"}");
    }
    return out;
}

TimeSpan DailyMissionManager::GetRemainingTimeSpan() {
    DateTime now = DateTime::Now();
    // Counts to the next midnight: 30 seconds at 23:59:30, and a full 24 hours at midnight itself.
    return (now.Date() + std::chrono::hours(24)) - now;
}

int DailyMissionManager::CurrentThreshold() {
    int i = NewPlayerData::Instance().GetLianjiReward();
    // A stored step outside 0 to 4 falls back to the first threshold instead of indexing past the
    // table.
    if (i < 0 || i > 4) i = 0;
    return kStreakThresholds[i];
}

} // namespace tavrin
