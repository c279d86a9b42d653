#pragma once
// Writes snapshots of the profile on a thread of its own, so a save point costs
// the frame only the capture: the frame neither waits for the writer's lock nor wakes
// it (the writer looks for work every 4 ms; Flush wakes it at once). The latest snapshot wins (one not yet started is
// replaced), writes never overlap, and Flush waits until what was submitted is
// on disk. Results come back to the thread that asks (the main one).
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace tavrin {

class ProfileSaver {
public:
    // Writes one snapshot; throws on failure. Runs on the saver thread.
    using WriteFn = std::function<void(const std::string& snapshot)>;
    explicit ProfileSaver(WriteFn write);
    // Waits for the last write, then stops the thread.
    ~ProfileSaver();
    ProfileSaver(const ProfileSaver&) = delete;
    ProfileSaver& operator=(const ProfileSaver&) = delete;

    // Copied into a buffer the saver keeps, so a save point allocates nothing once the
    // buffers have the profile's size. Never waits for the saver thread: when that one holds
    // the lock (a busy machine may stop it there for milliseconds), the snapshot is handed
    // over by the next Pump or Flush.
    void Submit(const std::string& snapshot);
    // Hands over a snapshot Submit kept back, if the saver can take it now (once a frame).
    void Pump();
    // Returns once every submitted snapshot is written or replaced by a later one that is.
    void Flush();

    // What the writes finished since the last call told: whether any finished, and the
    // error of the latest one (empty when it worked).
    struct Outcome {
        bool finished = false;
        std::string error;
    };
    Outcome TakeOutcome();

    // snapshots whose write finished (worked or not), and those replaced before theirs began
    long written() const;
    long replaced() const;

private:
    static constexpr size_t kRoom = 16 * 1024;  // a profile is a few kilobytes
    void Loop();
    WriteFn write_;
    mutable std::mutex m_;
    std::condition_variable wake_, idle_;
    bool HandOver(bool wait);
    std::string pending_;
    std::string held_;  // the submitting thread's: a snapshot not yet handed over
    bool hasHeld_ = false;
    long heldReplaced_ = 0;
    bool hasPending_ = false, writing_ = false, stop_ = false;
    Outcome outcome_;
    long written_ = 0, replaced_ = 0;
    std::thread thread_;
};

} // namespace tavrin
