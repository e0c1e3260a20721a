#pragma once
// Something that can be set alight.
class IBurnable {
 public:
  virtual ~IBurnable() = default;
  virtual void Burn() = 0;
  virtual void CancelBurn() = 0;
};
