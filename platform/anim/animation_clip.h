#pragma once
// A small keyframed clip for interface animations: local position, scale, rotation
// (Euler degrees) and colour alpha of the animator's object or of a child found by
// path, custom float tracks, and events at a time or at the end. Played as a state
// of an AnimatorController (AnimatorController::AddState(path, clip)).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class Animator;
class Transform;

class AnimationClip {
public:
    enum class Interpolation { Linear, Smooth, Constant };
    enum class Property { Position, Scale, Rotation, Alpha, Custom };
    struct Key {
        float time;
        Vec3 value;  // alpha and custom tracks use value.x
    };
    struct Track {
        Property property = Property::Position;
        std::string path;  // child path below the animator's object; "" is the object itself
        Interpolation interpolation = Interpolation::Linear;
        std::vector<Key> keys;  // sorted by time
        std::function<void(Animator&, float)> setter;  // custom tracks
    };
    struct Event {
        float time = 0;
        bool atEnd = false;  // fires at `length`, whatever length is set to later
        std::function<void(Animator&)> fn;
    };

    explicit AnimationClip(std::string name = "", float length = 1, bool loop = false)
        : name(std::move(name)), length(length), loop(loop) {}

    std::string name;
    float length = 1;  // seconds
    bool loop = false;

    AnimationClip& Position(std::vector<Key> keys, std::string path = "", Interpolation i = Interpolation::Linear);
    AnimationClip& Scale(std::vector<Key> keys, std::string path = "", Interpolation i = Interpolation::Linear);
    AnimationClip& Rotation(std::vector<Key> keys, std::string path = "", Interpolation i = Interpolation::Linear);
    // keys' value.x is the alpha; sent to every AnimatedAlpha component on the target
    AnimationClip& Alpha(std::vector<std::pair<float, float>> keys, std::string path = "",
                         Interpolation i = Interpolation::Linear);
    AnimationClip& Custom(std::vector<std::pair<float, float>> keys, std::function<void(Animator&, float)> setter,
                          Interpolation i = Interpolation::Linear);
    AnimationClip& AddEvent(float time, std::function<void(Animator&)> fn);
    AnimationClip& AddEventAtEnd(std::function<void(Animator&)> fn);

    const std::vector<Track>& tracks() const { return tracks_; }
    const std::vector<Event>& events() const { return events_; }

    // Value of a track at `time` seconds (clamped to its keys).
    static Vec3 Sample(const Track& track, float time);
    // Time in the clip of a state time (wrapped when looping, else clamped to the length).
    float ClipTime(float stateTime) const;

private:
    AnimationClip& AddTrack(Property p, std::vector<Key> keys, std::string path, Interpolation i,
                            std::function<void(Animator&, float)> setter = nullptr);
    std::vector<Track> tracks_;
    std::vector<Event> events_;
};

} // namespace engine
