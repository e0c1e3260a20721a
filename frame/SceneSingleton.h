#pragma once
// Base of scene-component singletons: Instance finds the one component of its class in the
// loaded scenes or creates it; later duplicates destroy themselves; by default the instance
// survives scene loads.
#include <string>

#include "engine/core/Runtime.h"
#include "frame/TypeName.h"

template <class T>
class SceneSingleton : public engine::Component {
 public:
  bool dontDestroyOnLoad = true;

  static T* Instance() {
    if (!instance) {
      if (T* found = engine::FindObjectOfType<T>()) {
        instance = found;
      } else {
        engine::SceneObject* object = engine::SceneObject::Create(ShortTypeName<T>());
        T* created = object->AddComponent<T>();
        instance = created;
      }
      // Registered now even when its creation step waits for the scene build to finish.
      instanceExisting = true;
      if (instance->dontDestroyOnLoad) engine::DontDestroyOnLoad(instance->gameObject());
    }
    return instance.Get();
  }

  // Whether a live instance is registered.
  static bool IsInstanceExisting() { return instanceExisting && static_cast<bool>(instance); }

 protected:
  void Awake() override {
    if (instance) {
      if (instance.Get() != static_cast<T*>(this)) engine::Destroy(gameObject());
      return;
    }
    instance = static_cast<T*>(this);
    instanceExisting = true;
    if (dontDestroyOnLoad) engine::DontDestroyOnLoad(gameObject());
  }

  void OnDestroy() override {
    // A duplicate that removes itself must not clear the flag of the real instance.
    if (instance.Get() == static_cast<T*>(this) || !instance) instanceExisting = false;
  }

  static inline engine::Ref<T> instance;
  static inline bool instanceExisting = false;
};
