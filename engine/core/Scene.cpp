/*
 * Filters destroyed objects out of a scene's root list lazily, in one order-keeping pass when
 * Roots() is read.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

std::vector<SceneObject*>& Scene::Roots() const {
  if (dropped_ > 0) {
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [](SceneObject* o) { return !o->IsAlive(); }),
                 roots_.end());
    dropped_ = 0;
  }
  return roots_;
}

}  // namespace engine
