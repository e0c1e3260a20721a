#pragma once
// A behaviour attached to a scene object. The runtime calls its lifecycle steps:
// Awake when its object first becomes active (or at once when added to an active object),
// OnEnable/OnDisable as it is switched, Start once before its first update, then FixedUpdate,
// Update and LateUpdate every frame, OnDestroy when it goes; contact steps from physics.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tasks/IntrusiveList.h"

namespace engine {

class SceneObject;
class Transform;
class Collision;
class Collider;
class Routine;
class RoutineHandle;
class Component;

namespace detail {
struct PromiseBase;
// Makes `task` belong to `owner` (an owner already being destroyed ends it at its first wait).
void Adopt(PromiseBase& task, const Component& owner) noexcept;
// Ends every task `owner` owns: parked ones at once, a running one at its next wait.
void EndTasksOf(Component& owner) noexcept;
}  // namespace detail

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject* gameObject() const { return owner_; }
  Transform& transform() const;
  const std::string& GetName() const override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and its OnEnable has run.
  bool isActiveAndEnabled() const { return live_; }
  bool HasStarted() const { return started_; }

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;
  bool CompareTag(const std::string& tag) const;

  // Tasks that a member coroutine of this component starts (`Task<> Foo::Run()`) belong to it:
  // they end quietly, frames destroyed, when it is destroyed. Routines: coroutines owned by this component; they end when its object is deactivated or
  // destroyed (not when only the component is disabled).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  // Immediate-mode interface drawing, once per rendered frame.
  virtual void OnGui() {}
  // Engine modules react to their object's layer changing (physics collision filters).
  virtual void OnLayerChanged() {}
  // Called when the object moves to a new parent (after the move).
  virtual void OnTransformParentChanged() {}

 private:
  friend class SceneObject;
  friend class Runtime;
  friend void detail::Adopt(detail::PromiseBase&, const Component&) noexcept;
  friend void detail::EndTasksOf(Component&) noexcept;
  SceneObject* owner_ = nullptr;
  detail::ListNode tasks_;  // OwnedNode<PromiseBase> of the tasks this component owns
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable has run and OnDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  bool awakeQueued_ = false;  // waits in the runtime's list for the open build to end
  bool destroyed_ = false;
};

}  // namespace engine
