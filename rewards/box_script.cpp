/*
 * Drives the treasure-box display from two independent waits: the countdown to the next free box
 * and the opening time of the first hang-on box. Update polls the free-box target each frame, but
 * reads the hang-on list only through a deadline that RefreshIcons has worked out. So RefreshIcons
 * has to run again after the list changes, or the icons keep following the old deadline. The
 * target is cached in state that outlives one read, and the hang-on list is mended on reading,
 * which may write the profile back.
 */
#include "rewards/box_script.h"

#include <cstdio>

#include "foundation/treasure_box_data.h"
#include "platform/content/prefs.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "rewards/time_server.h"
#include "runflow/run_ui_common.h"

namespace tavrin {

namespace {
// The profile keeps the target too: it is saved with the box's rewards, so quitting
// between the two writes can neither lose the box nor open it twice.
constexpr const char* kProfileTarget = "FreeTBTarget";
const std::string kLastOpenKey = "LastOpenFreeTBTime";
} // namespace

std::string BoxScript::DateToString(const DateTime& d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d|%d|%d|%d|%d|%d", d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute(), d.Second());
    return buf;
}

// Inverse of DateToString. The %n count must equal the text's length, so trailing characters are
// refused: "2024|1|2|3|4|5x" stops at 14 of 15 characters and gives nothing.
std::optional<DateTime> BoxScript::StringToDate(const std::string& s) {
    int v[6] = {};
    int n = 0;
    if (std::sscanf(s.c_str(), "%d|%d|%d|%d|%d|%d%n", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &n) != 6 ||
        n != static_cast<int>(s.size()))
        return std::nullopt;
    try {
        return DateTime::FromCivil(v[0], v[1], v[2], v[3], v[4], v[5]);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// An exact hit on the hour counts as today's boundary unless strict is set, in which case the
// result is a full day later.
DateTime BoxScript::NextBoundary(const DateTime& now, bool strict) {
    DateTime t = now.Date() + std::chrono::hours(kFreeBoxHour);
    if (now > t || (strict && now == t)) t = t + std::chrono::hours(24);
    return t;
}

// Clearing targetRead is what makes the next TargetTime read both stores again.
void BoxScript::ResetStatic() {
    targetTime = DateTime();
    targetRead = false;
    needTime = 0;
}

DateTime BoxScript::TargetTime() {
    if (!targetRead) {
        std::optional<DateTime> pref, saved;
        if (engine::Prefs::HasKey(kTargetKey)) {
            pref = StringToDate(engine::Prefs::GetString(kTargetKey));
            if (!pref)
                engine::LogLine(engine::LogLevel::Warning) << "treasure boxes: \"TargetTime\" is not a date: \""
                                                           << engine::Prefs::GetString(kTargetKey) << "\"";
        }
        std::string p = NewPlayerData::Instance().GetText(kProfileTarget);
        if (!p.empty()) saved = StringToDate(p);
        if (pref || saved) {
            // SetTargetTime writes the profile but not the pref, so the two can differ; the later
            // date wins, and an older copy cannot bring back a target already passed.
            targetTime = pref && saved ? std::max(*pref, *saved) : pref ? *pref : *saved;
        } else {
            targetTime = NextBoundary(TimeServer::Now());
            engine::Prefs::SetString(kTargetKey, DateToString(targetTime));
        }
        targetRead = true;
    }
    return targetTime;
}

void BoxScript::SetTargetTime(const DateTime& target) {
    targetTime = target;
    targetRead = true;
    NewPlayerData::Instance().SetText(kProfileTarget, DateToString(target));
}

int BoxScript::NeedTime() {
    DateTime now = TimeServer::Now();
    DateTime t = TargetTime();
    // The cast drops fractions: 90.7 seconds left reads as 90, and the last partial second as 0.
    needTime = now > t ? 0 : static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(t - now).count());
    return needTime;
}

// Seconds since the box was started; a missing or unreadable start counts as 0, the same as one
// just begun.
double BoxScript::ElapsedOf(const HangonTBData& box) {
    if (box.beginTime.empty()) return 0;
    auto begin = DateTime::TryParse(box.beginTime);
    if (!begin) return 0;
    return std::chrono::duration<double>(TimeServer::Now() - *begin).count();
}

std::vector<HangonTBData> BoxScript::SaneHangonList() {
    auto& p = NewPlayerData::Instance();
    std::vector<HangonTBData> list;
    try {
        list = p.GetHangonTBList();
    } catch (const std::exception& e) {
        engine::LogLine(engine::LogLevel::Warning) << "treasure boxes: the hang-on list \"" << p.GetText("HangonTBList")
                                                   << "\" is not readable (" << e.what() << "); starting empty";
        // Storing the empty list at once means the next call finds a readable one instead of
        // failing again.
        p.SetHangonTBList({});
        return {};
    }
    std::vector<HangonTBData> sane;
    bool mended = false;
    for (auto& b : list) {
        int t = static_cast<int>(b.type);
        if (t != 2 && t != 3 && t != 4) {
            engine::LogLine(engine::LogLevel::Warning) << "treasure boxes: hang-on box of unknown kind " << t << " dropped";
            mended = true;
            continue;
        }
        // Counts kept boxes, so dropped kinds use up no slot: kinds 2, 9, 3, 4, 2 lose only the 9
        // and still give four.
        if (sane.size() == 4) {
            engine::LogLine(engine::LogLevel::Warning) << "treasure boxes: more than four hang-on boxes; the rest dropped";
            mended = true;
            break;
        }
        if (!b.beginTime.empty()) {
            auto begin = DateTime::TryParse(b.beginTime);
            // Only the first kept box may be running. If an unknown kind ahead of it was dropped,
            // the next box becomes first and keeps its start.
            if (!begin || !sane.empty()) {
                engine::LogLine(engine::LogLevel::Warning)
                    << "treasure boxes: hang-on box " << sane.size() + 1 << " has "
                    << (begin ? "a start though it is not first" : "an unreadable start \"" + b.beginTime + "\"")
                    << "; it waits again from the start";
                b.beginTime.clear();
                mended = true;
            } else if (*begin > TimeServer::Now()) {
                // the clock went back: the wait starts over rather than ending early later
                engine::LogLine(engine::LogLevel::Warning) << "treasure boxes: the first box started in the future ("
                                                           << b.beginTime << "); its wait starts again now";
                b.beginTime = TimeServer::Now().ToString();
                mended = true;
            } else if (begin->ToString() != b.beginTime) {
                b.beginTime = begin->ToString();  // one text form from now on
                mended = true;
            }
        }
        sane.push_back(b);
    }
    // Setting the list saves the profile, so an unchanged list is not written back.
    if (mended) p.SetHangonTBList(sane);
    return sane;
}

void BoxScript::OnDestroy() {
    // Another box script may have registered itself since; its pointer must survive this one's
    // end.
    if (Instance == this) Instance = nullptr;
}

void BoxScript::OnEnable() { RefreshIcons(); }

void BoxScript::Update() {
    int need = NeedTime();
    // The text is formatted again only when the whole second changes, not every frame.
    if (need != shownSeconds_) {
        shownSeconds_ = need;
        if (RefreshFreeText) RefreshFreeText->text = TimeServer::SecondToHour(static_cast<float>(need));
    }
    if (HangonText && !HangonText->text.empty()) HangonText->text.clear();
    if (firstDoneAt_ && TimeServer::Now() >= *firstDoneAt_) {
        // Cleared so the switch to the opened icons happens once per deadline.
        firstDoneAt_.reset();
        SetShown(DaKai, true);
        SetShown(GuanBi, false);
        SetShown(ChuiZi, false);
    }
    bool ready = need <= 0;
    SetShown(RefreshFree, !ready);
    SetShown(RefreshBigHangon, !ready);
    SetShown(FreeGuanBi, !ready);
    SetShown(FreeOpen, ready);
}

void BoxScript::ButtonBox() {
    auto& p = NewPlayerData::Instance();
    // Only an empty text is filled in, so later presses leave the first recorded time alone.
    if (p.GetText(kLastOpenKey).empty()) p.SetLastOpenFreeTBTime(TimeServer::Now());
    RefreshIcons();
}

void BoxScript::RefreshIcons() {
    // The early returns below must not leave a deadline from a previous list for Update to act on.
    firstDoneAt_.reset();
    auto list = SaneHangonList();
    if (list.empty()) {
        SetShown(DaKai, false);
        SetShown(GuanBi, true);
        SetShown(ChuiZi, false);
        return;
    }
    // Not started yet: closed like an empty slot, and without ChuiZi, which shows only while a
    // wait is running.
    if (list[0].beginTime.empty()) {
        SetShown(DaKai, false);
        SetShown(GuanBi, true);
        SetShown(ChuiZi, false);
        return;
    }
    const int wait = TreasureBoxData::Instance().GetTB(list[0].type).time;
    bool done = ElapsedOf(list[0]) >= wait;
    SetShown(DaKai, done);
    SetShown(GuanBi, !done);
    SetShown(ChuiZi, !done);
    // With a wait of 3600 and a start 3500 seconds ago, the deadline lies 100 seconds ahead, and
    // Update swaps the icons then without parsing the list again.
    if (!done)
        if (auto begin = DateTime::TryParse(list[0].beginTime)) firstDoneAt_ = *begin + std::chrono::seconds(wait);
}

} // namespace tavrin
