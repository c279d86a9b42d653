/*
 * Builds and checks the data of an animation controller. Layers come into being as state paths
 * name them, and transitions keep the names of destinations and parameters until Validate turns
 * them into indices, so a transition may name a state added later. Structural edits raise one
 * version counter, which states and transitions also reach through a pointer, so a transition or
 * condition added through them makes the controller count as unvalidated again.
 */
#include "platform/anim/animator_controller.h"

#include <stdexcept>

#include "platform/core/log.h"

namespace engine {

namespace {
// A path without a dot comes back whole. The result is a view into the argument, so it must not
// outlive that string.
std::string_view ShortName(std::string_view path) {
    auto dot = path.rfind('.');
    return dot == std::string_view::npos ? path : path.substr(dot + 1);
}
} // namespace

void AnimatorController::AddParameter(const std::string& n, AnimatorControllerParameterType type, float def) {
    if (n.empty()) throw std::invalid_argument("animator controller " + name + ": empty parameter name");
    if (FindParameter(n) >= 0) throw std::invalid_argument("animator controller " + name + ": parameter " + n + " added twice");
    AnimatorControllerParameter p;
    p.name = n;
    p.type = type;
    p.defaultFloat = def;
    // The cast drops the fraction while the bool tests the float itself: a default of 0.5 is
    // stored as int 0 and bool true.
    p.defaultInt = static_cast<int>(def);
    p.defaultBool = def != 0;
    parameters_.push_back(std::move(p));
    Touch();
}

int AnimatorController::AddLayer(const std::string& n) {
    int i = GetLayerIndex(n);
    if (i >= 0) return i;
    layers_.push_back(AnimatorControllerLayer{});
    layers_.back().name = n;
    Touch();
    return static_cast<int>(layers_.size()) - 1;
}

AnimatorState& AnimatorController::AddState(const std::string& fullPath, float length, bool loop) {
    // The layer ends at the first dot, while the short name starts after the last:
    // BaseLayer.highDown.JumpL lands in layer BaseLayer under the name JumpL.
    auto dot = fullPath.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= fullPath.size())
        throw std::invalid_argument("animator state path must be Layer.name, got '" + fullPath + "'");
    if (length < 0) throw std::invalid_argument("animator state " + fullPath + ": negative length");
    int li = AddLayer(fullPath.substr(0, dot));
    auto& layer = layers_[li];
    for (auto& s : layer.states)
        if (s.fullPath == fullPath) throw std::invalid_argument("animator state " + fullPath + " added twice");
    // A deque does not move its elements when one is appended, so references returned by earlier
    // AddState calls stay valid.
    layer.states.push_back(AnimatorState{});
    auto& s = layer.states.back();
    s.fullPath = fullPath;
    s.name = std::string(ShortName(fullPath));
    s.layer = li;
    s.length = length;
    s.loop = loop;
    // Points at this controller's own counter; the states of a copied controller would still count
    // their edits on the original.
    s.ownerVersion_ = &version_;
    if (layer.defaultState < 0) layer.defaultState = static_cast<int>(layer.states.size()) - 1;
    Touch();
    return s;
}

AnimatorState& AnimatorController::AddState(const std::string& fullPath, std::shared_ptr<AnimationClip> clip) {
    if (!clip) throw std::invalid_argument("animator state " + fullPath + ": no clip");
    // Length and loop are copied here; changing the clip later leaves the state's values as they
    // were.
    auto& s = AddState(fullPath, clip->length, clip->loop);
    s.clip = std::move(clip);
    return s;
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(const std::string& destination) {
    auto dot = destination.find('.');
    if (dot == std::string::npos) throw std::invalid_argument("any-state transition needs a full path, got '" + destination + "'");
    int li = GetLayerIndex(std::string_view(destination).substr(0, dot));
    if (li < 0) throw std::invalid_argument("any-state transition to " + destination + ": no such layer");
    auto& list = layers_[li].anyStateTransitions;
    list.push_back(AnimatorStateTransition{});
    list.back().destination = destination;
    list.back().ownerVersion_ = &version_;
    Touch();
    return list.back();
}

// Changes one layer only: a short name found in several layers picks the lowest-numbered one, so
// the others need a full path.
void AnimatorController::SetDefaultState(const std::string& nameOrPath) {
    for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
        int si = FindStateIndex(nameOrPath, li);
        if (si >= 0) {
            layers_[li].defaultState = si;
            Touch();
            return;
        }
    }
    throw std::invalid_argument("animator controller " + name + ": no state " + nameOrPath);
}

int AnimatorController::FindStateIndex(std::string_view key, int li) const {
    if (li < 0 || li >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[li].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].fullPath == key) return static_cast<int>(i);
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == key) return static_cast<int>(i);
    return -1;
}

const AnimatorState* AnimatorController::FindState(std::string_view key, int layer) const {
    for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
        if (layer >= 0 && li != layer) continue;
        int si = FindStateIndex(key, li);
        if (si >= 0) return &layers_[li].states[si];
    }
    return nullptr;
}

int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::GetLayerIndex(std::string_view n) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::stateCount() const {
    int n = 0;
    for (auto& l : layers_) n += static_cast<int>(l.states.size());
    return n;
}

void AnimatorController::Validate() {
    if (validated()) return;
    auto resolve = [&](AnimatorStateTransition& t, int li, const std::string& from) {
        // The lookup stays in the transition's own layer, so a path into another layer counts as
        // unknown.
        t.destinationIndex = FindStateIndex(t.destination, li);
        if (t.destinationIndex < 0)
            throw std::logic_error("animator controller " + name + ": transition from " + from + " to unknown state " +
                                   t.destination);
        if (t.conditions.empty() && !t.hasExitTime)
            throw std::logic_error("animator controller " + name + ": transition from " + from + " to " + t.destination +
                                   " has neither a condition nor an exit time");
        for (auto& c : t.conditions) {
            c.parameterIndex = FindParameter(c.parameter);
            if (c.parameterIndex < 0)
                throw std::logic_error("animator controller " + name + ": transition from " + from + " to " +
                                       t.destination + " tests unknown parameter " + c.parameter);
            auto type = parameters_[c.parameterIndex].type;
            bool boolish = type == AnimatorControllerParameterType::Bool || type == AnimatorControllerParameterType::Trigger;
            bool isFlagTest = c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot;
            // Throws when exactly one side is a flag: If on a Float compares false with true and
            // fails, Equals on an Int has false on both sides and passes.
            if (boolish != isFlagTest)
                throw std::logic_error("animator controller " + name + ": condition on " + c.parameter +
                                       " does not fit its type (If/IfNot for bools and triggers, comparisons for numbers)");
        }
    };
    for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
        auto& layer = layers_[li];
        for (auto& t : layer.anyStateTransitions) resolve(t, li, "any state");
        for (auto& s : layer.states)
            for (auto& t : s.transitions) resolve(t, li, s.fullPath);
    }
    // Set last, so a throw above leaves the controller unvalidated and the next call checks
    // everything again.
    validatedVersion_ = version_;
}

} // namespace engine
