#pragma once
// How long to wait before loading an ad format again after failed loads in a row: 2 to the
// power of the failures, held between a minimum and a maximum (in seconds).
class ReloadBackoff {
 public:
  static constexpr float kDefaultMin = 2;
  static constexpr float kDefaultMax = 128;

  // `failures` counts the failure just seen. The exponent is capped, so a run of failures as
  // long as the program lives keeps waiting the maximum. Bounds that cannot work (below 1 s,
  // max below min, not numbers) count as the defaults.
  static float Delay(int failures, float min, float max);
};
