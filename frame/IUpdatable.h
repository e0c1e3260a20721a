#pragma once
// An object that the per-frame dispatcher calls once a frame.
class IUpdatable {
 public:
  virtual ~IUpdatable() = default;
  virtual void BatchUpdate() = 0;
};
