#pragma once
// A list of listeners fired by widgets (button clicks, toggle and slider changes).
// Listeners may add or remove listeners, including themselves, while the event
// runs: an invocation calls the listeners present when it started, and a
// listener removed during the call is not called afterwards.
// Persistent listeners are the scene's own wiring (set by assembly code): they run
// first and RemoveAllListeners leaves them, so code that clears its own listeners
// never unwires the panel it sits in.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/log.h"

namespace engine::ui {

template <class... Args> class Event {
public:
    using Fn = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Fn fn) {
        auto e = std::make_shared<Entry>();
        e->id = nextId_++;
        e->fn = std::move(fn);
        entries_.push_back(std::move(e));
        return entries_.back()->id;
    }
    void RemoveListener(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->id == id) {
                (*it)->removed = true;
                entries_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }
    // Listeners added with AddListener (the persistent ones are not counted).
    int GetListenerCount() const { return static_cast<int>(entries_.size()); }
    void AddPersistentListener(Fn fn) { persistent_.push_back(std::make_shared<Fn>(std::move(fn))); }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }

    // A throwing listener is logged and the others still run.
    void Invoke(Args... args) {
        for (size_t i = 0, n = persistent_.size(); i < n; ++i) {
            std::shared_ptr<Fn> fn = persistent_[i];
            try {
                (*fn)(args...);
            } catch (const std::exception& ex) {
                LogLine(LogLevel::Error) << "interface listener failed: " << ex.what();
            } catch (...) {
                LogLine(LogLevel::Error) << "interface listener failed";
            }
        }
        if (entries_.empty()) return;
        // the snapshot keeps every listener alive while it runs, even if it removes itself
        std::vector<std::shared_ptr<Entry>> snapshot(entries_);
        for (auto& e : snapshot) {
            if (e->removed) continue;
            try {
                e->fn(args...);
            } catch (const std::exception& ex) {
                LogLine(LogLevel::Error) << "interface listener failed: " << ex.what();
            } catch (...) {
                LogLine(LogLevel::Error) << "interface listener failed";
            }
        }
    }

private:
    struct Entry {
        int id = 0;
        bool removed = false;
        Fn fn;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<std::shared_ptr<Fn>> persistent_;
    int nextId_ = 1;
};

} // namespace engine::ui
