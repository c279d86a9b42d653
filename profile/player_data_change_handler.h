#pragma once
// A multicast change event carrying the new value. Subscribing and unsubscribing
// may happen from any thread; raising happens on the main thread.
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace tavrin {

template <class T>
class PlayerDataChangeHandler {
public:
    using Fn = std::function<void(T value)>;

    // Returns a token for Remove.
    int Add(Fn fn) {
        std::lock_guard lock(mutex_);
        handlers_.emplace_back(++next_, std::move(fn));
        return next_;
    }
    void Remove(int token) {
        std::lock_guard lock(mutex_);
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->first == token) {
                handlers_.erase(it);
                return;
            }
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    bool HasSubscribers() const {
        std::lock_guard lock(mutex_);
        return !handlers_.empty();
    }
    size_t Count() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }
    // Calls every subscriber in the order added; a handler may unsubscribe itself.
    void Invoke(T value) const {
        std::vector<std::pair<int, Fn>> copy;
        {
            std::lock_guard lock(mutex_);
            if (handlers_.empty()) return;
            copy = handlers_;
        }
        for (auto& h : copy) h.second(value);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, Fn>> handlers_;
    int next_ = 0;
};

} // namespace tavrin
