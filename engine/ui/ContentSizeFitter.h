#pragma once
// Sizes an element to what its content needs (its text, or the children of its layout group).
#include "engine/ui/UiBehaviour.h"

namespace engine {

class ContentSizeFitter : public UiBehaviour {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit() const { return h_; }
  FitMode verticalFit() const { return v_; }
  void SetFit(FitMode horizontal, FitMode vertical) { h_ = horizontal, v_ = vertical, MarkLayoutDirty(); }

 protected:
  void Bind(UiSlots& s, bool attach) override { BindSlot(s.fitter, this, attach); }

 private:
  FitMode h_ = FitMode::Unconstrained, v_ = FitMode::Unconstrained;
};

}  // namespace engine
