#pragma once
// An animation controller built in code: parameters, layers and their states
// (by full path, "BaseLayer.run", "BaseLayer.highDown.JumpL"), transitions and
// any-state transitions. One controller may drive many animators.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller_layer.h"
#include "platform/anim/animator_controller_parameter.h"

namespace engine {

class AnimatorController {
public:
    explicit AnimatorController(std::string name = "") : name(std::move(name)) {}
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;
    std::string name;

    void AddParameter(const std::string& name, AnimatorControllerParameterType type, float defaultValue = 0);
    void AddBool(const std::string& n, bool def = false) { AddParameter(n, AnimatorControllerParameterType::Bool, def ? 1.f : 0.f); }
    void AddInt(const std::string& n, int def = 0) { AddParameter(n, AnimatorControllerParameterType::Int, static_cast<float>(def)); }
    void AddFloat(const std::string& n, float def = 0) { AddParameter(n, AnimatorControllerParameterType::Float, def); }
    void AddTrigger(const std::string& n) { AddParameter(n, AnimatorControllerParameterType::Trigger); }

    // Returns the layer index; adding an existing name returns its index.
    int AddLayer(const std::string& name);
    // The first part of the path names the layer (created when new). The first state of a
    // layer is its default state.
    AnimatorState& AddState(const std::string& fullPath, float length = 1, bool loop = false);
    // A state that plays `clip` (its length and loop).
    AnimatorState& AddState(const std::string& fullPath, std::shared_ptr<AnimationClip> clip);
    // From any state of the destination's layer.
    AnimatorStateTransition& AddAnyStateTransition(const std::string& destinationFullPath);
    void SetDefaultState(const std::string& fullPathOrName);

    // A state by full path, else by short name (first match); layer -1 searches all layers.
    const AnimatorState* FindState(std::string_view nameOrPath, int layer = -1) const;
    int FindStateIndex(std::string_view nameOrPath, int layer) const;
    int FindParameter(std::string_view name) const;
    int GetLayerIndex(std::string_view name) const;

    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const std::deque<AnimatorControllerLayer>& layers() const { return layers_; }
    AnimatorControllerLayer& layer(int i) { return layers_.at(i); }
    int stateCount() const;

    // Resolves every transition's destination and condition parameters; throws
    // std::logic_error naming the first bad reference. Run on first use by an Animator.
    void Validate();
    bool validated() const { return validatedVersion_ == version_; }
    // Grows with every structural edit; animators rebuild when it changes.
    int version() const { return version_; }

private:
    void Touch() { ++version_; }
    std::vector<AnimatorControllerParameter> parameters_;
    std::deque<AnimatorControllerLayer> layers_;
    int validatedVersion_ = -1;
    int version_ = 0;
};

} // namespace engine
