#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/time/routine.h"

namespace engine {

class Behaviour;

// Routines of one scene, each owned by a behaviour.
class RoutineScheduler {
public:
    // room for a busy scene's routines, so starting one rarely grows the list mid-game
    RoutineScheduler() { entries_.reserve(256); }
    ~RoutineScheduler();
    RoutineHandle Start(Behaviour* owner, std::string_view name, Routine routine);
    void Stop(RoutineHandle h);
    void Stop(Behaviour* owner, std::string_view name);
    void StopAll(Behaviour* owner);
    bool IsRunning(RoutineHandle h) const;
    // Resumes routines waiting for a frame, seconds or a condition.
    void ResumeFrameWaits();
    void ResumeEndOfFrame();
    size_t count() const;

private:
    struct Entry {
        Behaviour* owner;
        Routine::Handle handle;
        uint32_t id;
        // routine names are a few literals: kept once for the process, so starting one allocates nothing
        std::string_view name;
        bool running = false;
        bool dead = false;
    };
    void Step(size_t i);
    bool Due(const RoutinePromise& p) const;
    void Kill(Entry& e);
    void Compact();
    std::vector<Entry> entries_;
    uint32_t nextId_ = 1;
    bool hasDead_ = false;
    int iterating_ = 0;
};

// Named timed calls of one scene.
class InvokeScheduler {
public:
    // room for a busy scene's timed calls, so adding one rarely grows the list mid-game
    InvokeScheduler() { entries_.reserve(64); }
    void Add(Behaviour* owner, std::string name, double due, float interval, std::function<void()> fn);
    void Cancel(Behaviour* owner);
    void Cancel(Behaviour* owner, const std::string& name);
    bool IsInvoking(const Behaviour* owner, const std::string& name) const;
    void Run();

private:
    struct Entry {
        Behaviour* owner;
        std::string name;
        double due;
        float interval;  // < 0: once
        std::function<void()> fn;
        bool dead = false;
    };
    std::vector<Entry> entries_;
};

} // namespace engine
