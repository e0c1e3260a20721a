#pragma once
// Something that can be poisoned part by part.
class IPoisonable {
 public:
  virtual ~IPoisonable() = default;
  virtual void Poison() = 0;
  virtual void CancelPoison() = 0;
};
