#include "platform/time/routine.h"

#include "platform/time/time.h"

namespace engine {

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
    SetWait(h, WaitKind::RealtimeSeconds, Time::unscaledTime + seconds);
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
