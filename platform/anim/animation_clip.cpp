/*
 * Builds the keyframe tracks and events of a clip and works out a track's value at a given time.
 * The track builders store through AddTrack, which puts the keys in time order; Sample relies on
 * that order and on there being at least one key. Single-number tracks carry their value in x, so
 * one key type and one Sample serve them as well.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

AnimationClip& AnimationClip::AddTrack(Property p, std::vector<Key> keys, std::string path, Interpolation i,
                                       std::function<void(Animator&, float)> setter) {
    // Sample reads the first and last key without a check, so an empty track must not get in.
    if (keys.empty()) throw std::invalid_argument("animation clip " + name + ": a track needs at least one key");
    // Stable, so two keys at one time keep the order given and make a jump: with 5 then 9 both at
    // time 1, between other keys, Sample returns 9 at exactly 1.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    Track t;
    t.property = p;
    t.path = std::move(path);
    t.interpolation = i;
    t.keys = std::move(keys);
    t.setter = std::move(setter);
    tracks_.push_back(std::move(t));
    return *this;
}

AnimationClip& AnimationClip::Position(std::vector<Key> keys, std::string path, Interpolation i) {
    return AddTrack(Property::Position, std::move(keys), std::move(path), i);
}
AnimationClip& AnimationClip::Scale(std::vector<Key> keys, std::string path, Interpolation i) {
    return AddTrack(Property::Scale, std::move(keys), std::move(path), i);
}
AnimationClip& AnimationClip::Rotation(std::vector<Key> keys, std::string path, Interpolation i) {
    return AddTrack(Property::Rotation, std::move(keys), std::move(path), i);
}

static std::vector<AnimationClip::Key> ScalarKeys(const std::vector<std::pair<float, float>>& in) {
    std::vector<AnimationClip::Key> out;
    out.reserve(in.size());
    for (auto& [t, v] : in) out.push_back(AnimationClip::Key{t, Vec3{v, 0, 0}});
    return out;
}

AnimationClip& AnimationClip::Alpha(std::vector<std::pair<float, float>> keys, std::string path, Interpolation i) {
    return AddTrack(Property::Alpha, ScalarKeys(keys), std::move(path), i);
}

AnimationClip& AnimationClip::Custom(std::vector<std::pair<float, float>> keys,
                                     std::function<void(Animator&, float)> setter, Interpolation i) {
    if (!setter) throw std::invalid_argument("animation clip " + name + ": a custom track needs a setter");
    return AddTrack(Property::Custom, ScalarKeys(keys), "", i, std::move(setter));
}

AnimationClip& AnimationClip::AddEvent(float time, std::function<void(Animator&)> fn) {
    events_.push_back(Event{time, false, std::move(fn)});
    return *this;
}

AnimationClip& AnimationClip::AddEventAtEnd(std::function<void(Animator&)> fn) {
    events_.push_back(Event{0, true, std::move(fn)});
    return *this;
}

Vec3 AnimationClip::Sample(const Track& track, float time) {
    const auto& k = track.keys;
    // written so a time that is not a number takes the first key, not a search past the end
    if (!(time > k.front().time)) return k.front().value;
    if (time >= k.back().time) return k.back().value;
    // The two checks above leave a time inside the keys, so hi is neither the first key nor the
    // end and lo exists.
    auto hi = std::upper_bound(k.begin(), k.end(), time, [](float t, const Key& key) { return t < key.time; });
    auto lo = hi - 1;
    float span = hi->time - lo->time;
    float u = span > 0 ? (time - lo->time) / span : 1.f;
    switch (track.interpolation) {
    case Interpolation::Constant: return lo->value;
    // Eases in and out: a quarter of the way becomes 0.0625 * 2.5, about 0.156.
    case Interpolation::Smooth: u = u * u * (3.f - 2.f * u); break;
    case Interpolation::Linear: break;
    }
    return lo->value + (hi->value - lo->value) * u;
}

float AnimationClip::ClipTime(float stateTime) const {
    if (length <= 0) return 0;
    if (loop) {
        // fmod keeps the sign, so with length 1 a time of -0.25 stays -0.25 and is moved to 0.75.
        float t = std::fmod(stateTime, length);
        return t < 0 ? t + length : t;
    }
    return std::clamp(stateTime, 0.f, length);
}

} // namespace engine
