#pragma once
// One component's fault never ends the frame: every call into game code from the engine (a
// lifecycle step, a routine, a contact callback) goes through Guarded, which logs what escapes
// with the object's name and the component's type, and returns so the caller carries on.
#include <utility>

namespace engine {

class Component;

// Logs the exception being handled as thrown by `step` of `component` (which may be null).
// Call only from inside a catch block.
void LogFault(const Component* component, const char* step) noexcept;

template <class F>
void Guarded(const Component* component, const char* step, F&& call) noexcept {
  try {
    std::forward<F>(call)();
  } catch (...) {
    LogFault(component, step);
  }
}

}  // namespace engine
