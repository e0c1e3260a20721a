#pragma once
// A small animator for interface pages: named states, each a sequence of frames (child objects
// shown one at a time, or sprites shown on an image), switched by named triggers.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Image;
class SceneObject;
struct Sprite;

class UiAnimator : public Component {
 public:
  struct State {
    std::string name;
    std::vector<Ref<SceneObject>> objects;         // frames as objects (one active at a time)
    std::vector<std::shared_ptr<Sprite>> sprites;  // or frames as sprites on `image`
    float frameTime = 0.25f;
    bool loop = true;
  };
  Ref<Image> image;
  std::vector<State> states;
  // trigger -> state name; a trigger that names a state directly works without an entry.
  std::vector<std::pair<std::string, std::string>> triggers;

  void AddState(State s) { states.push_back(std::move(s)); }
  void SetTrigger(const std::string& trigger);
  void Play(const std::string& state);
  const std::string& currentState() const { return current_; }
  int currentFrame() const { return frame_; }

  void OnEnable() override;
  void Update() override;

 private:
  const State* Find(const std::string& name) const;
  void Show();
  std::string current_;
  int frame_ = 0;
  float elapsed_ = 0;
};

}  // namespace engine
