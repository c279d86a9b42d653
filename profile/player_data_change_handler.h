#pragma once
// A profile change event carrying the new value (main thread, raising allocates nothing).
#include "platform/core/change_event.h"

namespace tavrin {

template <class T>
class PlayerDataChangeHandler : public engine::ChangeEvent<T> {
public:
    bool HasSubscribers() const { return !this->empty(); }
    size_t Count() const { return this->size(); }
    void Invoke(T value) { this->Raise(value); }
};

} // namespace tavrin
