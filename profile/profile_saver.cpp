#include "profile/profile_saver.h"

#include <chrono>
#include <exception>

#include <pthread.h>
#include <sched.h>

namespace tavrin {

ProfileSaver::ProfileSaver(WriteFn write) : write_(std::move(write)) {
    // the three buffers trade places; each is given a profile's room now, so no save point grows one
    held_.reserve(kRoom);
    pending_.reserve(kRoom);
    thread_ = std::thread([this] { Loop(); });
}

ProfileSaver::~ProfileSaver() {
    HandOver(true);
    {
        std::unique_lock lock(m_);
        idle_.wait(lock, [this] { return !hasPending_ && !writing_; });
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ProfileSaver::Submit(const std::string& snapshot) {
    // held_, pending_ and the writer's buffer trade places, each keeping its room
    if (hasHeld_) ++heldReplaced_;  // a snapshot never handed over is replaced by this one
    if (held_.capacity() < snapshot.size()) held_.reserve(snapshot.size() * 2);  // grows seldom as the profile does
    held_.assign(snapshot);
    hasHeld_ = true;
    HandOver(false);
}

void ProfileSaver::Pump() { HandOver(false); }

bool ProfileSaver::HandOver(bool wait) {
    if (!hasHeld_) return true;
    std::unique_lock lock(m_, std::defer_lock);
    if (wait) lock.lock();
    else if (!lock.try_lock()) return false;
    if (hasPending_) ++replaced_;
    replaced_ += heldReplaced_;
    heldReplaced_ = 0;
    pending_.swap(held_);
    hasPending_ = true;
    hasHeld_ = false;
    lock.unlock();
    // only a waiting caller wakes the writer; otherwise it finds the snapshot within 4 ms
    if (wait) wake_.notify_one();
    return true;
}

void ProfileSaver::Flush() {
    HandOver(true);
    std::unique_lock lock(m_);
    idle_.wait(lock, [this] { return !hasPending_ && !writing_; });
}

ProfileSaver::Outcome ProfileSaver::TakeOutcome() {
    // asked every frame: a saver holding the lock just now answers at the next one
    std::unique_lock lock(m_, std::try_to_lock);
    if (!lock.owns_lock()) return {};
    Outcome o = std::move(outcome_);
    outcome_ = Outcome{};
    return o;
}

long ProfileSaver::written() const {
    std::lock_guard lock(m_);
    return written_;
}

long ProfileSaver::replaced() const {
    std::lock_guard lock(m_);
    return replaced_;
}

void ProfileSaver::Loop() {
    {
        // a batch thread never preempts the game's thread when its timer wakes it
        sched_param none{};
        pthread_setschedparam(pthread_self(), SCHED_BATCH, &none);
    }
    std::string job;
    job.reserve(kRoom);
    std::unique_lock lock(m_);
    for (;;) {
        // looks for work every few milliseconds: a save point never wakes this thread, since
        // a wake-up from the frame let a busy machine's scheduler take the game's core for
        // milliseconds (measured 1-9 ms in the futex call); Flush and stopping wake it at once
        while (!hasPending_ && !stop_) wake_.wait_for(lock, std::chrono::milliseconds(4));
        if (!hasPending_ && stop_) return;
        job.swap(pending_);
        hasPending_ = false;
        writing_ = true;
        lock.unlock();
        std::string error;
        try {
            write_(job);
        } catch (const std::exception& e) {
            error = e.what();
            if (error.empty()) error = "unknown error";
        } catch (...) {
            error = "unknown error";
        }
        lock.lock();
        writing_ = false;
        ++written_;
        outcome_.finished = true;
        outcome_.error = std::move(error);
        if (!hasPending_) idle_.notify_all();
    }
}

} // namespace tavrin
