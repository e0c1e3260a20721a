#pragma once
// A control action of a steerable object, shared by every object that lists it; it keeps no
// state of its own. The actions themselves come with the control bar's actions.
#include "engine/assets/DataAsset.h"
#include "engine/core/SceneObject.h"

class ActionControlSO : public engine::DataAsset {
 public:
  // Switches the action off for the object `go`.
  virtual void Deactive(engine::SceneObject* go) { (void)go; }
};
