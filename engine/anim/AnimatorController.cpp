/*
 * Finds states and parameters by a linear search over their names, and offers helpers that fill in
 * layers, parameters and transitions. The indices returned are positions in the vectors, and an
 * animator sizes its own arrays by them when it takes the controller, so the content should be
 * complete by then.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

const AnimatorState* AnimatorLayer::FindState(const std::string& state) const {
  int i = StateIndex(state);
  return i < 0 ? nullptr : &states[static_cast<size_t>(i)];
}

int AnimatorLayer::StateIndex(const std::string& state) const {
  // If two states share a name, the first is found.
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

AnimatorLayer& AnimatorController::AddLayer(std::string name, float weight) {
  AnimatorLayer layer;
  layer.name = std::move(name);
  layer.weight = weight;
  layers_.push_back(std::move(layer));
  return layers_.back();
}

void AnimatorController::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
  // Redefining in place keeps the parameter's index and its name unique.
  if (int i = ParameterIndex(name); i >= 0) {
    parameters_[static_cast<size_t>(i)].type = type;
    parameters_[static_cast<size_t>(i)].defaultValue = defaultValue;
    return;
  }
  parameters_.push_back({std::move(name), type, defaultValue});
}

int AnimatorController::ParameterIndex(const std::string& name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

AnimatorState& AnimatorController::AddState(int layer, std::string name,
                                            std::shared_ptr<const AnimationClip> clip, float speed) {
  while (static_cast<int>(layers_.size()) <= layer) AddLayer(layers_.empty() ? "Base Layer" : "Layer");
  auto& l = layers_[static_cast<size_t>(layer)];
  l.states.push_back({std::move(name), std::move(clip), speed});
  // The reference is good only until another state is added to this layer, which may move the
  // elements.
  return l.states.back();
}

void AnimatorController::AddTriggerTransition(int layer, const std::string& trigger, const std::string& to,
                                              float duration) {
  // Several transitions may share a trigger: a repeated call finds the parameter already there.
  AddParameter(trigger, AnimatorParameterType::Trigger);
  AnimatorTransition t;
  t.to = to;
  t.conditions.push_back({trigger, ConditionMode::If, 0});
  t.duration = duration;
  // at() throws for a layer that does not exist, so add the layer or a state on it first.
  layers_.at(static_cast<size_t>(layer)).transitions.push_back(std::move(t));
}

void AnimatorController::AddExitTransition(int layer, const std::string& from, const std::string& to,
                                           float duration, float exitTime) {
  AnimatorTransition t;
  t.from = from;
  t.to = to;
  t.hasExitTime = true;
  t.exitTime = exitTime;
  t.duration = duration;
  layers_.at(static_cast<size_t>(layer)).transitions.push_back(std::move(t));
}

}  // namespace engine
