#pragma once
// Clips the element's children to its rectangle (the viewport of a scroll view). Clipping is
// by the screen-aligned bounds of the rectangle.
#include "engine/ui/UiBehaviour.h"

namespace engine {

class RectMask : public UiBehaviour {
 protected:
  void Bind(UiSlots& s, bool attach) override { BindSlot(s.mask, this, attach); }
};

}  // namespace engine
