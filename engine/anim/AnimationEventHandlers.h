#pragma once
// The handlers that animation events on this object call, by function name. Components
// register theirs (for instance "OnEvent") when they are created; an Animator on the same
// object dispatches its clips' events here. A handler goes with the object that registered it.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationEventHandlers : public Component {
 public:
  using Handler = std::function<void(const AnimationEvent&)>;

  // The registry on `object`, added on first use (so registration order does not matter).
  static AnimationEventHandlers& On(SceneObject& object);

  void Add(std::string functionName, Handler handler, const Object* owner = nullptr);
  // Removes every handler that `owner` added.
  void RemoveOwner(const Object* owner);
  // Calls every live handler of the event's function name; false when there was none.
  bool Dispatch(const AnimationEvent& event);

 private:
  struct Entry {
    std::string name;
    Handler handler;
    Ref<Object> owner;
    bool owned = false;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine
