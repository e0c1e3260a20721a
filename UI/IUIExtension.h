#pragma once
// A component on a screen's own object that takes over switching the screen's root on and off
// (a transition, say). The screen looks for one once and uses it for every later show and hide.
class IUIExtension {
 public:
  virtual ~IUIExtension() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};
