#pragma once
// A blade or syringe that sticks into bodies; what it does comes with the blades.
class IStabber {
 public:
  virtual ~IStabber() = default;
};
