#pragma once
// Subscriber list for gesture events. Safe to add or remove subscribers from inside a
// callback (removal takes effect at once; additions are called from the next event).
// Calling allocates nothing.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/log.h"

namespace engine {

template <class... Args> class CallbackList {
public:
    using Fn = std::function<void(Args...)>;

    int Add(Fn fn) {
        int id = nextId_++;
        slots_.push_back(Slot{id, std::make_shared<Fn>(std::move(fn))});
        return id;
    }
    void Remove(int id) {
        for (auto& s : slots_)
            if (s.id == id) {
                s.id = 0;
                s.fn.reset();
            }
        if (depth_ == 0) Compact();
    }
    void Clear() {
        for (auto& s : slots_) {
            s.id = 0;
            s.fn.reset();
        }
        if (depth_ == 0) Compact();
    }
    size_t size() const {
        size_t n = 0;
        for (auto& s : slots_) n += s.id != 0;
        return n;
    }

    // One failing subscriber is logged and does not stop the others.
    void Invoke(Args... args) {
        ++depth_;
        size_t n = slots_.size();
        for (size_t i = 0; i < n; ++i) {
            std::shared_ptr<Fn> fn = slots_[i].fn;  // keeps it alive if it removes itself
            if (!fn) continue;
            try {
                (*fn)(args...);
            } catch (const std::exception& e) {
                LogLine(LogLevel::Error) << "gesture handler failed: " << e.what();
            } catch (...) {
                LogLine(LogLevel::Error) << "gesture handler failed";
            }
        }
        if (--depth_ == 0) Compact();
    }

private:
    struct Slot {
        int id;
        std::shared_ptr<Fn> fn;
    };
    void Compact() { std::erase_if(slots_, [](const Slot& s) { return s.id == 0; }); }
    std::vector<Slot> slots_;
    int nextId_ = 1;
    int depth_ = 0;
};

} // namespace engine
