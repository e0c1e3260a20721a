#pragma once
// The scene-singleton rule of the sandbox's services, each of which keeps its own static
// instance: the first live one claims the slot and survives scene loads; a later one removes
// itself (its whole object, or only itself where the object holds other things).
#include "engine/core/Runtime.h"

enum class DuplicateRemoval { Object, ComponentOnly };

template <class T>
bool ClaimInstance(engine::Ref<T>& slot, T* self, DuplicateRemoval removal = DuplicateRemoval::Object) {
  if (slot && slot.Get() != self) {
    if (removal == DuplicateRemoval::Object)
      engine::Destroy(self->gameObject());
    else
      engine::Destroy(self);
    return false;
  }
  slot = self;
  engine::DontDestroyOnLoad(self->gameObject());
  return true;
}

// Clears the slot when its holder goes.
template <class T> void ReleaseInstance(engine::Ref<T>& slot, T* self) {
  if (slot.Get() == self) slot = nullptr;
}
