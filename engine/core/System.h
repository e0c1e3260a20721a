#pragma once
// An engine module that the runtime calls at fixed points of the frame (physics, animation,
// rendering...). Systems are created on demand through Runtime::GetSystem<T>().
namespace engine {

class System {
 public:
  virtual ~System() = default;
  // Lower runs first within each hook (ragdoll muscles before the physics step, for example).
  virtual int Order() const { return 0; }
  virtual void OnBeginFrame() {}
  virtual void OnFixedStep() {}
  virtual void OnAfterUpdate() {}
  virtual void OnAfterLateUpdate() {}
  virtual void OnRender() {}
  virtual void OnEndOfFrame() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
};

}  // namespace engine
