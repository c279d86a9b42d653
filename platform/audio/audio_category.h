#pragma once
#include <string>

namespace engine {

// A named group of audio items sharing a volume and a pause switch ("Music", "Sound").
class AudioCategory {
public:
    explicit AudioCategory(std::string name, float volume = 1.f) : name_(std::move(name)), volume_(volume) {}
    const std::string& name() const { return name_; }
    float volume() const { return volume_; }
    bool paused() const { return paused_; }

private:
    friend class AudioToolkit;
    std::string name_;
    float volume_;
    bool paused_ = false;
};

} // namespace engine
