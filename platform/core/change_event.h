#pragma once
// A multicast change notification carrying one value. Some are raised every frame,
// so raising allocates nothing: handlers added during a raise are called from the
// next raise on, handlers removed during a raise are not called again. Main thread.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class ChangeEvent {
public:
    using Fn = std::function<void(T value)>;

    // Returns a token for Remove.
    int Add(Fn fn) {
        (raising_ ? added_ : handlers_).push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    void Remove(int id) {
        if (id <= 0) return;
        if (raising_) {
            // the handler may be the one running: keep its storage until the raise is over
            for (auto& e : handlers_)
                if (e.id == id) e.id = 0;
            std::erase_if(added_, [id](const Entry& e) { return e.id == id; });
            return;
        }
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() {
        if (raising_) {
            for (auto& e : handlers_) e.id = 0;
            added_.clear();
            return;
        }
        handlers_.clear();
    }
    bool empty() const { return size() == 0; }
    size_t size() const {
        size_t n = added_.size();
        for (auto& e : handlers_) n += e.id != 0;
        return n;
    }
    // Calls every handler in the order added. A handler that throws ends the raise
    // (the caller's handler fails, as any exception does) but leaves the event usable.
    void Raise(T value) {
        struct Depth {
            ChangeEvent& ev;
            explicit Depth(ChangeEvent& e) : ev(e) { ++ev.raising_; }
            ~Depth() {
                if (--ev.raising_ == 0) ev.Settle();
            }
        } depth(*this);
        // by index: a nested raise or a removal leaves the list where it is
        for (size_t i = 0, n = handlers_.size(); i < n; ++i)
            if (handlers_[i].id != 0) handlers_[i].fn(value);
    }

private:
    struct Entry {
        int id;
        Fn fn;
    };
    void Settle() {
        std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
        for (auto& e : added_) handlers_.push_back(std::move(e));
        added_.clear();
    }
    std::vector<Entry> handlers_;
    std::vector<Entry> added_;  // subscribed during a raise
    int nextId_ = 0;
    int raising_ = 0;
};

} // namespace engine
