#pragma once
// Class-wide state that lasts one run. The game's static values (remote values, placement
// names, "SDK already started") live in the current runtime rather than in globals, so every
// runtime, and so every test, starts from the built-in defaults.
#include "engine/core/Runtime.h"
#include "engine/core/System.h"

template <class T>
class RunState final : public engine::System {
 public:
  static T& Get() { return engine::Runtime::Current().GetSystem<RunState<T>>().value_; }

 private:
  T value_{};
};
