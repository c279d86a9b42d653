/*
 * Resumes routines when their waits are over and fires named calls at their due times. Start runs
 * a routine to its first wait at once; later passes test each wait and step those that are due. A
 * step can start or stop other routines, so entries are reached by index and dead ones are removed
 * only when no pass is running. Timed calls work alike: cancelling marks them, and Run removes
 * them at its end.
 */
#include "platform/time/routine_scheduler.h"

#include <cstring>
#include <functional>
#include <mutex>

#include <algorithm>
#include <exception>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/time/time.h"

namespace engine {

namespace {
// Absorbs rounding in summed frame times: a wait until 0.5 s is over at 0.4999995, not a frame
// later.
constexpr double kTimeSlack = 1e-6;

void ReportError(Behaviour* owner, std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        LogLine(LogLevel::Error) << "routine of '" << (owner ? owner->name() : std::string("?")) << "' failed: " << ex.what();
    } catch (...) {
        LogLine(LogLevel::Error) << "routine of '" << (owner ? owner->name() : std::string("?")) << "' failed";
    }
}
} // namespace

namespace {
// Routine names are a few literals; each is copied once into a table kept for the
// process, on static storage, so even a name's first start allocates nothing.
std::string_view Interned(std::string_view name) {
    if (name.empty()) return {};
    constexpr size_t kSlots = 1024;  // a power of two
    static std::mutex m;
    static std::string_view slots[kSlots];
    static char arena[32 * 1024];
    static size_t used = 0;
    std::lock_guard lock(m);
    auto keep = [&]() -> std::string_view {
        char* at = used + name.size() <= sizeof arena ? arena + used : new char[name.size()];  // kept for the process
        if (at == arena + used) used += name.size();
        std::memcpy(at, name.data(), name.size());
        return {at, name.size()};
    };
    size_t h = std::hash<std::string_view>{}(name) & (kSlots - 1);
    // Linear probing from the hash, wrapping from slot 1023 to 0. Slots are never cleared, so the
    // first one with null data proves the name is not in the table.
    for (size_t probe = 0; probe < kSlots; ++probe, h = (h + 1) & (kSlots - 1)) {
        if (!slots[h].data()) return slots[h] = keep();
        if (slots[h] == name) return slots[h];
    }
    return keep();  // the table is full: this name is kept on its own
}
} // namespace

RoutineScheduler::~RoutineScheduler() {
    // Destroying the outermost frame also destroys a nested routine awaited as a temporary, since
    // that Routine object lives in the awaiting frame.
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, std::string_view name, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint32_t id = nextId_++;
    // After 4294967295 the counter wraps to 0, which RoutineHandle reads as no routine, so 0 is
    // skipped.
    if (nextId_ == 0) nextId_ = 1;
    entries_.push_back(Entry{owner, h, id, Interned(name)});
    // Holds off Compact while the routine runs: a Stop called from inside it could otherwise shift
    // the entries and leave Step's index on another one.
    ++iterating_;
    Step(entries_.size() - 1);
    --iterating_;
    if (iterating_ == 0) Compact();
    return RoutineHandle{id};
}

void RoutineScheduler::Kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    hasDead_ = true;
    // A coroutine must not be destroyed while it executes, so a running one is only marked; Step
    // frees its frame after it has suspended.
    if (!e.running && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

void RoutineScheduler::Stop(RoutineHandle h) {
    for (auto& e : entries_)
        if (e.id == h.id) Kill(e);
    if (iterating_ == 0) Compact();
}

void RoutineScheduler::Stop(Behaviour* owner, std::string_view name) {
    for (auto& e : entries_)
        if (e.owner == owner && e.name == name) Kill(e);
    if (iterating_ == 0) Compact();
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) Kill(e);
    if (iterating_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    for (auto& e : entries_)
        if (e.id == h.id) return !e.dead;
    return false;
}

size_t RoutineScheduler::count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e.dead; }));
}

void RoutineScheduler::Step(size_t i) {
    if (entries_[i].dead) return;
    Routine::Handle top = entries_[i].handle;
    RoutinePromise& p = top.promise();
    p.wait = WaitKind::None;
    entries_[i].running = true;
    // The leaf is the innermost awaited routine; when it ends, its parent goes on within this same
    // call. A child's error is rethrown in the parent, so the one logged below has escaped the
    // outermost routine.
    p.leaf.resume();
    // the vector may have grown while the routine ran
    Entry& e = entries_[i];
    e.running = false;
    if (p.finished || e.dead) {
        if (p.finished && p.error) ReportError(e.owner, p.error);
        e.dead = true;
        hasDead_ = true;
        e.handle.destroy();
        e.handle = {};
    }
}

bool RoutineScheduler::Due(const RoutinePromise& p) const {
    switch (p.wait) {
    // The frame test makes each wait here last into a later frame: WaitSeconds(0) begun in frame
    // 10 resumes in frame 11 at the earliest.
    case WaitKind::NextFrame: return Time::frameCount > p.waitFrame;
    case WaitKind::Seconds: return Time::frameCount > p.waitFrame && Time::time + kTimeSlack >= p.waitUntil;
    case WaitKind::RealtimeSeconds:
        return Time::frameCount > p.waitFrame && Time::realtimeSinceStartup + kTimeSlack >= p.waitUntil;
    case WaitKind::Until: return Time::frameCount > p.waitFrame && p.until && p.until();
    // EndOfFrame waits land here too; ResumeEndOfFrame picks them up.
    default: return false;
    }
}

void RoutineScheduler::ResumeFrameWaits() {
    ++iterating_;
    // Routines started during the pass lie beyond n; Start has already run them to their first
    // wait.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].dead) continue;
        bool due = false;
        try {
            // A WaitUntil condition may throw; its routine is then logged and ended, and the pass
            // goes on.
            due = Due(entries_[i].handle.promise());
        } catch (...) {
            ReportError(entries_[i].owner, std::current_exception());
            Kill(entries_[i]);
            continue;
        }
        if (due) Step(i);
    }
    --iterating_;
    if (iterating_ == 0) Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++iterating_;
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!entries_[i].dead && entries_[i].handle.promise().wait == WaitKind::EndOfFrame) Step(i);
    }
    --iterating_;
    if (iterating_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    if (!hasDead_) return;
    std::erase_if(entries_, [](const Entry& e) { return e.dead && !e.running; });
    hasDead_ = false;
}

// ---- timed calls ----

void InvokeScheduler::Add(Behaviour* owner, std::string name, double due, float interval, std::function<void()> fn) {
    entries_.push_back(Entry{owner, std::move(name), due, interval, std::move(fn)});
}

void InvokeScheduler::Cancel(Behaviour* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.dead = true;
}

void InvokeScheduler::Cancel(Behaviour* owner, const std::string& name) {
    for (auto& e : entries_)
        if (e.owner == owner && e.name == name) e.dead = true;
}

bool InvokeScheduler::IsInvoking(const Behaviour* owner, const std::string& name) const {
    for (auto& e : entries_)
        if (!e.dead && e.owner == owner && e.name == name) return true;
    return false;
}

void InvokeScheduler::Run() {
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].dead || Time::time + kTimeSlack < entries_[i].due) continue;
        // moved out while it runs: the call may add entries (the vector may grow), and
        // moving, unlike copying, never allocates
        std::function<void()> fn = std::move(entries_[i].fn);
        bool repeating = entries_[i].interval >= 0;
        if (repeating) {
            // Counts from the due time, not from now, so lateness does not add up: due at 2.0 with
            // interval 0.5 and run at 2.03, it is next due at 2.5. An interval of 0 becomes 0.0001
            // s, and an entry fires at most once per Run, however far behind.
            entries_[i].due += std::max(entries_[i].interval, 1e-4f);
        } else {
            entries_[i].dead = true;
        }
        Behaviour* owner = entries_[i].owner;
        try {
            fn();
        } catch (const std::exception& ex) {
            LogLine(LogLevel::Error) << "timed call on '" << owner->name() << "' failed: " << ex.what();
        } catch (...) {
            LogLine(LogLevel::Error) << "timed call on '" << owner->name() << "' failed";
        }
        if (repeating && !entries_[i].fn) entries_[i].fn = std::move(fn);
    }
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

} // namespace engine
