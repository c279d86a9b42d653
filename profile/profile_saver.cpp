#include "profile/profile_saver.h"

#include <exception>

namespace tavrin {

ProfileSaver::ProfileSaver(WriteFn write) : write_(std::move(write)), thread_([this] { Loop(); }) {}

ProfileSaver::~ProfileSaver() {
    {
        std::unique_lock lock(m_);
        idle_.wait(lock, [this] { return !hasPending_ && !writing_; });
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ProfileSaver::Submit(const std::string& snapshot) {
    {
        std::lock_guard lock(m_);
        if (hasPending_) ++replaced_;
        // pending_ and the writer's buffer trade places at each write, both keeping their room
        pending_.assign(snapshot);
        hasPending_ = true;
    }
    wake_.notify_one();
}

void ProfileSaver::Flush() {
    std::unique_lock lock(m_);
    idle_.wait(lock, [this] { return !hasPending_ && !writing_; });
}

ProfileSaver::Outcome ProfileSaver::TakeOutcome() {
    std::lock_guard lock(m_);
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
    std::string job;
    std::unique_lock lock(m_);
    for (;;) {
        wake_.wait(lock, [this] { return hasPending_ || stop_; });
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
