/*
 * Queues functions from any thread under a mutex and runs them in posting order on the thread that
 * calls Drain.
 */
#include "platform/core/main_thread.h"

#include <exception>
#include <mutex>
#include <vector>

#include "platform/core/log.h"

namespace engine {
namespace {
std::mutex& Mutex() { static std::mutex m; return m; }
std::vector<std::function<void()>>& Queue() { static std::vector<std::function<void()>> q; return q; }
} // namespace

void MainThread::Post(std::function<void()> fn) {
    std::lock_guard lock(Mutex());
    Queue().push_back(std::move(fn));
}

int MainThread::Drain() {
    // Static so that the two vectors trade storage at each swap and keep their capacity.
    static std::vector<std::function<void()>> running;
    {
        std::lock_guard lock(Mutex());
        if (Queue().empty()) return 0;
        // The lock ends with the swap, so running work may Post; that waits for the next Drain.
        running.swap(Queue());
    }
    int n = 0;
    for (auto& fn : running) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogLine(LogLevel::Error) << "posted work failed: " << e.what();
        } catch (...) {
            LogLine(LogLevel::Error) << "posted work failed";
        }
        // Work that threw is counted too.
        ++n;
    }
    running.clear();
    return n;
}

} // namespace engine
