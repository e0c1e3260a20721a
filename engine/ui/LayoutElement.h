#pragma once
// Overrides the size a layout group or fitter reads for an element, or takes it out of layout.
#include "engine/ui/UiBehaviour.h"

namespace engine {

class LayoutElement : public UiBehaviour {
 public:
  bool ignoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool v) { ignoreLayout_ = v, MarkLayoutDirty(); }
  float preferredWidth() const { return preferredWidth_; }
  float preferredHeight() const { return preferredHeight_; }
  // Negative: no override on that axis.
  void SetPreferredSize(float width, float height) {
    preferredWidth_ = width, preferredHeight_ = height, MarkLayoutDirty();
  }

 protected:
  void Bind(UiSlots& s, bool attach) override { BindSlot(s.element, this, attach); }

 private:
  bool ignoreLayout_ = false;
  float preferredWidth_ = -1, preferredHeight_ = -1;
};

}  // namespace engine
