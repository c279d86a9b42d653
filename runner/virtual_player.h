#pragma once
#include "platform/core/behaviour.h"

namespace tavrin {

// The invisible node the run camera follows; the hero places it every frame.
class VirtualPlayer : public engine::Behaviour {
public:
    static inline VirtualPlayer* Instance = nullptr;
    void Awake() override { Instance = this; }
    void Init() {}
    ~VirtualPlayer() override {
        if (Instance == this) Instance = nullptr;
    }
};

} // namespace tavrin
