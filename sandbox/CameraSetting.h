#pragma once
// The rectangle the camera anchor's x and y must stay in, per camera mode.
struct CameraSetting {
  float minX = -47;
  float maxX = 47;
  float minY = -2;
  float maxY = 9;
};
