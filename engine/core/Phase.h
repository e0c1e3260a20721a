#pragma once
// The points of a frame where waiting tasks and routines can be resumed.
namespace engine {

enum class Phase {
  BeginFrame,       // after the clocks and input, before the fixed steps
  FixedUpdate,      // with the components' FixedUpdate, before the physics step
  AfterFixedStep,   // after the physics step and its contact callbacks
  Update,           // after the components' Update
  LateUpdate,       // after the components' LateUpdate
  EndOfFrame,       // after rendering, before deferred destroys and scene activation
};

}  // namespace engine
