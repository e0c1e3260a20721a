#pragma once
// Fades, disables or lets clicks pass through a whole subtree of the interface.
#include "engine/ui/UiBehaviour.h"

namespace engine {

class CanvasGroup : public UiBehaviour {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

 protected:
  void Bind(UiSlots& s, bool attach) override { BindSlot(s.group, this, attach); }
};

}  // namespace engine
