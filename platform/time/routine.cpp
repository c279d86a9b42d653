#include "platform/time/routine.h"

#include <cstddef>
#include <mutex>
#include <new>

#include "platform/time/time.h"

namespace engine {

namespace {
// Size classes of 64 bytes up to 4 KiB; larger frames go straight to the heap.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;
// a class that runs dry gets this many frames at once (many coins pulled by the magnet
// at the same time each run a routine)
constexpr std::size_t kBatch = 32;
struct FreeBlock { FreeBlock* next; };
// The first batches of every class are cut from this block, which is no heap memory (its
// pages are touched only when used): a routine of a size first started deep into a game
// allocates nothing. Only a game with more frames alive at once than this holds goes to the heap.
alignas(std::max_align_t) unsigned char gArena[1 << 20];
std::size_t gArenaUsed = 0;
struct FrameCache {
    std::mutex lock;  // routines live on the main thread; the lock only guards misuse
    FreeBlock* lists[kClasses] = {};
};
FrameCache& Cache() {
    // never destroyed: frames may still be freed while statics go at exit (and no heap: the
    // first routine may start in any frame)
    alignas(FrameCache) static unsigned char at[sizeof(FrameCache)];
    static FrameCache* c = new (at) FrameCache;
    return *c;
}
std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }
} // namespace

void* RoutinePromise::operator new(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    FrameCache& cache = Cache();
    std::lock_guard guard(cache.lock);
    FreeBlock*& head = cache.lists[c];
    if (!head) {
        // never given back: the blocks stay in this class's list for the process
        const std::size_t bytes = c * kGrain * kBatch;
        unsigned char* chunk;
        if (gArenaUsed + bytes <= sizeof gArena) {
            chunk = gArena + gArenaUsed;
            gArenaUsed += bytes;
        } else {
            chunk = static_cast<unsigned char*>(::operator new(bytes));
        }
        for (std::size_t i = 0; i < kBatch; ++i) {
            auto* b = reinterpret_cast<FreeBlock*>(chunk + i * c * kGrain);
            b->next = head;
            head = b;
        }
    }
    FreeBlock* b = head;
    head = b->next;
    return b;
}

void RoutinePromise::operator delete(void* p, std::size_t size) noexcept {
    std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    FrameCache& cache = Cache();
    std::lock_guard guard(cache.lock);
    FreeBlock*& head = cache.lists[c];
    b->next = head;
    head = b;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool Routine::await_ready() const noexcept { return !h_ || h_.done(); }

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<RoutinePromise> parent) noexcept {
    auto& child = h_.promise();
    child.parent = &parent.promise();
    child.root = parent.promise().root;
    child.root->leaf = h_;
    child.root->wait = WaitKind::None;
    return h_;  // run the child now, up to its first wait
}

void Routine::await_resume() {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept {
    auto& p = h.promise();
    p.finished = true;
    if (p.parent) {
        auto ph = std::coroutine_handle<RoutinePromise>::from_promise(*p.parent);
        p.root->leaf = ph;
        return ph;  // the awaiting routine goes on in the same step
    }
    return std::noop_coroutine();
}

namespace {
void SetWait(std::coroutine_handle<RoutinePromise> h, WaitKind k, double until) {
    auto* root = h.promise().root;
    root->wait = k;
    root->waitFrame = Time::frameCount;
    root->waitUntil = until;
}
} // namespace

void WaitSeconds::await_suspend(std::coroutine_handle<RoutinePromise> h) const noexcept {
    SetWait(h, WaitKind::Seconds, Time::time + seconds);
}
void WaitSecondsRealtime::await_suspend(std::coroutine_handle<RoutinePromise> h) const noexcept {
    SetWait(h, WaitKind::RealtimeSeconds, Time::realtimeSinceStartup + seconds);
}
void NextFrame::await_suspend(std::coroutine_handle<RoutinePromise> h) const noexcept {
    SetWait(h, WaitKind::NextFrame, 0);
}
void EndOfFrame::await_suspend(std::coroutine_handle<RoutinePromise> h) const noexcept {
    SetWait(h, WaitKind::EndOfFrame, 0);
}
void WaitUntil::await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept {
    SetWait(h, WaitKind::Until, 0);
    h.promise().root->until = std::move(pred);
}

} // namespace engine
