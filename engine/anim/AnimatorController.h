#pragma once
// The state machine an Animator runs: layers of states (a clip and a speed each), transitions
// fired by triggers, parameter conditions or the end of a state, each with a blend time, and
// the parameters they read. Shared by every animator that uses it; holds no per-object state.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Trigger, Bool, Float, Int };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultValue = 0;  // bools and ints too (0 / 1, whole numbers)
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;  // a trigger or bool is tested with If
  float threshold = 0;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be empty: the state holds the bind pose
  float speed = 1.0f;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  // Taken only once the source state's normalized time reaches exitTime (1 = one pass).
  bool hasExitTime = false;
  float exitTime = 1.0f;
  float duration = 0.1f;  // blend time in seconds
  // An any-state transition into the state already playing restarts it only when allowed.
  bool canTransitionToSelf = false;
};

struct AnimatorLayer {
  std::string name;
  float weight = 1.0f;
  std::vector<AnimatorState> states;
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorTransition> transitions;
  // Bones this layer drives; empty: every bone its clips name.
  std::vector<std::string> mask;

  const AnimatorState* FindState(const std::string& state) const;
  int StateIndex(const std::string& state) const;
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = {}) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  AnimatorLayer& AddLayer(std::string name, float weight = 1.0f);
  std::vector<AnimatorLayer>& layers() { return layers_; }
  const std::vector<AnimatorLayer>& layers() const { return layers_; }

  void AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  int ParameterIndex(const std::string& name) const;

  // Conveniences for content: a state on a layer; a trigger with an any-state transition
  // into that state; a transition back once a state has played through.
  AnimatorState& AddState(int layer, std::string name, std::shared_ptr<const AnimationClip> clip,
                          float speed = 1.0f);
  void AddTriggerTransition(int layer, const std::string& trigger, const std::string& to,
                            float duration = 0.1f);
  void AddExitTransition(int layer, const std::string& from, const std::string& to,
                         float duration = 0.15f, float exitTime = 1.0f);

 private:
  std::string name_;
  std::vector<AnimatorLayer> layers_;
  std::vector<AnimatorParameter> parameters_;
};

}  // namespace engine
